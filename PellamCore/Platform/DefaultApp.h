// Opening a file with the application the desktop names as the default for its type, through GIO.
#pragma once

#include "Foundation/FileUrl.h"

#include <QString>

#include <optional>

// Stateless. Main thread (GIO watches the started program from the GLib main loop Qt's event loop runs); blocks only
// while the file's first bytes are read for its type. Nothing throws: a failure comes back as its reason.
namespace pellam::DefaultApp {

// Starts the default application for the file's content type (GIO's guess from its name and first bytes) on the
// file. None when the application started; otherwise the system's reason, as one sentence: the file can't be read,
// no application is set for its type, or the application didn't start.
std::optional<QString> open(const FileUrl &file);

} // namespace pellam::DefaultApp
