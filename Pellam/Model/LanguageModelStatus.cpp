// The language model's status, read again when asked.
#include "Model/LanguageModelStatus.h"

#include "Model/Observed.h"

namespace pellam {

LanguageModelStatus::LanguageModelStatus(std::function<ModelStatus()> read)
    : m_read(std::move(read)), m_status(m_read())
{}

void LanguageModelStatus::refresh()
{
    assignObserved(*this, m_status, m_read(), &LanguageModelStatus::statusChanged);
}

} // namespace pellam
