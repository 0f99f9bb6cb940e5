// The widgets program's logging category.
#include "WidgetsLogging.h"

namespace pellam {
Q_LOGGING_CATEGORY(logWidgetsProgram, "quillory.widgets")
} // namespace pellam
