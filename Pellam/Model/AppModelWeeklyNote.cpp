// The weekly note: once a week, what the application sorted for the user.
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include "Model/WeeklyNote.h"

#include "Platform/UserDefaults.h"

namespace pellam {
namespace {

const QString weeklyNoteShown = QStringLiteral("weeklyNoteShown");

} // namespace

void AppModel::showWeeklyNoteIfDue(const QDateTime &now, bool force)
{
    if (force) {
        showWeeklyNote(now);
        return;
    }
    if (!preferences().weeklyNote())
        return;
    UserDefaults &defaults = *m_services.profile.defaults;
    const auto shown = defaults.date(weeklyNoteShown);
    if (shown && shown->msecsTo(now) < std::chrono::milliseconds(WeeklyNote::week).count())
        return;
    defaults.set(weeklyNoteShown, now);
    // The first check only starts the week.
    if (shown)
        showWeeklyNote(now);
}

void AppModel::showWeeklyNote(const QDateTime &now)
{
    const auto note = WeeklyNote::of(m_history, now);
    if (note)
        m_services.island->note(note->headline, note->detail);
}

} // namespace pellam
