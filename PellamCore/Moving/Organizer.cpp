// Applying proposals as renames and moves, undoing them, finding moved files and checking folders before a sort.
#include "Moving/Organizer.h"

#include "Files/FinderMarks.h"
#include "Foundation/Logging.h"
#include "Foundation/PellamError.h"
#include "Moving/MoveJournal.h"
#include "Naming/NameBuilder.h"
#include "Platform/FileWriting.h"
#include "Platform/SystemErrors.h"

#include <QDateTime>

#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Organizer {
namespace {

void makeFolder(const FileUrl &folder)
{
    try {
        FileWriting::makeFolder(folder);
    } catch (const std::system_error &error) {
        throw std::system_error(error.code(),
                                "can't create the folder \u201C" + folder.path().toStdString() + "\u201D");
    }
}

std::optional<qint32> storableDevice(quint64 device)
{
    if (device > quint64(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(device);
}

bool isRecordedFile(const HistoryEntry &entry, const FileIdentity &there)
{
    if (entry.fileID && *entry.fileID != there.inode)
        return false;
    if (entry.device && (*entry.device < 0 || quint64(*entry.device) != there.device))
        return false;
    return !entry.size || *entry.size == there.size;
}

// The entry's identity and size from the file as it is at `to`.
void record(HistoryEntry &entry, const FileIdentity &file)
{
    const Identity identity = Organizer::identity(file);
    entry.fileID = identity.fileID;
    entry.device = identity.device;
    entry.size = file.size;
}

// `sentence` with its placeholders filled in one pass (so no name can be taken for a placeholder), the reason last.
SourceKept keptSource(const std::error_code &reason, const QString &sentence, const QString &first,
                      const QString &second, const QString &third = {})
{
    const QString why = QString::fromStdString(reason.message());
    return {reason, third.isNull() ? sentence.arg(first, second, why) : sentence.arg(first, second, third, why)};
}

} // namespace

SourceKept::SourceKept(std::error_code reason, const QString &sentence)
    : std::system_error(reason), m_sentence(sentence.toStdString())
{}

// In order; a step runs only after the one before it held:
//  1. The source is checked to be there, then the destination folder is made and the first free name chosen.
//  2. The entry is built and journalled *before* the move: a crash right after the move then still finds the change
//     in the journal, and start-up replay keeps a line only when a file is at its `to`, so a move that never
//     happened leaves no entry. Within one drive the source's inode, device and size are the moved file's; across
//     drives only the size is known in advance.
//  3. The move. On failure the journal line is withdrawn (the history's forget() drops it by id) and the failure
//     passed on.
//  4. The entry takes the identity read right after the move; the tag and the comment follow. A second "made" line
//     is not written: replay keeps the first line of an id, and a normal save records the returned entry.
Applied apply(const Proposal &proposal, const QUuid &batch, const PellamSettings &settings, const FileMover &mover)
{
    const FileUrl &source = proposal.original();
    const auto before = FileIdentity::of(source);
    if (!before)
        throw PellamError::missing(source);
    if (proposal.destinationFolder)
        makeFolder(*proposal.destinationFolder);
    const FileUrl folder = proposal.destinationFolder.value_or(source.parent());
    const FileUrl target = NameBuilder::uniqueURL(folder.appending(proposal.newName), source);

    Applied applied{HistoryEntry{
                        .id = QUuid::createUuid(),
                        .batch = batch,
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = source,
                        .to = target,
                        .summary = proposal.summary,
                        .category = proposal.category,
                        .amount = proposal.amount,
                    },
                    std::nullopt};
    HistoryEntry &entry = applied.entry;
    if (onSameDrive(source, folder))
        record(entry, *before);
    else
        entry.size = before->size;

    const auto journal = MoveJournal::current();
    if (journal)
        journal->noteMove(entry);
    MoveOutcome outcome;
    try {
        outcome = move(source, target, mover);
    } catch (...) {
        if (journal)
            journal->forget({entry});
        throw;
    }
    record(entry, outcome.identity);
    if (outcome.keptSource())
        applied.sourceKept =
            keptSource(outcome.sourceKept,
                       u"\u201C%1\u201D was copied to \u201C%2\u201D, but the original couldn't be removed (%3), so "
                       "it is now in both places."_s,
                       source.fileName(), target.parent().fileName());

    if (const auto tag = proposal.tagName(); settings.tagsFiles && tag && FinderMarks::addTag(*tag, target))
        entry.tag = tag;
    if (settings.notesForSpotlight && proposal.source != Proposal::Source::unchanged && !proposal.summary.isEmpty() &&
        FinderMarks::addComment(proposal.summary, target))
        entry.noted = true;
    return applied;
}

FileUrl undo(const HistoryEntry &entry, const FileMover &mover)
{
    const auto there = FileIdentity::of(entry.to);
    if (!there || !isRecordedFile(entry, *there))
        throw PellamError::missing(entry.to);
    makeFolder(entry.from.parent());
    const FileUrl back = NameBuilder::uniqueURL(entry.from, entry.to);
    MoveOutcome outcome;
    try {
        outcome = move(entry.to, back, mover);
    } catch (...) {
        if (!FileIdentity::of(entry.to))
            throw PellamError::missing(entry.to);
        throw;
    }
    // The file is back but its copy could not leave `to`: the entry still truly says where a copy is, so the undo
    // is reported as failed and not journalled; nothing is removed.
    if (outcome.keptSource())
        throw keptSource(outcome.sourceKept,
                         u"\u201C%1\u201D is back in \u201C%2\u201D, but its copy in \u201C%3\u201D "
                         "couldn't be removed (%4), so it is now in both places."_s,
                         back.fileName(), back.parent().fileName(), entry.to.parent().fileName());
    if (const auto journal = MoveJournal::current())
        journal->noteUndo(entry.id);
    if (entry.tag)
        FinderMarks::removeTag(*entry.tag, back);
    if (entry.noted.value_or(false))
        FinderMarks::removeComment(back);
    return back;
}

std::optional<FileUrl> whereIsNow(const HistoryEntry &entry, const QList<FileUrl> &watched, SearchBounds bounds)
{
    if (!entry.fileID || !entry.device || *entry.device < 0 || !entry.size) {
        const auto there = FileIdentity::of(entry.to);
        return there && isRecordedFile(entry, *there) ? std::optional(entry.to) : std::nullopt;
    }
    const FileIdentity recorded{quint64(*entry.device), *entry.fileID, *entry.size, {}};
    QList<FileUrl> folders{entry.to.parent()};
    for (const FileUrl &folder : QList<FileUrl>{entry.from.parent()} + watched) {
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return FileLocator::whereIsNow(entry.to, recorded, folders, bounds);
}

Volume Volume::of(const FileUrl &folder)
{
    const QByteArray path = folder.nativePath();
    Volume volume;
    struct statvfs status = {};
    if (::statvfs(path.constData(), &status) == 0) {
        volume.readOnly = (status.f_flag & ST_RDONLY) != 0;
        volume.available = quint64(status.f_bavail) * quint64(status.f_frsize);
    } else if (const int error = errno; !meansAbsent(error)) {
        qCWarning(logMoves) << "Drive of" << folder.path() << "not looked at before moving:" << qt_error_string(error);
    }
    volume.writable = ::access(path.constData(), W_OK) == 0;
    return volume;
}

std::optional<QString> preflight(const FileUrl &folder)
{
    return preflight(folder, Volume::of(folder));
}

std::optional<QString> preflight(const FileUrl &folder, const Volume &volume)
{
    const QString name = folder.fileName();
    if (volume.readOnly.value_or(false))
        return u"\u201C%1\u201D is on a drive that can only be read, so nothing in it can be moved."_s.arg(name);
    if (!volume.writable)
        return u"Quillory isn\u2019t allowed to change \u201C%1\u201D. Check its permissions in the file "
               "manager (Properties \u203A Permissions)."_s.arg(name);
    if (volume.available && *volume.available < almostFull)
        return u"The drive \u201C%1\u201D is on is almost full. Free up some space, then sort again."_s.arg(name);
    return std::nullopt;
}

MoveOutcome move(const FileUrl &source, const FileUrl &destination, const FileMover &mover)
{
    return mover.move(source, destination);
}

MoveOutcome copyThenRemove(const FileUrl &source, const FileUrl &destination, const FileMover &mover)
{
    return mover.copyThenRemove(source, destination);
}

bool onSameDrive(const FileUrl &first, const FileUrl &second)
{
    return FileMover::onSameDrive(first, second);
}

Identity identity(const FileUrl &url)
{
    const auto file = FileIdentity::of(url);
    return file ? identity(*file) : Identity{};
}

Identity identity(const FileIdentity &file)
{
    return {file.inode, storableDevice(file.device)};
}

} // namespace pellam::Organizer
