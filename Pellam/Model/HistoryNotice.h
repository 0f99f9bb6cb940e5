// The notice that tells other processes (the file-manager badges) the history file changed.
#pragma once

#include <QDBusConnection>

namespace pellam::HistoryNotice {

// The signal "historyChanged" of interface "com.quillory.app" at path "/com/quillory/app", no arguments. Main thread;
// a bus that isn't connected sends nothing (one log line).
void post(const QDBusConnection &bus);

} // namespace pellam::HistoryNotice
