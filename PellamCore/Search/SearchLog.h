// The search layer's logging category.
#pragma once

#include <QLoggingCategory>

namespace pellam {

Q_DECLARE_LOGGING_CATEGORY(logSearch) // "pellam.search"

} // namespace pellam
