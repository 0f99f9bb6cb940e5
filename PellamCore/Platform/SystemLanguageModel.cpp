// The last reported state of the local language model, behind one lock.
#include "Platform/SystemLanguageModel.h"

#include <mutex>

namespace pellam {

namespace {

std::mutex stateLock;

SystemLanguageModel::State &reported()
{
    static SystemLanguageModel::State state;
    return state;
}

} // namespace

SystemLanguageModel::State SystemLanguageModel::current()
{
    const std::lock_guard lock(stateLock);
    return reported();
}

void SystemLanguageModel::report(State state)
{
    const std::lock_guard lock(stateLock);
    reported() = std::move(state);
}

} // namespace pellam
