// What one folder page knows between reads.
#include "Model/FolderState.h"

namespace pellam {

size_t qHash(const SortedFile &file, size_t seed) noexcept
{
    return qHashMulti(seed, file.id, file.original, file.group);
}

} // namespace pellam
