// Milestones: sorted files count toward a lifetime count, and crossing a round number shows it for a moment.
#include "Model/AppModel.h"

#include "Platform/UserDefaults.h"

#include <array>
#include <chrono>

namespace pellam {

namespace {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// Adds each sort to a stored count and shows at most one milestone per call. The earlier count
// comes from a launch argument in a test, else from the stored number, else from the history. The
// new total is written before the milestones are checked, so it is kept even when none is crossed.
constexpr std::array milestones{50000, 10000, 5000, 1000, 500, 100}; // largest first
constexpr auto milestoneShown = 3200ms;

// A test profile counts only when its launch arguments ask for it.
bool countsInTest(const LaunchArguments &arguments)
{
    const QString asked = arguments.string(u"milestones"_s).value_or(QString()).toLower();
    return asked == u"yes" || asked == u"true" || asked == u"1";
}

} // namespace

void AppModel::countTowardMilestones(int sorted)
{
    if (sorted <= 0)
        return;
    const auto &arguments = m_services.arguments;
    UserDefaults &stored = *m_services.profile.defaults;
    std::optional<qint64> before;
    // In a test the launch argument wins over the stored number, and without permission nothing is
    // counted or written.
    if (m_services.profile.isTest) {
        if (!countsInTest(arguments))
            return;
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
            // With 120 entries not undone and 30 of them just sorted, the count before is 90 and
            // after is 120, which crosses 100.
            before = std::max<qint64>(kept - sorted, 0);
        }
    }
    const qint64 after = *before + sorted;
    stored.set(u"sortedEver"_s, after);

    // Landing exactly on a milestone counts, and the next sort then starts at it and doesn't show
    // it again. Going from 90 to 600 crosses 100 and 500; the largest comes first, so only 500 is
    // shown.
    for (const int milestone : milestones) {
        if (*before < milestone && milestone <= after) {
            withSpring("settle",
                       [&] { assign(m_milestone, std::optional<int>(milestone), &AppModel::milestoneChanged); });
            // The model is a parameter, not a capture: parameters live in the coroutine's frame,
            // while captures would die with the temporary lambda.
            [](QPointer<AppModel> model) -> QCoro::Task<> {
                const Pause pause = model->m_services.pause;
                co_await pause(milestoneShown, CancelToken());
                if (model)
                    model->withSpring("gentle", [&] {
                        model->assign(model->m_milestone, std::optional<int>(), &AppModel::milestoneChanged);
                    });
            }(QPointer<AppModel>(this));
            return;
        }
    }
}

} // namespace pellam
