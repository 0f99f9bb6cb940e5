// Milestones: sorted files count toward a lifetime count, and crossing a round number shows it for a moment.
#include "Model/HistoryKeeping.h"

#include "Model/Observed.h"

#include "Platform/UserDefaults.h"

#include <array>
#include <chrono>

namespace pellam {

namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// The order matters because the loop stops at its first match: going from 90 to 590 crosses both
// 100 and 500, and only 500 is shown.
constexpr std::array milestones{50000, 10000, 5000, 1000, 500, 100}; // largest first
constexpr auto milestoneShown = 3200ms;

// A test profile counts only when its launch arguments ask for it.
bool countsInTest(const LaunchArguments &arguments)
{
    const QString asked = arguments.string(u"milestones"_s).value_or(QString()).toLower();
    return asked == u"yes" || asked == u"true" || asked == u"1";
}

} // namespace

void HistoryKeeping::countTowardMilestones(int sorted)
{
    if (sorted <= 0)
        return;
    const Profile &profile = m_sources.profile;
    const LaunchArguments &arguments = m_sources.arguments;
    UserDefaults &stored = *profile.defaults;
    std::optional<qint64> before;
    if (profile.isTest) {
        if (!countsInTest(arguments))
            return;
        // A count given at launch takes precedence over the stored one.
        if (const auto given = arguments.number(u"sortedEver"_s))
            before = qint64(*given);
    }
    if (!before) {
        if (const auto counted = stored.number(u"sortedEver"_s)) {
            before = qint64(*counted);
        } else {
            // This sort's entries are in the history already.
            const auto kept = std::count_if(m_history.cbegin(), m_history.cend(),
                                            [](const HistoryEntry &entry) { return !entry.undone; });
            // With 130 entries kept and 40 just sorted, the count before is 90, so this sort still
            // crosses 100.
            before = std::max<qint64>(kept - sorted, 0);
        }
    }
    const qint64 after = *before + sorted;
    // Stored before the milestones are checked, so the count grows whether or not one is crossed.
    stored.set(u"sortedEver"_s, after);

    for (const int milestone : milestones) {
        // Reaching a number exactly counts and starting from it doesn't: 99 to 100 shows 100,
        // while 100 to 101 shows nothing.
        if (*before < milestone && milestone <= after) {
            showMilestone(milestone, "settle");
            // The pointer is a parameter, not a capture, because the lambda object is gone once
            // this statement ends, while parameters live on in the coroutine. The part may be
            // destroyed during the pause, hence the second check.
            [](QPointer<HistoryKeeping> part) -> QCoro::Task<> {
                const Pause pause = part->m_sources.pause;
                co_await pause(milestoneShown, CancelToken());
                if (part)
                    part->showMilestone(std::nullopt, "gentle");
            }(QPointer<HistoryKeeping>(this));
            return;
        }
    }
}

void HistoryKeeping::showMilestone(std::optional<int> value, const char *spring)
{
    m_sources.withSpring(spring, [&] { assignObserved(*this, m_milestone, value, &HistoryKeeping::milestoneChanged); });
}

} // namespace pellam
