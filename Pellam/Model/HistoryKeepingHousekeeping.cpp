// The once-a-minute housekeeping: scheduled sorting and the weekly note, then the pass the rest of the model follows.
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortSchedule.h"
#include "Model/WeeklyNote.h"

#include "Platform/UserDefaults.h"

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::chrono::seconds period{60};
const QString lastScheduledRun = u"lastScheduledRun"_s;
const QString weeklyNoteShown = u"weeklyNoteShown"_s;

} // namespace

void HistoryKeeping::startHousekeeping()
{
    CancelToken stop;
    m_housekeeping = TaskHandle(stop);
    housekeepingTask(QPointer<HistoryKeeping>(this), stop);
}

// A pass at once, then one after every pause; a pause cut short by the part's end ends the loop.
QCoro::Task<> HistoryKeeping::housekeepingTask(QPointer<HistoryKeeping> part, CancelToken stop)
{
    while (!stop.isCancelled() && part) {
        part->housekeep();
        const Pause pause = part->m_sources.pause;
        co_await pause(period, stop);
    }
}

void HistoryKeeping::housekeep()
{
    const auto &now = m_sources.now;
    runScheduledPellam(now());
    showWeeklyNoteIfDue(now(), false);
    emit housekeepingPass();
}

// The scheduled sort takes up what arrived since auto-sort was switched on and was not handled yet; the date goes
// down before the runs start, so the next pass doesn't start them again.
void HistoryKeeping::runScheduledPellam(const QDateTime &now)
{
    const PellamSettings &settings = m_sources.preferences.settings();
    const std::optional<QDateTime> since = m_sources.automaticSince();
    if (!settings.automatic || !since)
        return;
    UserDefaults &defaults = *m_sources.profile.defaults;
    const QDateTime base = defaults.date(lastScheduledRun).value_or(*since);
    const auto due = SortSchedule::due(settings.timing, base, m_sources.timeZone);
    if (!due || now < *due)
        return;
    defaults.set(lastScheduledRun, now);
    emit scheduledSortDue();
}

void HistoryKeeping::showWeeklyNoteIfDue(const QDateTime &now, bool force)
{
    if (force) {
        showWeeklyNote(now);
        return;
    }
    if (!m_sources.preferences.weeklyNote())
        return;
    UserDefaults &defaults = *m_sources.profile.defaults;
    const auto shown = defaults.date(weeklyNoteShown);
    if (shown && shown->msecsTo(now) < std::chrono::milliseconds(WeeklyNote::week).count())
        return;
    defaults.set(weeklyNoteShown, now);
    // The first check only starts the week.
    if (shown)
        showWeeklyNote(now);
}

void HistoryKeeping::showWeeklyNote(const QDateTime &now)
{
    const auto note = WeeklyNote::of(m_history, now);
    if (note)
        m_sources.island->note(note->headline, note->detail);
}

} // namespace pellam
