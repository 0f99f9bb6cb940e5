// QString text handed to ICU without a copy: both are UTF-16.
#pragma once

#include <QString>
#include <unicode/unistr.h>

namespace pellam {

// A read-only ICU string over `text`'s characters: valid while `text` lives and is not changed.
inline icu::UnicodeString aliasOf(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

} // namespace pellam
