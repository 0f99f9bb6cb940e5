// The pools made for the life of the process, known in one place.
#pragma once

#include <QList>
#include <QThreadPool>

namespace pellam {

// The global pool comes first; each pool made for the life of the process enlists itself once when made, so that the
// end of a program (a test's) can wait for the work they still run. Any thread; nothing fails.
void enlistPool(QThreadPool &pool);
QList<QThreadPool *> enlistedPools();

} // namespace pellam
