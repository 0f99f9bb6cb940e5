// Texts made safe as file and folder names: the one clean-up every name the system writes goes through.
#pragma once

#include <QSet>
#include <QString>

// Pure functions, safe from any thread; none fails.
namespace pellam::SafeNames {

// The upper-case device names that no file may carry: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9.
const QSet<QString> &reservedNames();

// The characters trimmed from both ends of a cleaned name.
inline constexpr QStringView edgeCharacters = u" .-_,;'";

// A text made safe as a file or folder name; no length limit.
QString sanitize(const QString &text);

// The text without the characters of `set` at either end.
QString trimmed(const QString &text, QStringView set);

} // namespace pellam::SafeNames
