/*
 * Keeps a mutex-guarded list of pool pointers, without owning the pools, and hands out copies of
 * it.
 */
#include "Async/EnlistedPools.h"

#include <mutex>

namespace pellam {

namespace {

struct Enlisted
{
    std::mutex lock;
    QList<QThreadPool *> pools{QThreadPool::globalInstance()};
};

Enlisted &enlisted()
{
    // Never deleted, so the list stays usable while static objects are destroyed at exit.
    static Enlisted *const list = new Enlisted;
    return *list;
}

} // namespace

void enlistPool(QThreadPool &pool)
{
    Enlisted &list = enlisted();
    const std::scoped_lock hold(list.lock);
    if (!list.pools.contains(&pool))
        list.pools.append(&pool);
}

QList<QThreadPool *> enlistedPools()
{
    Enlisted &list = enlisted();
    const std::scoped_lock hold(list.lock);
    return list.pools;
}

} // namespace pellam
