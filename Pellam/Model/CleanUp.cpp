/*
 * Finds files in the watched folders that could go, finds sets of similar photos, and moves chosen
 * files into "Old files" or the Trash. A search for suggestions publishes its result and then
 * starts the photo search. Set-asides wait in one list that a single coroutine empties from the
 * front. The two sides meet in the "leaving" sets: a search starts with the files already in that
 * list, setAside adds to them while the search runs, and the search subtracts them before
 * publishing. After a wait, each coroutine checks that the object still exists before touching it.
 */
#include "Model/CleanUp.h"

#include "Model/WatchedRoot.h"

#include "Async/Async.h"
#include "Files/FileSafety.h"
#include "Insights/Cleanup.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Only the first photos in walk order are looked at: each look is a picture read.
constexpr int mostPhotos = 800;

// Placeholders are dropped here, before the limit on photos is applied, so they don't use up any
// of the 800 places.
QList<FileUrl> photosAmong(const QList<FileUrl> &files)
{
    QList<FileUrl> photos;
    for (const FileUrl &file : files)
        if (BestShot::isPhoto(file) && !FileSafety::isPlaceholder(file))
            photos.append(file);
    return photos;
}

} // namespace

CleanUp::CleanUp(Sources sources) : m_sources(std::move(sources)) {}

CleanUp::~CleanUp()
{
    m_stopMoves.cancel();
}

void CleanUp::findCleanup()
{
    if (m_lookingForCleanup)
        return;
    // Taken before the flag goes up: requests already in the list are counted here, and later ones
    // are added by setAside, which looks at the flag.
    m_cleanupLeaving = filesSettingAside();
    setLookingForCleanup(true);
    cleanupTask(QPointer<CleanUp>(this), m_sources.watchedFolders());
}

void CleanUp::findSimilarPhotos()
{
    if (m_lookingForSimilar)
        return;
    m_similarLeaving = filesSettingAside();
    setLookingForSimilar(true);
    CancelToken stop;
    m_similarSearch = TaskHandle(stop);
    similarTask(QPointer<CleanUp>(this), m_sources.watchedFolders(), m_keptTogether, stop);
}

QCoro::Task<> CleanUp::cleanupTask(QPointer<CleanUp> part, QList<FileUrl> folders)
{
    QList<CleanupItem> found = co_await onPool([folders] {
        return Cleanup::suggestions(folders, Cleanup::defaultApplicationFolders(), QDateTime::currentDateTime());
    });
    if (!part)
        co_return;
    // Read only after the wait, because setAside may have added files while the pool was walking
    // the folders.
    const QSet<FileUrl> leaving = std::exchange(part->m_cleanupLeaving, {});
    found.removeIf([&leaving](const CleanupItem &item) { return leaving.contains(item.url); });
    part->m_sources.withSpring("settle", [&] {
        if (part->m_cleanup != found) {
            part->m_cleanup = found;
            emit part->cleanupChanged();
        }
        part->setLookingForCleanup(false);
    });
    // Does nothing if a photo search is already running.
    part->findSimilarPhotos();
}

QCoro::Task<> CleanUp::similarTask(QPointer<CleanUp> part, QList<FileUrl> folders, QSet<FileUrl> kept, CancelToken stop)
{
    const QList<FileUrl> photos = co_await onPool([folders] { return photosAmong(Cleanup::files(folders)); });
    if (!part || stop.isCancelled())
        co_return;
    QList<SimilarPhotos> sets = co_await BestShot::sets(photos, mostPhotos, stop);
    if (!part || stop.isCancelled())
        co_return;
    const QSet<FileUrl> leaving = std::exchange(part->m_similarLeaving, {});
    // The leaving files go from each set first, so that the next step can see which sets have
    // become empty. With best A and others B and C, leaving B keeps A with C; leaving B and C
    // drops the set, and so does leaving A.
    for (SimilarPhotos &set : sets)
        set.others.removeIf([&leaving](const FileUrl &photo) { return leaving.contains(photo); });
    sets.removeIf([&kept, &leaving](const SimilarPhotos &set) {
        return kept.contains(set.best) || leaving.contains(set.best) || set.others.isEmpty();
    });
    part->m_sources.withSpring("settle", [&] {
        if (part->m_similar != sets) {
            part->m_similar = sets;
            emit part->similarChanged();
        }
        part->setLookingForSimilar(false);
    });
}

void CleanUp::keepBest(const SimilarPhotos &set)
{
    QList<CleanupItem> items;
    for (const FileUrl &other : set.others)
        items.append({other, {CleanupReason::Alike{set.best.fileName()}}, 0});
    // If a photo search is running, this also puts the others among the files it leaves out, so
    // the same set comes back empty and is dropped.
    setAside(items, false);
    dropSet(set.best);
}

void CleanUp::keepAll(const SimilarPhotos &set)
{
    // A kept set is remembered by its best photo alone, which is what similarTask compares.
    m_keptTogether.insert(set.best);
    dropSet(set.best);
}

