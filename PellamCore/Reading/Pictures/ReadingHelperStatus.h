// One line about the reader tool, for developers: whether it is there and answers.
#pragma once

#include <QCoroTask>
#include <QString>

namespace pellam::ReadingHelperStatus {

// "no reading helper found beside <program>" without a tool; else reads a blank picture through it (60 seconds at
// most) and says "helper answered (restarts: N)" or "helper did not answer (restarts: N)". Any thread with an event
// loop may await it; never fails.
QCoro::Task<QString> describe();

} // namespace pellam::ReadingHelperStatus
