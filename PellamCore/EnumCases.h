// Helpers shared by the engine's small enumerations whose stored form is the case name.
#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace pellam {

// Every case of an enumeration wrapper in declaration order; Enum::Value must count up from 0.
template <typename Enum, std::size_t N> constexpr std::array<Enum, N> enumCases()
{
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Enum, N>{Enum(typename Enum::Value(I))...};
    }(std::make_index_sequence<N>{});
}

// The case whose row's `raw` equals `raw` exactly, or nothing.
template <typename Enum, typename Rows> std::optional<Enum> enumFromRaw(QStringView raw, const Rows &rows)
{
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (raw == QLatin1StringView(rows[index].raw))
            return Enum(typename Enum::Value(index));
    }
    return std::nullopt;
}

} // namespace pellam
