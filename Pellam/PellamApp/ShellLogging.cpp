// The application shell's logging category.
#include "PellamApp/ShellLogging.h"

namespace pellam {
Q_LOGGING_CATEGORY(logShell, "pellam.shell")
}
