#include "Screens/Browser/FolderWake.h"

#include "Look/AppLogging.h"
#include "Model/BrowserItem.h"

#include <QPointer>

#include <sys/inotify.h>

namespace pellam {

// Entries added, removed, moved or written inside; the folder itself moved or removed.
constexpr quint32 wakeEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

std::unique_ptr<FolderWake> FolderWake::start(const FileUrl &folder, QObject *context, std::function<void()> changed)
{
    std::unique_ptr<FolderWake> wake(new FolderWake);
    if (!wake->m_inotify.isValid())
        return nullptr;
    if (wake->m_inotify.addWatch(folder, wakeEvents | IN_ONLYDIR) < 0) {
        qCInfo(logScreens) << "no live watch of" << folder.path() << ":" << strerror(errno);
        return nullptr;
    }
    wake->m_thread =
        std::thread([raw = wake.get(), context, changed = std::move(changed)] { raw->run(context, changed); });
    return wake;
}

FolderWake::~FolderWake()
{
    m_stop = true;
    m_inotify.wake();
    if (m_thread.joinable())
        m_thread.join();
}

void FolderWake::run(QObject *context, std::function<void()> changed)
{
    while (!m_stop) {
        const auto ready = m_inotify.wait(std::nullopt);
        if (m_stop)
            return;
        if (!ready.events)
            continue;
        m_inotify.read();
        if (m_pending->exchange(true))
            continue;
        // The context's destruction drops the call; a replaced watch still lands its last call, which only reloads.
        QMetaObject::invokeMethod(
            context,
            [pending = m_pending, changed] {
                pending->store(false);
                changed();
            },
            Qt::QueuedConnection);
    }
}

} // namespace pellam
