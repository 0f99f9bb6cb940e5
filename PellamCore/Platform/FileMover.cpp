// Moves without replacing: renameat2 with RENAME_NOREPLACE, link + unlink, and verified copies across drives.
#include "Platform/FileMover.h"

#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/MoveError.h"
#include "Platform/MoveFailure.h"
#include "Platform/SystemErrors.h"
#include "Platform/VerifiedCopy.h"

#include <QUuid>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

MoveFailure moveError(int error, const FileUrl &from, const FileUrl &to)
{
    return MoveFailure::ofMove(std::error_code(error, std::generic_category()), from, to);
}

// For the clean-ups after a failed step, whose own failure can only be told.
void logLeftBehind(const FileUrl &file, const char *why)
{
    const int error = errno;
    qCWarning(logPlatform) << file.path() << "left behind" << why << qt_error_string(error);
}

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

HeldPlace freshSibling(const HeldFolder &folder, const char *prefix)
{
    return {folder, QString::fromLatin1(prefix) + uuidText(QUuid::createUuid())};
}

// The parents of both ends, held for one move; a failure to open either is the move's failure.
std::pair<HeldPlace, HeldPlace> held(const FileUrl &source, const FileUrl &destination)
{
    try {
        HeldPlace from{HeldFolder::open(source.parent()), source.fileName()};
        return {std::move(from), HeldPlace{HeldFolder::open(destination.parent()), destination.fileName()}};
    } catch (const std::system_error &error) {
        throw MoveFailure::ofMove(error.code(), source, destination);
    }
}

// The drive a path is on: its file system and, where the kernel tells it, its mount. A bind mount shares the device
// number of what it shows, yet a rename from one mount to another fails with EXDEV as between drives.
struct Drive
{
    quint64 device = 0;
    std::optional<quint64> mount;
};

std::optional<Drive> driveOf(const FileUrl &url)
{
    struct statx status = {};
    if (::statx(AT_FDCWD, url.nativePath().constData(), 0, STATX_INO | STATX_MNT_ID, &status) != 0) {
        if (const int error = errno; !meansAbsent(error))
            qCWarning(logPlatform) << "Drive of" << url.path() << "not read:" << qt_error_string(error);
        return std::nullopt;
    }
    Drive drive{quint64(makedev(status.stx_dev_major, status.stx_dev_minor)), std::nullopt};
    if (status.stx_mask & STATX_MNT_ID)
        drive.mount = status.stx_mnt_id;
    return drive;
}

// Makes a folder's entries durable; 0 or the errno. A file system that can't sync folders has nothing to flush.
int syncFolder(const HeldFolder &folder)
{
    // A descriptor held with O_PATH can't be synced: the folder is opened again through it.
    const FileDescriptor fd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = (!fd || ::fsync(fd.get()) != 0) ? errno : 0;
    return error == EINVAL || error == EROFS ? 0 : error;
}

std::optional<FileIdentity> identityAt(const HeldPlace &place)
{
    return place.folder.identityOf(place.name);
}

// The identity at the new place, or the one read before the move if the new place no longer shows that file.
FileIdentity settledIdentity(const HeldPlace &at, const FileIdentity &before)
{
    const auto now = identityAt(at);
    return now && now->sharesInode(before) ? *now : before;
}

// Whether `name` holds a file other than `moving`. On a file system that ignores letter case, a name differing only
// in case leads to the moving file itself.
bool isTakenByAnother(const HeldPlace &name, const FileIdentity &moving)
{
    const auto there = identityAt(name);
    return there && !there->sharesInode(moving);
}

// A folder moved away or replaced since it was opened: the file would land elsewhere than its record says.
void checkStillAt(const HeldPlace &source, const HeldPlace &destination)
{
    if (!source.folder.isStillAt() || !destination.folder.isStillAt()) {
        qCWarning(logPlatform) << "Move of" << source.url().path() << "not made: a folder was replaced";
        throw MoveFailure::ofMove(MoveError::folderReplaced, source.url(), destination.url());
    }
}

} // namespace

