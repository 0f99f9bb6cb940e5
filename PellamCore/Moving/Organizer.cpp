// Applying proposals as renames and moves, undoing them, finding moved files and checking folders before a sort.
#include "Moving/Organizer.h"

#include "Files/FinderMarks.h"
#include "Foundation/Logging.h"
#include "Foundation/PellamError.h"
#include "Moving/JournalLines.h"
#include "Moving/MadeFolders.h"
#include "Moving/MoveJournal.h"
#include "Naming/NameBuilder.h"
#include "Platform/FileSystem.h"
#include "Platform/HeldFolder.h"
#include "Platform/MoveError.h"
#include "Platform/SystemErrors.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <limits.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Organizer {
namespace {

// Births are stamped with a coarse clock, and entries keep whole milliseconds.
constexpr std::chrono::seconds birthMargin{1};

// The folder a batch moves within, opened once at its start and held to its end, so that every move of the batch is
// made in the folder that was checked (see HeldFolder); when it is still to be made, the nearest folder above it is
// held. Without one, each file's own folder is held for its move.
//
// The folders the batch's moves reach are opened once and kept for its later moves while their paths still name them
// (a folder replaced meanwhile is opened afresh, and the move's own check refuses one replaced after that). At most
// keptFolders stay open at once. Whether a move stays on its drive is asked of the disk once per pair of folders: it
// only decides what a journal line first records, and the identity read after the move replaces it. Owned by one
// apply() call, on its thread.
class Within
{
public:
    explicit Within(const FileUrl &folder) : m_folder(folder)
    {
        if (folder.isEmpty())
            return;
        try {
            m_held = HeldFolder::open(MadeFolders::nearestExisting(folder));
        } catch (const std::system_error &error) {
            qCWarning(logMoves) << "Folder" << folder.path() << "not opened for moves:" << error.what();
            m_failure = error.code();
        }
    }

    // No destination may lie outside it; empty: each file's own folder.
    const FileUrl &folder() const { return m_folder; }

    // The folder `source` is moved within; throws std::system_error when it can't be opened.
    HeldFolder heldFor(const FileUrl &source) const
    {
        if (m_held)
            return *m_held;
        if (m_failure)
            throw std::system_error(m_failure, m_folder.path().toStdString());
        return kept(source.parent(), [&] { return HeldFolder::open(source.parent()); });
    }

    // Whether a file moved from `source`'s folder into `folder`, or the nearest folder above it that exists, keeps its
    // inode and device (FileMover::onSameDrive).
    bool staysOnDrive(const FileUrl &source, const FileUrl &folder) const
    {
        const std::pair key(source.parent(), folder);
        if (const auto found = m_sameDrive.constFind(key); found != m_sameDrive.cend())
            return *found;
        return *m_sameDrive.insert(key, FileMover::onSameDrive(key.first, MadeFolders::nearestExisting(folder)));
    }

    // `folder` reached from `root` (HeldFolder::descend); throws std::system_error as that does.
    HeldFolder reached(const HeldFolder &root, const FileUrl &folder,
                       HeldFolder::Missing missing = HeldFolder::Missing::fail) const
    {
        if (folder == root.url())
            return root;
        return kept(folder, [&] { return root.descend(folder, missing); });
    }

private:
    static constexpr qsizetype keptFolders = 32;

    template <typename Open> HeldFolder kept(const FileUrl &folder, const Open &open) const
    {
        if (const auto found = m_opened.constFind(folder); found != m_opened.cend() && found->isStillAt())
            return *found;
        HeldFolder opened = open();
        if (m_opened.size() >= keptFolders)
            m_opened.clear();
        m_opened.insert(folder, opened);
        return opened;
    }

