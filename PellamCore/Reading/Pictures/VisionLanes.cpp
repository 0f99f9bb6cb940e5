// The two lanes of picture jobs and the pool they run on.
#include "Reading/Pictures/VisionLanes.h"

#include "Async/EnlistedPools.h"

namespace pellam::Eyes {

Vigil &words()
{
    static Vigil lane(3, true);
    return lane;
}

Vigil &pictures()
{
    static Vigil lane(4, false);
    return lane;
}

QThreadPool &threads()
{
    // Room for both lanes' jobs and a few that ran past their limit.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("quillory.eyes"));
        made->setMaxThreadCount(16);
        enlistPool(*made);
        return made;
    }();
    return *pool;
}

std::pair<int, int> silences()
{
    return {words().silences(), pictures().silences()};
}

} // namespace pellam::Eyes