MoveOutcome FileMover::move(const FileUrl &source, const FileUrl &destination) const
{
    const auto [from, to] = held(source, destination);
    return move(from, to);
}

MoveOutcome FileMover::move(const HeldPlace &source, const HeldPlace &destination) const
{
    const FileUrl sourceUrl = source.url();
    const FileUrl destinationUrl = destination.url();
    struct stat status = {};
    if (::fstatat(source.folder.fd(), source.nativeName().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throw moveError(errno, sourceUrl, destinationUrl);
    const FileIdentity before = FileIdentity::fromStat(status);
    const bool isFolder = S_ISDIR(status.st_mode);
    if (sourceUrl == destinationUrl)
        return {before, {}};
    checkStillAt(source, destination);
    const int error = place(source, destination, isFolder);
    if (error == EEXIST && isCaseOnlyChange(sourceUrl, destinationUrl) && !isTakenByAnother(destination, before))
        return renameThroughTemporary(source, destination, before, isFolder);
    if (error == EXDEV)
        return copyThenRemove(source, destination);
    if (error != 0)
        throw moveError(error, sourceUrl, destinationUrl);
    return {settledIdentity(destination, before), {}};
}

// Puts `from` at `to` without replacing anything there; 0 or the errno.
int FileMover::place(const HeldPlace &from, const HeldPlace &to, bool isFolder) const
{
    const QByteArray source = from.nativeName();
    const QByteArray target = to.nativeName();
    const int sourceFolder = from.folder.fd();
    const int targetFolder = to.folder.fd();
    if (m_calls.rename(sourceFolder, source.constData(), targetFolder, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int refused = errno;
    if ((refused != EINVAL && refused != ENOSYS) || isFolder)
        return refused;
    if (m_calls.link(sourceFolder, source.constData(), targetFolder, target.constData()) != 0)
        return errno;
    if (m_calls.unlink(sourceFolder, source.constData()) == 0)
        return 0;
    const int kept = errno;
    // The file has two names now: take the new one back, but only while the old one still names the same file.
    const auto old = identityAt(from);
    const auto now = identityAt(to);
    if (old && now && old->sharesInode(*now) && m_calls.unlink(targetFolder, target.constData()) != 0)
        logLeftBehind(to.url(), "as a second name of the file:");
    return kept;
}

// A change of letter case is tried as a plain rename first: a case-sensitive file system takes it at once, with no
// moment under another name. Only a file system that ignores case, and so finds the new name taken by the file
// itself, goes through a temporary name. The file ends at the new name or, when the second step fails, back at the
// old one; only if that too fails does it stay under the temporary name, which the error then names.
MoveOutcome FileMover::renameThroughTemporary(const HeldPlace &source, const HeldPlace &destination,
                                              const FileIdentity &before, bool isFolder) const
{
    const HeldPlace temporary = freshSibling(source.folder, renamingPrefix);
    if (const int error = place(source, temporary, isFolder))
        throw moveError(error, source.url(), destination.url());
    if (const int error = place(temporary, destination, isFolder)) {
        if (place(temporary, source, isFolder) != 0) {
            const MoveFailure failure = moveError(error, source.url(), destination.url());
            throw MoveFailure(failure.code(),
                              QString::fromUtf8(failure.what()) +
                                  u" It is now under the hidden name %1 in %2."_s.arg(
                                      quotedName(temporary.name), quotedName(temporary.folder.url().fileName())));
        }
        throw moveError(error, source.url(), destination.url());
    }
    return {settledIdentity(destination, before), {}};
}

// Across drives, in order; a step runs only after the one before it held:
//  1. copyVerified(): the source to a hidden temporary in the destination's folder, flushed and read back.
//     Failure: no temporary left, the source untouched.
//  2. place(): the temporary at the destination name, never replacing. Failure: temporary removed, source untouched.
//  3. finishCopy(): the destination folder flushed, so that the new name outlives a crash before the original goes;
//     the source checked to be the very file copied, unchanged; then the source unlinked and its folder flushed.
//     From here on the copy is in place: a failure keeps the source too and says so in MoveOutcome::sourceKept.
MoveOutcome FileMover::copyThenRemove(const FileUrl &source, const FileUrl &destination) const
{
    const auto [from, to] = held(source, destination);
    return copyThenRemove(from, to);
}

MoveOutcome FileMover::copyThenRemove(const HeldPlace &source, const HeldPlace &destination) const
{
    checkStillAt(source, destination);
    const HeldPlace temporary = freshSibling(destination.folder, copyingPrefix);
    CopiedFile copied;
    try {
        copied = copyVerified(source, temporary, m_calls);
    } catch (const std::system_error &error) {
        throw MoveFailure::ofMove(error.code(), source.url(), destination.url());
    }
    if (const int error = place(temporary, destination, false)) {
        if (m_calls.unlink(temporary.folder.fd(), temporary.nativeName().constData()) != 0)
            logLeftBehind(temporary.url(), "as a copy not put in place:");
        throw moveError(error, source.url(), destination.url());
    }
    return finishCopy(source, destination, copied.original, copied.copy);
}

MoveOutcome FileMover::finishCopy(const HeldPlace &source, const HeldPlace &destination, const FileIdentity &copied,
                                  const FileIdentity &copy) const
{
    if (const int error = syncFolder(destination.folder))
        return {copy, std::error_code(error, std::generic_category())};
    if (identityAt(source) != copied) {
        // The original changed after it was copied, so the copy is out of date: take the copy back.
        const auto there = identityAt(destination);
        if (there && copy.isSameFile(*there) &&
            m_calls.unlink(destination.folder.fd(), destination.nativeName().constData()) == 0)
            throw MoveFailure::ofMove(MoveError::copyDiffers, source.url(), destination.url());
        return {copy, MoveError::copyDiffers};
    }
    if (m_calls.unlink(source.folder.fd(), source.nativeName().constData()) != 0)
        return {copy, std::error_code(errno, std::generic_category())};
    // The move is whole either way: only a crash in the next moments could bring the original's name back.
    if (const int error = syncFolder(source.folder))
        qCWarning(logPlatform) << "Folder" << source.folder.url().path()
                               << "not flushed after a move:" << qt_error_string(error);
    return {copy, {}};
}

bool FileMover::isCaseOnlyChange(const FileUrl &source, const FileUrl &destination)
{
    if (source.parent() != destination.parent())
        return false;
    const QString from = source.fileName();
    const QString to = destination.fileName();
    return canonicallyEqual(from.toLower(), to.toLower()) && !canonicallyEqual(from, to);
}

bool FileMover::onSameDrive(const FileUrl &first, const FileUrl &second)
{
    const auto a = driveOf(first);
    const auto b = driveOf(second);
    return !a || !b || (a->device == b->device && (!a->mount || !b->mount || a->mount == b->mount));
}

std::optional<FileMover::Temporary> FileMover::temporaryOf(const QString &fileName)
{
    for (const auto &[prefix, kind] :
         {std::pair(renamingPrefix, Temporary::renaming), std::pair(copyingPrefix, Temporary::copying)}) {
        const QString start = QString::fromLatin1(prefix);
        if (!fileName.startsWith(start))
            continue;
        const QString rest = fileName.mid(start.size());
        const QUuid uuid = QUuid::fromString(rest);
        return !uuid.isNull() && uuidText(uuid) == rest ? std::optional(kind) : std::nullopt;
    }
    return std::nullopt;
}

bool FileMover::isFree(const FileUrl &candidate, const std::optional<FileUrl> &moving)
{
    struct stat there = {};
    if (candidate.isEmpty())
        return false;
    if (::lstat(candidate.nativePath().constData(), &there) != 0) {
        const int error = errno;
        // Taken, as far as anyone can tell: a name that can't be looked at is never written to.
        if (!meansAbsent(error))
            qCWarning(logPlatform) << "Name" << candidate.path() << "not looked at:" << qt_error_string(error);
        return error == ENOENT;
    }
    const auto movingFile = moving ? FileIdentity::of(*moving) : std::nullopt;
    return movingFile && movingFile->sharesInode(FileIdentity::fromStat(there));
}

} // namespace pellam
