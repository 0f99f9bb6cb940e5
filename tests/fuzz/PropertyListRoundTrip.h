// The property-list targets' check: a decoded tree, encoded again, decodes to itself.
#pragma once

#include "Platform/PropertyList.h"

#include <QVariant>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pellam::fuzz {

// NaN is never equal to itself, so trees holding one are left out of the comparison.
inline bool holdsNaN(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        for (const QVariant &item : value.toMap()) {
            if (holdsNaN(item))
                return true;
        }
        return false;
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList()) {
            if (holdsNaN(item))
                return true;
        }
        return false;
    case QMetaType::Double:
        return std::isnan(value.toDouble());
    default:
        return false;
    }
}

// Ends the process when a tree that decoded can't be encoded or doesn't read back the same.
inline void checkRoundTrip(const QVariant &tree)
{
    const auto bytes = plist::encode(tree);
    if (!bytes) {
        std::fprintf(stderr, "A decoded tree was not encoded again\n");
        std::abort();
    }
    if (!holdsNaN(tree) && plist::decode(*bytes) != tree) {
        std::fprintf(stderr, "A decoded tree read back otherwise after encoding\n");
        std::abort();
    }
}

} // namespace pellam::fuzz