void CleanUp::dropSet(const FileUrl &best)
{
    m_sources.withSpring("settle", [&] {
        if (m_similar.removeIf([&best](const SimilarPhotos &set) { return set.best == best; }) > 0)
            emit similarChanged();
    });
}

void CleanUp::setAside(const QList<CleanupItem> &items, bool toTrash)
{
    // Copied first: `items` may be the suggestions themselves, which shrink below.
    m_asideWaiting.append({items, toTrash});
    // Collected from the stored copy, not from `items`, for use after the suggestions have shrunk.
    QSet<FileUrl> handled;
    for (const CleanupItem &item : m_asideWaiting.last().items)
        handled.insert(item.url);
    if (m_lookingForCleanup)
        m_cleanupLeaving.unite(handled);
    if (m_lookingForSimilar)
        m_similarLeaving.unite(handled);
    // They leave at once, so that they can't be chosen again while they move.
    m_sources.withSpring("settle", [&] {
        if (m_cleanup.removeIf([&handled](const CleanupItem &item) { return handled.contains(item.url); }) > 0)
            emit cleanupChanged();
    });
    // The running asideTask looks at the list again after each request, so it will reach this one;
    // a second task would carry out the front request twice.
    if (m_settingAside)
        return;
    setSettingAside(true);
    asideTask(QPointer<CleanUp>(this), m_stopMoves);
}

QCoro::Task<> CleanUp::asideTask(QPointer<CleanUp> part, CancelToken stop)
{
    while (part && !part->m_asideWaiting.isEmpty()) {
        // A copy, since setAside may append to the list during the moves and a reference into it
        // could then dangle.
        const AsideRequest request = part->m_asideWaiting.first();
        QList<FileUrl> files;
        QStringList summaries;
        for (const CleanupItem &item : request.items) {
            files.append(item.url);
            summaries.append(item.explanation());
        }
        const QUuid batch = QUuid::createUuid();
        SetAside::Done done;
        if (request.toTrash)
            done = co_await SetAside::intoTrash(files, summaries, batch, stop);
        else
            done = co_await SetAside::intoOldFiles(part->oldFilesProposals(files, summaries), batch, stop);
        if (!part)
            co_return;
        // Removed only once its moves are over, so that a search started meanwhile still finds
        // these files through filesSettingAside.
        part->m_asideWaiting.removeFirst();
        part->finishSetAside(done);
    }
    if (part)
        part->setSettingAside(false);
}

// The failures are told first, so that a save that fails too has the last word (the failures and its sentence).
void CleanUp::finishSetAside(const SetAside::Done &done)
{
    tellFailures(done.failures);
    // Announced even when no file moved, in which case the entries are empty.
    emit filesMoved(done.entries, done.failures);
}

void CleanUp::tellFailures(const QStringList &failures)
{
    if (!failures.isEmpty())
        emit told(failures.join(u'\n'));
}

// Includes the request being carried out, which stays at the front of the list until it ends.
QSet<FileUrl> CleanUp::filesSettingAside() const
{
    QSet<FileUrl> files;
    for (const AsideRequest &request : m_asideWaiting)
        for (const CleanupItem &item : request.items)
            files.insert(item.url);
    return files;
}

QList<Proposal> CleanUp::oldFilesProposals(const QList<FileUrl> &files, const QStringList &summaries) const
{
    QList<Proposal> proposals;
    for (qsizetype index = 0; index < files.size(); ++index) {
        const FileUrl &file = files[index];
        // Each file keeps its own name and only its folder changes. A missing summary becomes an
        // empty string, as value() allows an index past the end.
        proposals.append(Proposal(file, file.fileName(), oldFilesFor(file), FileCategory::other, summaries.value(index),
                                  Proposal::Source::unchanged, std::nullopt));
    }
    return proposals;
}

// With watched folders A and then A/B, a file in A/B goes into the "Old files" of A, because the
// first match in the list wins over the closer one.
FileUrl CleanUp::oldFilesFor(const FileUrl &file) const
{
    return WatchedRoot::of(file, m_sources.watchedFolders(), WatchedRoot::Policy::firstInOrder)
        .appending(QString::fromLatin1(Cleanup::folderName));
}

void CleanUp::setLookingForCleanup(bool value)
{
    // The member already has the new value when the signal goes out, so a slot reading it sees the
    // current state; setting the same value again stays silent.
    if (std::exchange(m_lookingForCleanup, value) != value)
        emit lookingForCleanupChanged();
}

void CleanUp::setLookingForSimilar(bool value)
{
    if (std::exchange(m_lookingForSimilar, value) != value)
        emit lookingForSimilarChanged();
}

void CleanUp::setSettingAside(bool value)
{
    if (std::exchange(m_settingAside, value) != value)
        emit settingAsideChanged();
}

} // namespace pellam
