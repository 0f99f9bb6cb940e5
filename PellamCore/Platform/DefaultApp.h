// The applications the desktop names as the defaults for a file's type and for folders, through GIO.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>
#include <QStringList>

#include <optional>

// Stateless. Nothing throws: a failure comes back as its reason. Held by the desktop plug-in and loaded on first use
// (Platform/DesktopCalls.h); without it no application is known and none is started.
namespace pellam::DefaultApp {

// Starts the default application for the file's content type (GIO's guess from its name and first bytes) on the
// file. None when the application started; otherwise the system's reason, as one sentence: the file can't be read,
// no application is set for its type, or the application didn't start. Main thread (GIO watches the started program
// from the GLib main loop Qt's event loop runs); blocks only while the file's first bytes are read for its type.
std::optional<QString> open(const FileUrl &file);

// The name the desktop shows for the default application of the file's content type (as open() tells the type), or
// empty when none is set or the file can't be read. Main thread, as open().
QString applicationName(const FileUrl &file);

// The desktop id of the default application for folders ("org.kde.dolphin.desktop"), or empty. Reads the desktop's
// choice afresh each time; any thread.
QString folderApplication();

// The desktop ids of every application GIO lists for folders, in its order (the default first when one is set).
// Read afresh each time; any thread.
QStringList folderApplications();

} // namespace pellam::DefaultApp
