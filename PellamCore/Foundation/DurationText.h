// A length of time as people say it, shared by the rules' titles and the model's prompts.
#pragma once

#include <QString>

namespace pellam {

// "42s", "3m 05s", "1h 02m". A value that is not finite or is negative counts as 0; one beyond the integer range as
// its largest value. Pure; any thread.
[[nodiscard]] QString durationText(double seconds);

} // namespace pellam
