// Dressing and undressing occasion folders.
#include "Model/FolderCovers.h"

#include "Model/FolderEntries.h"

#include "Async/Async.h"
#include "Occasions/EventCover.h"
#include "Platform/FolderIcon.h"
#include "Reading/Pictures/BestShot.h"
#include "Records/Proposal.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

namespace pellam {

namespace {

// What one folder's cover needs, gathered off the main thread.
struct Dressing
{
    QList<FileUrl> files;
    QString note;
};

} // namespace

FolderCovers::FolderCovers()
{
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

FolderCovers::~FolderCovers()
{
    // Blocks until a listing under way on the pool has ended.
    m_pool.waitForDone();
}

void FolderCovers::cover(const QSet<FileUrl> &folders)
{
    QList<FileUrl> sorted(folders.cbegin(), folders.cend());
    std::sort(sorted.begin(), sorted.end());
    for (const FileUrl &folder : sorted) {
        // Only waiting folders are compared. The one being dressed has already left the queue, so
        // asking for it again dresses it a second time, with whatever files it has by then.
        if (!m_queue.contains(folder))
            m_queue.append(folder);
    }
    // run() sets m_running before it first suspends, so later calls only add to the queue and two
    // loops never take from it at once.
    if (!m_running && !m_queue.isEmpty())
        run();
}

QCoro::Task<> FolderCovers::run()
{
    QPointer<FolderCovers> self = this;
    m_running = true;
    while (self && !self->m_queue.isEmpty()) {
        const FileUrl folder = self->m_queue.takeFirst();
        // The task holds its own copy of the folder and touches no member, so it needs nothing
        // from the main thread's state.
        const Dressing dressing = co_await onPool(self->m_pool, [folder] {
            QList<FileUrl> files = FolderEntries::visible(folder);
            QString note = EventCover::note(files);
            return Dressing{std::move(files), std::move(note)};
        });
        const std::optional<FileUrl> photo = co_await BestShot::best(dressing.files);
        // This object may have been destroyed during either wait, so `self` is tested before the
        // cover is applied, and again by the loop before it reads the queue.
        if (self && photo)
            EventCover::apply(folder, *photo, dressing.note);
    }
    if (!self)
        co_return;
    m_running = false;
    emit coversDone();
}

void FolderCovers::uncover(const QList<HistoryEntry> &entries)
{
    QList<FileUrl> folders;
    for (const HistoryEntry &entry : entries) {
        const FileUrl folder = entry.to.parent();
        // Looks exactly one level above the file's folder, so just the direct children of an
        // events folder qualify. Several entries from one folder undress it once.
        if (folder.parent().fileName() == Proposal::eventsFolder && !folders.contains(folder))
            folders.append(folder);
    }
    for (const FileUrl &folder : folders)
        undress(folder);
}

void FolderCovers::undress(const FileUrl &folder)
{
    const std::optional<QStringList> names = FolderEntries::names(folder);
    if (!names)
        return;
    // A single foreign name, hidden ones included, leaves the folder untouched, cover and all. An
    // already empty folder passes, as all_of holds for no names, and goes on to be removed.
    if (!std::all_of(names->cbegin(), names->cend(),
                     [&](const QString &name) { return FolderIcon::isOwnFile(folder, name); }))
        return;
    EventCover::remove(folder);
    // Listed afresh, because the cover's removal may have left something behind or a new file may
    // have arrived since the first listing.
    const std::optional<QStringList> left = FolderEntries::names(folder);
    // rmdir alone: it refuses a folder that holds anything, so nothing of the user's can go with it.
    if (left && left->isEmpty())
        QDir().rmdir(folder.path());
}

} // namespace pellam
