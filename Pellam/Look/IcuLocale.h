// The ICU locale that says things in the user's locale.
#pragma once

#include <unicode/locid.h>

namespace pellam {

// The locale of QLocale() for ICU. The C locale, which ICU doesn't know (it words counts as "1 minutes ago" then),
// reads as English. Any thread.
icu::Locale icuLocale();

} // namespace pellam
