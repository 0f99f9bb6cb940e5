// The gating of trackpad taps.
#include "Outside/Haptics.h"

#include "Model/AppModel.h"
#include "Model/Preferences.h"

namespace pellam::Haptics {
namespace {

// Gates and counts taps: seal() and land() ask allowed() about the model's preferences, and play()
// then records the time and the count in one process-wide State, which last() and taps() read.
struct State
{
    QDateTime last = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    int taps = 0;
};

State &state()
{
    static State shared;
    return shared;
}

bool allowed(const AppModel &model)
{
    return model.preferences().trackpadTaps() && model.preferences().motion() != Motion::off;
}

void play(const QDateTime &now)
{
    state().last = now;
    ++state().taps;
}

} // namespace

QDateTime last()
{
    return state().last;
}

int taps()
{
    return state().taps;
}

void seal(const AppModel &model, const QDateTime &now)
{
    if (allowed(model))
        play(now);
}

void land(const AppModel &model, const QDateTime &now)
{
    // A withheld tap doesn't move `last`: after a tap at 0 ms, landings at 60 and 100 ms are
    // dropped and one at 101 ms plays.
    if (allowed(model) && state().last.msecsTo(now) > 100)
        play(now);
}

} // namespace pellam::Haptics
