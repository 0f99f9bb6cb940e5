// Where updates come from.
#include "Shell/Updates.h"

#include <QCoreApplication>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

Updates::Updates(Post post, QObject *parent) : QObject(parent), m_post(std::move(post)) {}

Updates &Updates::shared()
{
    // Made on the first call with the application object as parent, so that object must exist by
    // then; the pointer is never reset, so no call may come after the application object has gone.
    static auto *const updates = new Updates(
        [](Notifier::Note note) { return Notifier::shared().post(std::move(note)); }, QCoreApplication::instance());
    return *updates;
}

QCoro::Task<QString> Updates::checkForUpdates()
{
    const QString answer = u"Updates come from your package manager."_s;
    if (co_await m_post({u"Quillory"_s, answer}))
        co_return QString();
    co_return answer;
}

} // namespace pellam
