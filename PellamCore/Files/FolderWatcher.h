// Watches the chosen folders and reports which files directly inside each changed, or that it must be read again.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FirstSeen.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// One inotify instance and one thread of its own serve every folder. Events are gathered into batches: the first
// event after a quiet spell of `latency` is reported at once, later ones when `latency` has passed since the last
// report. A batch gives each folder at most one report: the set of distinct files directly inside it that were
// created, removed, renamed, written or had their attributes changed; or nothing instead of a set, meaning the whole
// folder must be looked at again. That rescan report comes when events were lost (the kernel queue overflowed), when
// the folder or a folder above it is moved, renamed, removed or created, and when its file system is unmounted;
// it swallows the folder's changed files of that batch. Changes deeper inside a folder are not reported.
//
// Before each report it brings `sightings` (FirstSeen) up to date for the files reported, or for the whole folder on a
// rescan, and saves them: visible regular files are noted, others forgotten. The same happens to every watched folder
// when watching starts, so the files present then count as seen.
//
// Threads: watch() may be called from any thread and returns at once. Every callback runs on the watcher's own
// thread, one at a time: callers move work that touches their state to their own thread themselves. stop() and the
// destructor wait for that thread and must not be called from inside a callback. A callback must not throw.
// Failure: a folder that can't be watched (missing, no permission, out of watches) reports nothing until it or a
// folder above it appears or moves; when the kernel gives no inotify instance nothing is watched at all.
class FolderWatcher
{
public:
    using Changes = std::function<void(const FileUrl &folder, const std::optional<QSet<FileUrl>> &files)>;
    using OnChange = std::function<void(const FileUrl &folder)>;

    // Event flags. An event without any of them is a change to the file at its path.
    enum EventFlag : quint32 {
        mustScanSubDirs = 0x1, // events were lost: everything under the path must be read again
        kernelDropped = 0x4,   // the kernel dropped events (its queue overflowed)
        rootChanged = 0x20,    // the path (a watched folder or a folder above one) moved, appeared or went away
        unmount = 0x80,        // the file system holding the path was unmounted
    };
    static constexpr quint32 rescanFlags = mustScanSubDirs | kernelDropped | rootChanged | unmount;
    static constexpr std::chrono::milliseconds latency{300};

    // What one set of watched folders reports to: turns batches of events into reports.
    class Handler
    {
    public:
        struct Root
        {
            FileUrl url;  // the folder as passed in; reports name it and the files under it
            QString path; // its real path, symbolic links resolved (as far as the folder exists)
        };

        Handler(const QList<FileUrl> &folders, Changes changes);

        const QList<Root> &roots() const { return m_roots; }
        // Takes paths and flags pairwise (as many as the shorter list holds). A rescan flag marks every root equal
        // to the path, inside which the path lies, or which lies below the path. Any other event counts for the
        // first root whose path is the event's parent folder, and is dropped when there is none. Then each root in
        // order reports once: nothing when marked, else its set of changed files when it has one.
        void receive(const QStringList &paths, const QList<quint32> &flags) const;

    private:
        QList<Root> m_roots;
        Changes m_changes;
    };

    // `sightings` must outlive the watcher.
    explicit FolderWatcher(FirstSeen &sightings = FirstSeen::shared());
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher &) = delete;
    FolderWatcher &operator=(const FolderWatcher &) = delete;

    // Replaces whatever was watched with these folders and this callback; an empty list stops watching. The old
    // callback gets no report once the replacement has run on the watcher's thread.
    void watch(const QList<FileUrl> &folders, Changes changes);
    // The same, passing on only the folder.
    void watch(const QList<FileUrl> &folders, OnChange onChange);
    // Stops watching after any replacement already asked for; when it returns no callback runs or will run.
    void stop();

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace pellam
