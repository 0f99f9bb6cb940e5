// The search layer's logging category: warnings by default, like the other layers.
#include "Search/SearchLog.h"

namespace pellam {

Q_LOGGING_CATEGORY(logSearch, "pellam.search", QtWarningMsg)

} // namespace pellam
