// The season the scenery follows: the user's choice, and how the automatic choice is resolved.
#pragma once

#include "Foundation/EnumCases.h"

#include <QDateTime>
#include <QSet>

#include <optional>

namespace pellam {

struct SeasonCases
{
    enum Value : quint8 { automatic, spring, summer, autumn, winter };
};

class Season : public EnumCases<Season, SeasonCases, 5>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    // The region codes (ISO 3166 alpha-2, upper case) whose seasons run opposite to the north's.
    static const QSet<QString> &southern();

    // A fixed season unchanged; `automatic` by the month of `on` in local time, swapped for a southern region
    // (matched exactly, case and all). Pure; any thread.
    Season resolved(const QDateTime &on, const std::optional<QString> &region) const;

    // The territory code of the system locale, or nothing for the C/POSIX locale.
    static std::optional<QString> currentRegion();
};

} // namespace pellam
