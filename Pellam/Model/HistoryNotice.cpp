// The notice that the history changed.
#include "Model/HistoryNotice.h"

#include "Foundation/Logging.h"

#include <QDBusMessage>

namespace pellam::HistoryNotice {

void post(const QDBusConnection &bus)
{
    const auto signal = QDBusMessage::createSignal(
        QStringLiteral("/com/quillory/app"), QStringLiteral("com.quillory.app"), QStringLiteral("historyChanged"));
    // Sending only queues the message and awaits no reply, so success here doesn't mean that
    // another process received it.
    if (!bus.send(signal))
        qCWarning(logHistory) << "History notice not sent:" << bus.lastError().message();
}

} // namespace pellam::HistoryNotice