    FileUrl m_folder;
    std::optional<HeldFolder> m_held;
    std::error_code m_failure;
    mutable QHash<FileUrl, HeldFolder> m_opened;
    mutable QHash<std::pair<FileUrl, FileUrl>, bool> m_sameDrive;
};

// Both ends of a move reached from the held folder one folder at a time, never through a link; the destination's
// folders are made as needed. A failure is the move's.
std::pair<HeldPlace, HeldPlace> reach(const Within &within, const FileUrl &source, const FileUrl &target)
{
    try {
        const HeldFolder root = within.heldFor(source);
        HeldPlace from{within.reached(root, source.parent()), source.fileName()};
        return {std::move(from),
                HeldPlace{within.reached(root, target.parent(), HeldFolder::Missing::make), target.fileName()}};
    } catch (const std::system_error &error) {
        throw MoveFailure::ofMove(error.code(), source, target);
    }
}

// The deepest folder that holds both.
FileUrl commonFolder(const FileUrl &a, const FileUrl &b)
{
    FileUrl common = a;
    const auto holds = [](const FileUrl &folder, const FileUrl &item) {
        const QString prefix = folder.path().endsWith(u'/') ? folder.path() : folder.path() + u'/';
        return item == folder || item.path().startsWith(prefix);
    };
    while (!holds(common, b) && common.parent() != common)
        common = common.parent();
    return common;
}

// One name in a folder that stays visible and can't reach another folder.
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || !name.isValidUtf16() ||
        name.toUtf8().size() > NAME_MAX)
        return false;
    const QList<uint> scalars = name.toUcs4();
    return std::none_of(scalars.begin(), scalars.end(),
                        [](uint scalar) { return QChar::category(char32_t(scalar)) == QChar::Other_Control; });
}

bool liesWithin(const FileUrl &folder, const FileUrl &root)
{
    const QString prefix = root.path().endsWith(u'/') ? root.path() : root.path() + u'/';
    return folder == root || folder.path().startsWith(prefix);
}

// Refuses a proposal whose name or folder would take the file anywhere but into `within`.
void checkPlace(const Proposal &proposal, const FileUrl &within)
{
    const QString name = quotedName(proposal.original().fileName());
    if (!isSafeName(proposal.newName))
        throw MoveFailure(MoveError::unsafeName,
                          u"%1 wasn't moved: the name it was given can't be used for a file."_s.arg(name));
    if (proposal.destinationFolder && !liesWithin(*proposal.destinationFolder, within))
        throw MoveFailure(MoveError::outsideFolder, u"%1 wasn't moved: the folder it was given lies outside %2."_s.arg(
                                                        name, quotedName(within.fileName())));
}

