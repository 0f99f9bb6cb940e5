// Folder watching on inotify: the watch table, the event translation, the batching loop and its thread.
#include "Files/FolderWatcher.h"

#include "Foundation/Logging.h"
#include "Platform/FileSystem.h"
#include "Platform/Inotify.h"
#include "Platform/SystemErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <sys/inotify.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using Clock = std::chrono::steady_clock;

// What a watched folder's own entries may do that changes a file directly inside it.
constexpr quint32 fileEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO;
// What may happen to an entry on the way down to a watched folder that changes where the folder is.
constexpr quint32 chainEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr quint32 selfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

QString joinedPath(const QString &folder, const QString &name)
{
    return folder == u'/' ? u'/' + name : folder + u'/' + name;
}

bool lies(const QString &path, const QString &below)
{
    return below == u'/' ? path.size() > 1 && path.startsWith(u'/') : path.startsWith(below + u'/');
}

// The real path, symbolic links resolved; for a folder that doesn't exist, the nearest existing folder above it
// resolved and the rest kept as it is.
QString resolvedPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() || path == u'/')
        return canonical.isEmpty() ? path : canonical;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    return joinedPath(resolvedPath(slash == 0 ? u"/"_s : path.left(slash)), path.mid(slash + 1));
}

// Notes a visible regular file, as listings count them, and forgets anything else at the path; true when noted.
bool noteOrForget(FirstSeen &sightings, const FileUrl &file)
{
    const std::optional<FileStatus> status = FileSystem::real().status(file, Links::dontFollow);
    if (status && status->kind == FileStatus::Kind::regular && !file.fileName().startsWith(u'.')) {
        sightings.note(file, *status);
        return true;
    }
    sightings.forget(file);
    return false;
}

// The files reported, or every file of the folder for a rescan (none when it can't be listed, which keeps them all).
void noteSightings(FirstSeen &sightings, const FileUrl &folder, const std::optional<QSet<FileUrl>> &files)
{
    if (files) {
        for (const FileUrl &file : *files)
            noteOrForget(sightings, file);
    } else {
        QSet<FileUrl> present;
        const bool listed = FileSystem::real().readFolder(folder, [&](const QString &name) {
            if (!name.startsWith(u'.') && noteOrForget(sightings, folder.appending(name)))
                present.insert(folder.appending(name));
            return true;
        });
        if (listed)
            sightings.keepOnly(folder, present);
    }
    sightings.save();
}

// Whoever gets a report finds its files' sightings already in place.
FolderWatcher::Changes noting(FirstSeen &sightings, FolderWatcher::Changes changes)
{
    return [&sightings, changes = std::move(changes)](const FileUrl &folder, const auto &files) {
        noteSightings(sightings, folder, files);
        changes(folder, files);
    };
}

} // namespace

FolderWatcher::Handler::Handler(const QList<FileUrl> &folders, Changes changes) : m_changes(std::move(changes))
{
    for (const FileUrl &folder : folders)
        m_roots.append({folder, resolvedPath(folder.path())});
}

void FolderWatcher::Handler::receive(const QStringList &paths, const QList<quint32> &flags) const
{
    QList<bool> rescan(m_roots.size(), false);
    QList<std::optional<QSet<FileUrl>>> changed(m_roots.size());
    for (qsizetype event = 0; event < std::min(paths.size(), flags.size()); ++event) {
        const QString path = QDir::cleanPath(paths[event]);
        if (flags[event] & rescanFlags) {
            for (qsizetype root = 0; root < m_roots.size(); ++root) {
                const QString &rootPath = m_roots[root].path;
                if (rootPath == path || lies(path, rootPath) || lies(rootPath, path))
                    rescan[root] = true;
            }
            continue;
        }
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0 || path == u'/')
            continue;
        const QString parent = slash == 0 ? u"/"_s : path.left(slash);
        for (qsizetype root = 0; root < m_roots.size(); ++root) {
            if (m_roots[root].path == parent) {
                if (!changed[root])
                    changed[root].emplace();
                changed[root]->insert(m_roots[root].url.appending(path.mid(slash + 1)));
                break;
            }
        }
    }
    for (qsizetype root = 0; root < m_roots.size(); ++root) {
        if (rescan[root])
            m_changes(m_roots[root].url, std::nullopt);
        else if (changed[root])
            m_changes(m_roots[root].url, changed[root]);
    }
}

