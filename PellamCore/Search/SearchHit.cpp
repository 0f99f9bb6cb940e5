// The search hit's hashing.
#include "Search/SearchHit.h"

namespace pellam {

size_t qHash(const SearchHit &hit, size_t seed) noexcept
{
    seed = qHashMulti(seed, hit.item, hit.score, hit.reasons);
    return hit.moment ? qHashMulti(seed, 1, *hit.moment) : qHashMulti(seed, 0);
}

} // namespace pellam
