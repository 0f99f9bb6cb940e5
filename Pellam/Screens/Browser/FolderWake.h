// The browser's live watch: one folder's entries changing, or the folder itself moving or going away.
#pragma once

#include "Platform/Inotify.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace pellam {

// Watches one folder with inotify on a thread of its own. Each wake of that thread drains every queued event and
// asks for one call of `changed` on `context`'s thread; while that call is still waiting to run, further wakes ask
// for nothing more. Made and destroyed on `context`'s thread; the destructor stops and joins the thread, and
// `changed` never runs once `context` is gone.
class FolderWake
{
public:
    // Nothing when the folder can't be watched (missing, no permission, no inotify instance or watch left).
    static std::unique_ptr<FolderWake> start(const FileUrl &folder, QObject *context, std::function<void()> changed);
    ~FolderWake();
    FolderWake(const FolderWake &) = delete;
    FolderWake &operator=(const FolderWake &) = delete;

private:
    FolderWake() = default;
    void run(QObject *context, std::function<void()> changed);

    Inotify m_inotify;
    std::atomic<bool> m_stop = false;
    std::shared_ptr<std::atomic<bool>> m_pending = std::make_shared<std::atomic<bool>>(false);
    std::thread m_thread;
};

} // namespace pellam
