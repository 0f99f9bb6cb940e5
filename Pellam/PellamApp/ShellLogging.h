// The logging category of the application's life with the desktop: launch, signals and the saves at quit.
#pragma once

#include <QLoggingCategory>

namespace pellam {
Q_DECLARE_LOGGING_CATEGORY(logShell) // "pellam.shell"
}
