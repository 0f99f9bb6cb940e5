// The widgets program's logging category: a failure passed over leaves one line in it.
#pragma once

#include <QLoggingCategory>

namespace pellam {
Q_DECLARE_LOGGING_CATEGORY(logWidgetsProgram) // "quillory.widgets"
} // namespace pellam