// The watcher's thread and everything it owns.
//
// 1. The mailbox (under `m_mutex`) holds the latest handler asked for, counted by `m_asked`; the thread takes it at
//    the top of each turn, tears the old watches down, sets the new ones up and counts `m_done` up to `m_asked`.
//    stop() waits for `m_done`; watch() only wakes the thread.
// 2. Everything else belongs to the thread alone: the handler, the watch table (descriptor → folder) and the batch.
// 3. Each inotify event becomes (path, flags) in the batch. An event on an entry of the way down to a watched folder,
//    or on a watched folder itself, also sets `m_rewatch`: the table is rebuilt before that batch is reported, so
//    every change after the rescan report is seen again.
// 4. A batch is due `latency` after the last report, or at once after a quiet spell.
class FolderWatcher::Worker
{
public:
    // Without an inotify instance no thread runs: nothing is watched and stop() returns at once.
    explicit Worker(FirstSeen &sightings) : m_sightings(sightings)
    {
        if (m_inotify.isValid())
            m_thread = std::thread(&Worker::run, this);
    }

    ~Worker()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_inotify.wake();
        m_thread.join();
    }

    // Posts a handler for the folders (none: watch nothing) and gives the ticket that stop() waits for. The handler
    // notes the sightings of what it reports before passing it on.
    quint64 post(const QList<FileUrl> &folders, Changes changes)
    {
        std::unique_ptr<Handler> handler =
            folders.isEmpty() ? nullptr : std::make_unique<Handler>(folders, noting(m_sightings, std::move(changes)));
        quint64 ticket = 0;
        {
            const std::lock_guard lock(m_mutex);
            m_next = std::move(handler);
            ticket = ++m_asked;
        }
        m_inotify.wake();
        return ticket;
    }

    void waitFor(quint64 ticket)
    {
        std::unique_lock lock(m_mutex);
        m_applied.wait(lock, [&] { return m_done >= ticket || !m_inotify.isValid(); });
    }

