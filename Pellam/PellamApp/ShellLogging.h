// The logging category of the application shell: start, quit, the doors other programs use, the menus.
#pragma once

#include <QLoggingCategory>

namespace pellam {
Q_DECLARE_LOGGING_CATEGORY(logShell) // "pellam.shell"
}
