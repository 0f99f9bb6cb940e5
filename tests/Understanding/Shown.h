// Found texts as the understanding tests compare and print them.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pellam::test {

// The text in UTF-8, or "(none)" when nothing was found.
inline std::string shown(const std::optional<QString> &text)
{
    return text ? text->toStdString() : std::string("(none)");
}

} // namespace pellam::test
