// The model's once-a-minute chores: scheduled sorting, the weekly note, the widget summary, following the user's own
// moves and the background work that waits for power; and letting go of the thumbnails when memory runs short.
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/Preferences.h"

#include "Model/SortSchedule.h"

#include "Look/Thumbnails.h"
#include "Platform/UserDefaults.h"

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::chrono::seconds period{60};
constexpr std::chrono::seconds releasedRefreshDelay{2};
const QString lastScheduledRun = u"lastScheduledRun"_s;

} // namespace

void AppModel::startHousekeeping()
{
    watchMemory();
    CancelToken stop;
    m_housekeeping = TaskHandle(stop);
    housekeepingTask(QPointer<AppModel>(this), stop);
}

// A pass at once, then one after every pause; a pause cut short by the model's end ends the loop.
QCoro::Task<> AppModel::housekeepingTask(QPointer<AppModel> model, CancelToken stop)
{
    while (!stop.isCancelled() && model) {
        model->housekeep();
        const Pause pause = model->m_services.pause;
        co_await pause(period, stop);
    }
}

void AppModel::housekeep()
{
    runScheduledPellam(m_services.now());
    showWeeklyNoteIfDue(m_services.now(), false);
    updateWidgets(m_services.now(), Reminders::Calendar::user());
    learnFromYourChanges();
    if (easyGoing())
        return;
    // The refresh owed while the computer was easy-going goes ahead now, unless it has become easy-going since.
    if (std::exchange(m_indexWaitsForPower, false)) {
        if (easyGoing())
            m_indexWaitsForPower = true;
        else
            m_services.search->refreshIndex(releasedRefreshDelay);
    }
    pumpCloserLooks();
}

// The scheduled sort takes up what arrived since auto-sort was switched on and was not handled yet; the date goes
// down before the runs start, so the next pass doesn't start them again.
void AppModel::runScheduledPellam(const QDateTime &now)
{
    if (!preferences().settings().automatic || !m_automaticSince)
        return;
    UserDefaults &defaults = *m_services.profile.defaults;
    const QDateTime base = defaults.date(lastScheduledRun).value_or(*m_automaticSince);
    const auto due = SortSchedule::due(preferences().settings().timing, base, m_services.timeZone);
    if (!due || now < *due)
        return;
    defaults.set(lastScheduledRun, now);
    const QList<FileUrl> folders = m_folders;
    for (const FileUrl &folder : folders)
        arrivals().pellamArrivals(folder, std::nullopt);
}

void AppModel::watchMemory()
{
    connect(this, &AppModel::memoryShort, this, [] { Thumbnails::shared().release(); });
}

} // namespace pellam
