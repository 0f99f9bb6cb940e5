// The outside services' logging category.
#include "Outside/OutsideLogging.h"

namespace pellam {
Q_LOGGING_CATEGORY(logOutside, "pellam.outside")
}
