// The ten kinds of insight card, in the order the engine runs their builders and breaks ties between them.
#pragma once

#include "Foundation/EnumCases.h"

#include <QString>

namespace pellam {

struct InsightKindCases
{
    // Declaration order is the order of allCases(); the raw value of each case is its name.
    enum Value : quint8 {
        bills,
        expiring,
        spending,
        trips,
        tax,
        studies,
        memories,
        screenshots,
        videos,
        storage,
    };
};

// A plain value; any thread. fromRawValue() gives nothing for a text that names no kind.
class InsightKind : public EnumCases<InsightKind, InsightKindCases, 10>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    // The card's heading ("IDs & expiry dates").
    QString title() const;
    // The name of the symbol drawn beside the heading ("hourglass").
    QString symbol() const;
};

} // namespace pellam
