// The application layer's logging categories.
#include "Look/AppLogging.h"

namespace pellam {
Q_LOGGING_CATEGORY(logLook, "quillory.look")
Q_LOGGING_CATEGORY(logModel, "quillory.model")
Q_LOGGING_CATEGORY(logOutside, "quillory.outside")
Q_LOGGING_CATEGORY(logScreens, "quillory.screens")
Q_LOGGING_CATEGORY(logShell, "quillory.shell")
} // namespace pellam
