// The processors this process may run on.
#include "Platform/Processors.h"

#include <sched.h>

#include <algorithm>

namespace pellam {

int activeProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(CPU_COUNT(&set), 1);
}

} // namespace pellam
