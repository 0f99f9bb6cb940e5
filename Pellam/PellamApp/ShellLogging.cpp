/*
 * Defines the `logShell` category that its header declares for logging code.
 */
#include "PellamApp/ShellLogging.h"

Q_LOGGING_CATEGORY(logShell, "pellam.shell")
