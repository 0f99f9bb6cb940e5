// The model's once-a-minute chores: scheduled sorting, the weekly note, the widget summary, following the user's own
// moves and the background work that waits for power.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/ChangeLearning.h"
#include "Model/CloserLooks.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/WidgetFeed.h"

#include "Model/SortSchedule.h"
#include "Model/WatchedFolders.h"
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
        const Pause pause = part->m_model.services().pause;
        co_await pause(period, stop);
    }
}

void HistoryKeeping::housekeep()
{
    const auto &now = m_model.services().now;
    runScheduledPellam(now());
    showWeeklyNoteIfDue(now(), false);
    m_model.widgetFeed().updateWidgets(now(), Reminders::Calendar::user());
    m_model.changeLearning().learnFromYourChanges();
    if (m_model.easyGoing())
        return;
    m_model.refreshOwedIndex();
    m_model.closerLooks().pumpCloserLooks();
}

// The scheduled sort takes up what arrived since auto-sort was switched on and was not handled yet; the date goes
// down before the runs start, so the next pass doesn't start them again.
void HistoryKeeping::runScheduledPellam(const QDateTime &now)
{
    const PellamSettings &settings = m_model.preferences().settings();
    if (!settings.automatic || !m_model.automaticSince())
        return;
    UserDefaults &defaults = *m_model.profile().defaults;
    const QDateTime base = defaults.date(lastScheduledRun).value_or(*m_model.automaticSince());
    const auto due = SortSchedule::due(settings.timing, base, m_model.services().timeZone);
    if (!due || now < *due)
        return;
    defaults.set(lastScheduledRun, now);
    const QList<FileUrl> folders = m_model.watchedFolders().folders();
    for (const FileUrl &folder : folders)
        m_model.arrivals().pellamArrivals(folder, std::nullopt);
}

void HistoryKeeping::showWeeklyNoteIfDue(const QDateTime &now, bool force)
{
    if (force) {
        showWeeklyNote(now);
        return;
    }
    if (!m_model.preferences().weeklyNote())
        return;
    UserDefaults &defaults = *m_model.profile().defaults;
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
        m_model.services().island->note(note->headline, note->detail);
}

} // namespace pellam