std::optional<qint32> storableDevice(quint64 device)
{
    if (device > quint64(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(device);
}

bool isRecordedFile(const HistoryEntry &entry, const FileUrl &at, const FileIdentity &there)
{
    if (entry.fileID && *entry.fileID != there.inode)
        return false;
    if (entry.device && (*entry.device < 0 || quint64(*entry.device) != there.device))
        return false;
    if (!entry.size || *entry.size == there.size)
        return true;
    if (!entry.fileID)
        return false;
    const FileTime moved = toFileTime(entry.date);
    const auto status = FileSystem::real().status(at, Links::dontFollow);
    return moved != unknownFileTime && status && status->born && *status->born != unknownFileTime &&
           *status->born < moved - birthMargin;
}

// `sentence` with its placeholders filled in one pass (so no name can be taken for a placeholder), the reason last.
SourceKept keptSource(const std::error_code &reason, const QString &sentence, const QString &first,
                      const QString &second, const QString &third = {})
{
    const QString why = inPlainWords(reason);
    return {reason, third.isNull() ? sentence.arg(quotedName(first), quotedName(second), why)
                                   : sentence.arg(quotedName(first), quotedName(second), quotedName(third), why)};
}

// A proposal ready to move: checked, its target chosen and its entry built; nothing changed yet.
struct Ready
{
    HistoryEntry entry;
    FileIdentity before;
};

// Counts a move not made yet among the places a group's later moves foresee.
void foresee(NameBuilder::Foreseen &foreseen, PlaceNumbers &numbers, const HistoryEntry &entry)
{
    foreseen.taken.insert(entry.to);
    foreseen.left.remove(entry.to);
    if (entry.from != entry.to) {
        foreseen.left.insert(entry.from);
        numbers.left(entry.from);
    }
}

bool isSameMove(const HistoryEntry &a, const HistoryEntry &b)
{
    return a.from == b.from && a.to == b.to && sameRecord(a, b);
}

// In order; a step runs only after the one before it held:
//  1. The name and the folder are checked to stay within `within`, the source to be there, and the first free name
//     is chosen: on the disk as it is, or as the group's earlier moves will leave it when `foreseen` is given.
//  2. The entry is built and journalled *before* the move: a crash right after the move then still finds the change
//     in the journal, and start-up replay keeps a line only when a file is at its `to`, so a move that never
//     happened leaves no entry. A line that can't be written stops here, before anything changed. Within one drive
//     and mount the source's inode, device and size are the moved file's; elsewhere only the size is known.
//  3. The folder is made and the file moved, both within the held folder (Within). On failure the journal line is
//     withdrawn (the history's forget() drops it by id) while the file is still in its place, and the failure passed
//     on; a file stranded under a temporary name keeps its line, for start-up to put it under the line's name.
//  4. The entry takes the identity read right after the move, journalled again when it differs from the first line;
//     the tag and the comment follow.
Ready prepare(const Proposal &proposal, const QUuid &batch, const Within &within, const NameBuilder::Foreseen *foreseen,
              PlaceNumbers *numbers = nullptr)
{
    const FileUrl &source = proposal.original();
    checkPlace(proposal, within.folder().isEmpty() ? source.parent() : within.folder());
    const auto before = FileIdentity::of(source);
    if (!before)
        throw PellamError::missing(source);
    const FileUrl folder = proposal.destinationFolder.value_or(source.parent());
    const FileUrl wanted = folder.appending(proposal.newName);
    const FileUrl target =
        NameBuilder::uniqueURL(wanted, source, before, foreseen ? *foreseen : NameBuilder::Foreseen(), numbers);

    Ready ready{HistoryEntry{
                    .id = QUuid::createUuid(),
                    .batch = batch,
                    .date = QDateTime::currentDateTimeUtc(),
                    .from = source,
                    .to = target,
                    .summary = proposal.summary,
                    .category = proposal.category,
                    .amount = proposal.amount,
                },
                *before};
    if (within.staysOnDrive(source, folder))
        record(ready.entry, *before);
    else
        ready.entry.size = before->size;
    return ready;
}

// Steps 3 and 4 for a move whose line is written.
Applied moveReady(const Proposal &proposal, Ready ready, const PellamSettings &settings, const FileMover &mover,
                  const Within &within, MoveJournal *journal)
{
    const FileUrl &source = proposal.original();
    Applied applied{std::move(ready.entry), std::nullopt};
    HistoryEntry &entry = applied.entry;
    const FileUrl target = entry.to;
    MoveOutcome outcome;
    const std::optional<FileUrl> made = MadeFolders::outermostMissing(target.parent());
    try {
        const auto [from, to] = reach(within, source, target);
        outcome = mover.move(from, to);
    } catch (...) {
        if (const auto still = FileIdentity::of(source); journal && still && still->sharesInode(ready.before))
            journal->forget({entry});
        throw;
    }
    entry.madeFolder = made;
    recordMoved(journal, entry, outcome.identity);
    if (outcome.keptSource())
        applied.sourceKept = keptSource(outcome.sourceKept,
                                        u"%1 was copied to %2, but the original couldn't be removed (%3), so "
                                        "it is now in both places."_s,
                                        source.fileName(), target.parent().fileName());

    if (const auto tag = proposal.tagName(); settings.tagsFiles && tag && FinderMarks::addTag(*tag, target))
        entry.tag = tag;
    if (settings.notesForSpotlight && proposal.source != Proposal::Source::unchanged && !proposal.summary.isEmpty() &&
        FinderMarks::addComment(proposal.summary, target))
        entry.noted = true;
    return applied;
}

// One proposal of a group at its turn: steps 1 to 4 on the disk as it is now. The line `noted` for it in the group's
// write is kept when it says the same move, else withdrawn and the move journalled on its own.
Applied carryOut(const Proposal &proposal, std::optional<HistoryEntry> noted, const QUuid &batch,
                 const PellamSettings &settings, const FileMover &mover, const Within &within, MoveJournal *journal,
                 PlaceNumbers *numbers = nullptr)
{
    std::optional<Ready> ready;
    try {
        ready = prepare(proposal, batch, within, nullptr, numbers);
    } catch (...) {
        withdraw(journal, {noted});
        throw;
    }
    if (noted && isSameMove(*noted, ready->entry)) {
        ready->entry = *noted;
    } else {
        withdraw(journal, {noted});
        journalMoves(journal, {ready->entry});
    }
    return moveReady(proposal, std::move(*ready), settings, mover, within, journal);
}

// One group of at most changesPerSync proposals; false when it ended early. `numbers` are the run's, on the disk.
bool applyGroup(const QList<Proposal> &proposals, qsizetype offset, const QUuid &batch, const PellamSettings &settings,
                const FileMover &mover, const Within &within, PlaceNumbers &numbers,
                const std::function<bool()> &stopped, const std::function<void(qsizetype, Attempt)> &done)
{
    const auto journal = MoveJournal::current();
    // The group's lines, foreseen and written at once; a proposal that can't be foreseen is told at its turn.
    QList<std::optional<HistoryEntry>> noted(proposals.size());
    std::exception_ptr refused;
    if (journal) {
        NameBuilder::Foreseen foreseen;
        PlaceNumbers foreseenNumbers = numbers;
        QList<HistoryEntry> lines;
        for (qsizetype n = 0; n < proposals.size(); ++n) {
            try {
                noted[n] = prepare(proposals[n], batch, within, &foreseen, &foreseenNumbers).entry;
                foresee(foreseen, foreseenNumbers, *noted[n]);
                lines.append(*noted[n]);
            } catch (...) {
            }
        }
        try {
            journalMoves(journal.get(), lines);
        } catch (const NotRecorded &) {
            refused = std::current_exception();
            noted.fill(std::nullopt);
        }
    }
    for (qsizetype n = 0; n < proposals.size(); ++n) {
        if (offset + n > 0 && stopped && stopped()) {
            withdraw(journal.get(), noted.mid(n));
            return false;
        }
        Attempt attempt;
        bool ends = false;
        try {
            // A proposal that fails anyway is told so first, as apply() tells it.
            if (refused) {
                (void)prepare(proposals[n], batch, within, nullptr);
                std::rethrow_exception(refused);
            }
            attempt.applied = carryOut(proposals[n], std::exchange(noted[n], std::nullopt), batch, settings, mover,
                                       within, journal.get(), &numbers);
            if (attempt.applied->entry.from != attempt.applied->entry.to)
                numbers.left(attempt.applied->entry.from);
        } catch (const NotRecorded &) {
            attempt.failure = std::current_exception();
            ends = true;
        } catch (...) {
            attempt.failure = std::current_exception();
        }
        done(offset + n, std::move(attempt));
        if (ends) {
            withdraw(journal.get(), noted.mid(n + 1));
            return false;
        }
    }
    return true;
}

// Puts one file back, its journal line written already.
FileUrl putBack(const HistoryEntry &entry, const FileMover &mover)
{
    const auto there = FileIdentity::of(entry.to);
    if (!there || !isRecordedFile(entry, entry.to, *there))
        throw PellamError::missing(entry.to);
    const auto [from, backFolder] = [&] {
        try {
            const HeldFolder root = HeldFolder::open(commonFolder(entry.from.parent(), entry.to.parent()));
            HeldPlace moved{root.descend(entry.to.parent()), entry.to.fileName()};
            return std::pair(std::move(moved), root.descend(entry.from.parent(), HeldFolder::Missing::make));
        } catch (const std::system_error &error) {
            throw MoveFailure::ofMove(error.code(), entry.to, entry.from);
        }
    }();
    const FileUrl back = NameBuilder::uniqueURL(entry.from, entry.to);
    MoveOutcome outcome;
    try {
        outcome = mover.move(from, HeldPlace{backFolder, back.fileName()});
    } catch (...) {
        if (!FileIdentity::of(entry.to))
            throw PellamError::missing(entry.to);
        throw;
    }
    // The file is back but its copy could not leave `to`: the entry still truly says where a copy is, so the undo
    // is reported as failed and its line withdrawn; nothing is removed.
    if (outcome.keptSource())
        throw keptSource(outcome.sourceKept,
                         u"%1 is back in %2, but its copy in %3 couldn't be removed (%4), so it is now in both "
                         "places."_s,
                         back.fileName(), back.parent().fileName(), entry.to.parent().fileName());
    if (entry.tag)
        FinderMarks::removeTag(*entry.tag, back);
    if (entry.noted.value_or(false))
        FinderMarks::removeComment(back);
    return back;
}

} // namespace

Applied apply(const Proposal &proposal, const QUuid &batch, const PellamSettings &settings, const FileMover &mover,
              const FileUrl &within)
{
    const auto journal = MoveJournal::current();
    return carryOut(proposal, std::nullopt, batch, settings, mover, Within(within), journal.get());
}

void apply(const QList<Proposal> &proposals, const QUuid &batch, const PellamSettings &settings, const FileMover &mover,
           const FileUrl &within, const std::function<bool()> &stopped,
           const std::function<void(qsizetype, Attempt)> &done, PlaceNumbers *numbers)
{
    const Within held(within);
    PlaceNumbers own;
    PlaceNumbers &run = numbers ? *numbers : own;
    for (qsizetype first = 0; first < proposals.size(); first += changesPerSync) {
        if (!applyGroup(proposals.mid(first, changesPerSync), first, batch, settings, mover, held, run, stopped, done))
            return;
    }
}

FileUrl undo(const HistoryEntry &entry, const FileMover &mover)
{
    const Returned returned = undo(QList<HistoryEntry>{entry}, mover).first();
    if (returned.failure)
        std::rethrow_exception(returned.failure);
    return *returned.place;
}

// The "undone" lines go first: replay counts an undo only when the file has left `to`, so a line whose undo was not
// made yet is harmless, and one whose undo failed is withdrawn.
QList<Returned> undo(const QList<HistoryEntry> &entries, const FileMover &mover)
{
    const auto journal = MoveJournal::current();
    QList<Returned> returned;
    for (qsizetype first = 0; first < entries.size(); first += changesPerSync) {
        const QList<HistoryEntry> group = entries.mid(first, changesPerSync);
        if (journal) {
            QList<QUuid> ids;
            for (const HistoryEntry &entry : group)
                ids.append(entry.id);
            journal->noteUndos(ids);
        }
        QList<QUuid> notMade;
        for (const HistoryEntry &entry : group) {
            try {
                returned.append({putBack(entry, mover), nullptr});
                MadeFolders::removeEmptied(entry);
            } catch (...) {
                returned.append({std::nullopt, std::current_exception()});
                notMade.append(entry.id);
            }
        }
        if (journal && !notMade.isEmpty())
            journal->forgetUndos(notMade);
    }
    return returned;
}

std::optional<FileUrl> whereIsNow(const HistoryEntry &entry, const QList<FileUrl> &watched, SearchBounds bounds)
{
    if (const auto there = FileIdentity::of(entry.to); there && isRecordedFile(entry, entry.to, *there))
        return entry.to;
    if (!entry.fileID || !entry.device || *entry.device < 0 || !entry.size)
        return std::nullopt;
    const FileIdentity recorded{quint64(*entry.device), *entry.fileID, *entry.size, {}};
    QList<FileUrl> folders{entry.to.parent()};
    for (const FileUrl &folder : QList<FileUrl>{entry.from.parent()} + watched) {
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return FileLocator::find(recorded, folders, bounds);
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
    const auto journal = MoveJournal::current();
    const auto support =
        journal ? std::optional(Volume::of(MadeFolders::nearestExisting(journal->url().parent()))) : std::nullopt;
    return preflight(folder, Volume::of(folder), support);
}

std::optional<QString> preflight(const FileUrl &folder, const Volume &volume, const std::optional<Volume> &support)
{
    const QString name = folder.fileName();
    if (volume.readOnly.value_or(false))
        return u"\u201C%1\u201D is on a drive that can only be read, so nothing in it can be moved."_s.arg(name);
    if (!volume.writable)
        return u"Quillory isn\u2019t allowed to change \u201C%1\u201D. Check its permissions in the file "
               "manager (Properties \u203A Permissions)."_s.arg(name);
    if (volume.available && *volume.available < almostFull)
        return u"The drive \u201C%1\u201D is on is almost full. Free up some space, then sort again."_s.arg(name);
    if (!support)
        return std::nullopt;
    if (support->readOnly.value_or(false) || !support->writable)
        return u"Quillory can\u2019t write the record it keeps of every move on its drive, so nothing can be moved "
               "until that drive can be written to again."_s;
    if (support->available && *support->available < almostFull)
        return u"The drive that holds Quillory\u2019s records is almost full. Free up some space, then sort again."_s;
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
