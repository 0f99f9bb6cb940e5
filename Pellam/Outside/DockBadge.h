// The count of waiting proposals on the application's launcher entry and window icon.
#pragma once

#include <QDBusConnection>

// Main thread only; the state is the process's. Nothing fails towards the caller: a bus that isn't connected sends
// nothing (one log line).
namespace pellam::DockBadge {

// The count shown now; -1 before the first call, so that the first call always draws.
int shown();

// Shows `count` unless it is shown already: the launcher entry's "Update" signal (com.canonical.Unity.LauncherEntry,
// for application://com.quillory.app.desktop) with "count" and "count-visible" (false below 1), and, in a graphical
// application, the window icon: the face with the badge while the count is above 0, the plain icon otherwise.
void show(int count, const QDBusConnection &bus = QDBusConnection::sessionBus());

} // namespace pellam::DockBadge
