#include "Model/CleanUp.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"

#include "Async/Async.h"
#include "Files/FileSafety.h"
#include "Insights/Cleanup.h"
#include "Moving/Organizer.h"
#include "Platform/MoveFailure.h"
#include "Platform/Trash.h"
#include "Records/Proposal.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Only the first photos in walk order are looked at: each look is a picture read.
constexpr int mostPhotos = 800;

QList<FileUrl> photosAmong(const QList<FileUrl> &files)
{
    QList<FileUrl> photos;
    for (const FileUrl &file : files)
        if (BestShot::isPhoto(file) && !FileSafety::isPlaceholder(file))
            photos.append(file);
    return photos;
}

} // namespace

CleanUp::CleanUp(AppModel &model) : m_model(model) {}

CleanUp::~CleanUp() = default;

void CleanUp::findCleanup()
{
    if (m_lookingForCleanup)
        return;
    setLookingForCleanup(true);
    cleanupTask(QPointer<CleanUp>(this), m_model.folders());
}

void CleanUp::findSimilarPhotos()
{
    if (m_lookingForSimilar)
        return;
    setLookingForSimilar(true);
    CancelToken stop;
    m_similarSearch = TaskHandle(stop);
    similarTask(QPointer<CleanUp>(this), m_model.folders(), m_keptTogether, stop);
}

QCoro::Task<> CleanUp::cleanupTask(QPointer<CleanUp> part, QList<FileUrl> folders)
{
    const QList<CleanupItem> found = co_await onPool([folders] {
        return Cleanup::suggestions(folders, Cleanup::defaultApplicationFolders(), QDateTime::currentDateTime());
    });
    if (!part)
        co_return;
    part->m_model.withSpring("settle", [&] {
        if (part->m_cleanup != found) {
            part->m_cleanup = found;
            emit part->cleanupChanged();
        }
        part->setLookingForCleanup(false);
    });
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
    sets.removeIf([&kept](const SimilarPhotos &set) { return kept.contains(set.best); });
    part->m_model.withSpring("settle", [&] {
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
    setAside(items, false);
    dropSet(set.best);
}

void CleanUp::keepAll(const SimilarPhotos &set)
{
    m_keptTogether.insert(set.best);
    dropSet(set.best);
}

void CleanUp::dropSet(const FileUrl &best)
{
    m_model.withSpring("settle", [&] {
        if (m_similar.removeIf([&best](const SimilarPhotos &set) { return set.best == best; }) > 0)
            emit similarChanged();
    });
}

void CleanUp::setAside(const QList<CleanupItem> &items, bool toTrash)
{
    const QUuid batch = QUuid::createUuid();
    QStringList failures;
    QList<HistoryEntry> entries;
    for (const CleanupItem &item : items) {
        try {
            entries.append(toTrash ? CleanUp::toTrash(item, batch) : toOldFiles(item.url, item.explanation(), batch));
        } catch (const std::exception &failure) {
            failures.append(QString::fromUtf8(failure.what()));
        }
    }
    HistoryKeeping &keeping = m_model.historyKeeping();
    keeping.append(entries);
    if (!failures.isEmpty())
        m_model.setMessage(failures.join(u'\n'));
    keeping.saveHistory(failures);
    QSet<FileUrl> handled;
    for (const CleanupItem &item : items)
        handled.insert(item.url);
    m_model.withSpring("settle", [&] {
        if (m_cleanup.removeIf([&handled](const CleanupItem &item) { return handled.contains(item.url); }) > 0)
            emit cleanupChanged();
    });
    m_model.refreshIndexSoon(std::chrono::seconds(2));
}

FileUrl CleanUp::oldFilesFor(const FileUrl &file) const
{
    const QList<FileUrl> &folders = m_model.folders();
    const auto root = std::find_if(folders.cbegin(), folders.cend(), [&file](const FileUrl &folder) {
        return file.path().startsWith(folder.path() + u'/');
    });
    return (root != folders.cend() ? *root : file.parent()).appending(QString::fromLatin1(Cleanup::folderName));
}

// Through the organizer, so the move is journalled first, takes a free name and never replaces a file.
HistoryEntry CleanUp::toOldFiles(const FileUrl &file, const QString &summary, const QUuid &batch) const
{
    const FileUrl folder = oldFilesFor(file);
    const Proposal proposal(file, file.fileName(), folder, FileCategory::other, summary, Proposal::Source::unchanged,
                            std::nullopt);
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    Organizer::Applied applied = Organizer::apply(proposal, batch, settings, FileMover(), folder.parent());
    if (applied.sourceKept)
        throw *applied.sourceKept;
    applied.entry.category = std::nullopt;
    return applied.entry;
}

HistoryEntry CleanUp::toTrash(const CleanupItem &item, const QUuid &batch)
{
    const Organizer::Identity before = Organizer::identity(item.url);
    HistoryEntry entry{.id = QUuid::createUuid(),
                       .batch = batch,
                       .date = QDateTime::currentDateTimeUtc(),
                       .from = item.url,
                       .to = Trash::move(item.url),
                       .summary = item.explanation()};
    // The Trash keeps a file on its own drive, so the identity read before still names it at undo.
    entry.fileID = before.fileID;
    entry.device = before.device;
    return entry;
}

void CleanUp::setLookingForCleanup(bool value)
{
    if (std::exchange(m_lookingForCleanup, value) != value)
        emit lookingForCleanupChanged();
}

void CleanUp::setLookingForSimilar(bool value)
{
    if (std::exchange(m_lookingForSimilar, value) != value)
        emit lookingForSimilarChanged();
}

} // namespace pellam
