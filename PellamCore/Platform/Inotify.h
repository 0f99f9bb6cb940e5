// One inotify instance with a wake-up for the thread that waits on it; both descriptors end with the object.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileDescriptor.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace pellam {

// One event as the kernel queued it. `name` is empty for events on the watched folder itself and for overflow.
struct InotifyEvent
{
    int wd = -1;
    quint32 mask = 0;
    QString name;

    friend bool operator==(const InotifyEvent &, const InotifyEvent &) = default;
};

// Owns the inotify descriptor and an eventfd. wait(), read() and the watch calls belong to one thread (the one that
// waits); wake() may be called from any thread. Nothing throws: failures show as invalid, -1 or no events, and
// those not handed to the caller are logged.
class Inotify
{
public:
    // Logs when the kernel refuses an instance.
    Inotify();

    // False when the kernel refused an instance (for example the per-user limit of instances is reached).
    bool isValid() const { return m_inotify.isOpen() && m_wake.isOpen(); }

    // The watch descriptor, or -1 with errno set. Adding a folder already watched gives its descriptor again.
    int addWatch(const FileUrl &folder, quint32 mask);
    // A watch the kernel has already dropped (its folder went away) is no failure.
    void removeWatch(int wd);

    struct Readiness
    {
        bool events = false;
        bool woken = false;
    };
    // Waits until events are queued, wake() is called, or the timeout passes (no timeout: waits as long as it takes).
    Readiness wait(std::optional<std::chrono::milliseconds> timeout);
    // Makes the current or next wait() return with `woken`.
    void wake();
    // Every event queued now, in order, without waiting.
    std::vector<InotifyEvent> read();

private:
    FileDescriptor m_inotify;
    FileDescriptor m_wake;
};

} // namespace pellam