private:
    struct WatchedFolder
    {
        QString path;
        QList<qsizetype> rootOf;              // the roots that are this folder
        QHash<QString, QList<qsizetype>> way; // entry name → the roots reached through it
    };

    void run()
    {
        while (takeMail()) {
            const Inotify::Readiness readiness = m_inotify.wait(untilDue());
            if (readiness.events) {
                for (const InotifyEvent &event : m_inotify.read())
                    translate(event);
            }
            if (m_due && Clock::now() >= *m_due)
                flush();
        }
        tearDown();
    }

    // False when the thread should end.
    bool takeMail()
    {
        std::unique_lock lock(m_mutex);
        if (m_quit)
            return false;
        if (m_done == m_asked)
            return true;
        std::unique_ptr<Handler> next = std::move(m_next);
        const quint64 ticket = m_asked;
        lock.unlock();

        tearDown();
        m_handler = std::move(next);
        setUp();
        // Only now that the watches are in place: a file that comes meanwhile is reported too.
        if (m_handler) {
            for (const Handler::Root &root : m_handler->roots())
                noteSightings(m_sightings, root.url, std::nullopt);
        }

        lock.lock();
        m_done = ticket;
        m_applied.notify_all();
        return true;
    }

    std::optional<std::chrono::milliseconds> untilDue() const
    {
        if (!m_due)
            return std::nullopt;
        return std::chrono::ceil<std::chrono::milliseconds>(*m_due - Clock::now());
    }

    void setUp()
    {
        if (!m_handler)
            return;
        QMap<QString, WatchedFolder> wanted;
        for (qsizetype root = 0; root < m_handler->roots().size(); ++root) {
            const QString &path = m_handler->roots()[root].path;
            for (qsizetype start = 0; start < path.size() - 1;) {
                const qsizetype next = path.indexOf(u'/', start + 1);
                const qsizetype end = next < 0 ? path.size() : next;
                const QString above = start == 0 ? u"/"_s : path.left(start);
                wanted[above].path = above;
                wanted[above].way[path.mid(start + 1, end - start - 1)].append(root);
                start = end;
            }
            wanted[path].path = path;
            wanted[path].rootOf.append(root);
        }
        for (const WatchedFolder &folder : std::as_const(wanted)) {
            const quint32 mask = IN_ONLYDIR | IN_MASK_ADD | selfEvents | (folder.rootOf.isEmpty() ? 0 : fileEvents) |
                                 (folder.way.isEmpty() ? 0 : chainEvents);
            const int wd = m_inotify.addWatch(FileUrl::fromPath(folder.path), mask);
            if (wd >= 0) {
                m_watches.try_emplace(wd, folder);
                continue;
            }
            // A missing folder is watched for from above; any other refusal leaves the folder unwatched.
            if (const int error = errno; !meansAbsent(error))
                qCWarning(logFiles) << "Folder" << folder.path << "not watched:" << qt_error_string(error);
        }
    }

    void removeWatches()
    {
        for (const auto &[wd, folder] : m_watches)
            m_inotify.removeWatch(wd);
        m_watches.clear();
        m_rewatch = false;
    }

    void tearDown()
    {
        removeWatches();
        m_handler.reset();
        m_paths.clear();
        m_flags.clear();
        m_due.reset();
    }

    void translate(const InotifyEvent &event)
    {
        if (!m_handler)
            return;
        if (event.mask & IN_Q_OVERFLOW) {
            for (const Handler::Root &root : m_handler->roots())
                add(root.path, mustScanSubDirs | kernelDropped);
            return;
        }
        const auto found = m_watches.find(event.wd);
        if (found == m_watches.end())
            return;
        const WatchedFolder &folder = found->second;
        if (event.mask & (selfEvents | IN_UNMOUNT | IN_IGNORED)) {
            add(folder.path, (event.mask & IN_UNMOUNT) ? quint32(unmount) : quint32(rootChanged));
            m_rewatch = true;
            if (event.mask & IN_IGNORED)
                m_watches.erase(found);
            return;
        }
        if (event.name.isEmpty())
            return;
        const QString path = joinedPath(folder.path, event.name);
        if (!folder.rootOf.isEmpty() && (event.mask & fileEvents))
            add(path, 0);
        if ((event.mask & chainEvents) && folder.way.contains(event.name)) {
            add(path, rootChanged);
            m_rewatch = true;
        }
    }

    void add(const QString &path, quint32 flags)
    {
        m_paths.append(path);
        m_flags.append(flags);
        if (!m_due)
            m_due = std::max(Clock::now(), m_lastReport + latency);
    }

    void flush()
    {
        if (m_rewatch) {
            removeWatches();
            setUp();
        }
        m_handler->receive(m_paths, m_flags);
        m_paths.clear();
        m_flags.clear();
        m_due.reset();
        m_lastReport = Clock::now();
    }

    FirstSeen &m_sightings;
    Inotify m_inotify;
    std::mutex m_mutex;
    std::condition_variable m_applied;
    std::unique_ptr<Handler> m_next;
    quint64 m_asked = 0;
    quint64 m_done = 0;
    bool m_quit = false;

    std::unique_ptr<Handler> m_handler;
    std::unordered_map<int, WatchedFolder> m_watches;
    QStringList m_paths;
    QList<quint32> m_flags;
    std::optional<Clock::time_point> m_due;
    Clock::time_point m_lastReport = Clock::time_point::min();
    bool m_rewatch = false;

    std::thread m_thread;
};

FolderWatcher::FolderWatcher(FirstSeen &sightings) : m_worker(std::make_unique<Worker>(sightings)) {}

FolderWatcher::~FolderWatcher() = default;

void FolderWatcher::watch(const QList<FileUrl> &folders, Changes changes)
{
    m_worker->post(folders, std::move(changes));
}

void FolderWatcher::watch(const QList<FileUrl> &folders, OnChange onChange)
{
    watch(folders,
          Changes([onChange = std::move(onChange)](const FileUrl &folder, const auto &) { onChange(folder); }));
}

void FolderWatcher::stop()
{
    m_worker->waitFor(m_worker->post({}, {}));
}

} // namespace pellam
