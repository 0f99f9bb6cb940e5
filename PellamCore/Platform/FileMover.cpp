// Moves without replacing: renameat2 with RENAME_NOREPLACE, link + unlink, and verified copies across drives.
#include "Platform/FileMover.h"

#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/MoveError.h"
#include "Platform/SystemErrors.h"
#include "Platform/VerifiedCopy.h"

#include <QUuid>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

std::string quoted(const FileUrl &url)
{
    return "\u201C" + url.path().toStdString() + "\u201D";
}

std::system_error moveError(std::error_code code, const FileUrl &from, const FileUrl &to)
{
    return std::system_error(code, "can't move " + quoted(from) + " to " + quoted(to));
}

std::system_error moveError(int error, const FileUrl &from, const FileUrl &to)
{
    return moveError(std::error_code(error, std::generic_category()), from, to);
}

// For the clean-ups after a failed step, whose own failure can only be told.
void logLeftBehind(const FileUrl &file, const char *why)
{
    const int error = errno;
    qCWarning(logPlatform) << file.path() << "left behind" << why << qt_error_string(error);
}

FileUrl freshSibling(const FileUrl &folder, const QString &prefix)
{
    return folder.appending(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// Makes a folder's entries durable; 0 or the errno. A file system that can't sync folders has nothing to flush.
int syncFolder(const FileUrl &folder)
{
    const FileDescriptor fd(::open(folder.nativePath().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = (!fd || ::fsync(fd.get()) != 0) ? errno : 0;
    return error == EINVAL || error == EROFS ? 0 : error;
}

// The identity at the new place, or the one read before the move if the new place no longer shows that file.
FileIdentity settledIdentity(const FileUrl &at, const FileIdentity &before)
{
    const auto now = FileIdentity::of(at);
    return now && now->sharesInode(before) ? *now : before;
}

// Whether `name` holds a file other than `moving`. On a file system that ignores letter case, a name differing only
// in case leads to the moving file itself.
bool isTakenByAnother(const FileUrl &name, const FileIdentity &moving)
{
    const auto there = FileIdentity::of(name);
    return there && !there->sharesInode(moving);
}

} // namespace

MoveOutcome FileMover::move(const FileUrl &source, const FileUrl &destination) const
{
    struct stat status = {};
    if (::lstat(source.nativePath().constData(), &status) != 0)
        throw moveError(errno, source, destination);
    const FileIdentity before = FileIdentity::fromStat(status);
    const bool isFolder = S_ISDIR(status.st_mode);
    if (source == destination)
        return {before, {}};
    const int error = place(source, destination, isFolder);
    if (error == EEXIST && isCaseOnlyChange(source, destination) && !isTakenByAnother(destination, before))
        return renameThroughTemporary(source, destination, before, isFolder);
    if (error == EXDEV)
        return copyThenRemove(source, destination);
    if (error != 0)
        throw moveError(error, source, destination);
    return {settledIdentity(destination, before), {}};
}

// Puts `from` at `to` without replacing anything there; 0 or the errno.
int FileMover::place(const FileUrl &from, const FileUrl &to, bool isFolder) const
{
    const QByteArray source = from.nativePath();
    const QByteArray target = to.nativePath();
    if (m_calls.rename(source.constData(), target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int refused = errno;
    if ((refused != EINVAL && refused != ENOSYS) || isFolder)
        return refused;
    if (m_calls.link(source.constData(), target.constData()) != 0)
        return errno;
    if (m_calls.unlink(source.constData()) == 0)
        return 0;
    const int kept = errno;
    // The file has two names now: take the new one back, but only while the old one still names the same file.
    const auto old = FileIdentity::of(from);
    const auto now = FileIdentity::of(to);
    if (old && now && old->sharesInode(*now) && m_calls.unlink(target.constData()) != 0)
        logLeftBehind(to, "as a second name of the file:");
    return kept;
}

// A change of letter case is tried as a plain rename first: a case-sensitive file system takes it at once, with no
// moment under another name. Only a file system that ignores case, and so finds the new name taken by the file
// itself, goes through a temporary name. The file ends at the new name or, when the second step fails, back at the
// old one; only if that too fails does it stay under the temporary name, which the error then names.
MoveOutcome FileMover::renameThroughTemporary(const FileUrl &source, const FileUrl &destination,
                                              const FileIdentity &before, bool isFolder) const
{
    const FileUrl temporary = freshSibling(source.parent(), u".pellam-"_s);
    if (const int error = place(source, temporary, isFolder))
        throw moveError(error, source, destination);
    if (const int error = place(temporary, destination, isFolder)) {
        if (place(temporary, source, isFolder) != 0)
            throw std::system_error(std::error_code(error, std::generic_category()),
                                    "can't rename " + quoted(source) + "; the file is now at " + quoted(temporary));
        throw moveError(error, source, destination);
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
    const FileUrl temporary = freshSibling(destination.parent(), u".quillory-copy-"_s);
    const CopiedFile copied = copyVerified(source, temporary, m_calls);
    if (const int error = place(temporary, destination, false)) {
        if (m_calls.unlink(temporary.nativePath().constData()) != 0)
            logLeftBehind(temporary, "as a copy not put in place:");
        throw moveError(error, source, destination);
    }
    return finishCopy(source, destination, copied.original, copied.copy);
}

MoveOutcome FileMover::finishCopy(const FileUrl &source, const FileUrl &destination, const FileIdentity &copied,
                                  const FileIdentity &copy) const
{
    if (const int error = syncFolder(destination.parent()))
        return {copy, std::error_code(error, std::generic_category())};
    if (FileIdentity::of(source) != copied) {
        // The original changed after it was copied, so the copy is out of date: take the copy back.
        if (copy.isAt(destination) && m_calls.unlink(destination.nativePath().constData()) == 0)
            throw moveError(MoveError::copyDiffers, source, destination);
        return {copy, MoveError::copyDiffers};
    }
    if (m_calls.unlink(source.nativePath().constData()) != 0)
        return {copy, std::error_code(errno, std::generic_category())};
    // The move is whole either way: only a crash in the next moments could bring the original's name back.
    if (const int error = syncFolder(source.parent()))
        qCWarning(logPlatform) << "Folder" << source.parent().path()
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
    const auto a = FileIdentity::of(first, Links::follow);
    const auto b = FileIdentity::of(second, Links::follow);
    return !a || !b || a->device == b->device;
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
