// Hashing of file facts over all ten fields, in order.
#include "Records/FileFacts.h"

#include <QHashFunctions>

namespace pellam {

// Folds the fields into one seed, each step feeding the next, so that facts equal under operator==
// hash alike in Qt and standard containers.
size_t qHash(const FileFacts &facts, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, facts.url);
    seed = combine(seed, facts.name);
    seed = combine(seed, facts.baseName);
    seed = combine(seed, facts.fileExtension);
    // Presence is mixed in first, so an absent type still counts; its value is read only when
    // there.
    seed = combine(seed, facts.type.has_value());
    if (facts.type)
        seed = combine(seed, *facts.type);
    seed = combine(seed, facts.size);
    seed = combine(seed, facts.created);
    seed = combine(seed, facts.modified);
    seed = combine(seed, facts.origins);
    return combine(seed, facts.isScreenshot);
}

} // namespace pellam
