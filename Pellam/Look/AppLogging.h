// The application layer's logging categories, one per layer: a failure passed over leaves one line in its layer's.
#pragma once

#include <QLoggingCategory>

namespace pellam {
Q_DECLARE_LOGGING_CATEGORY(logLook)    // "quillory.look"
Q_DECLARE_LOGGING_CATEGORY(logModel)   // "quillory.model"
Q_DECLARE_LOGGING_CATEGORY(logOutside) // "quillory.outside"
Q_DECLARE_LOGGING_CATEGORY(logScreens) // "quillory.screens"
Q_DECLARE_LOGGING_CATEGORY(logShell)   // "quillory.shell"
} // namespace pellam
