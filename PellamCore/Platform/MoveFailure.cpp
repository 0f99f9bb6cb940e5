// Sentences for failed moves, and the plain words for each reason.
#include "Platform/MoveFailure.h"

#include "Platform/MoveError.h"

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Builds the sentence a failed move shows the user. ofMove() picks the rename or the move wording,
// and inPlainWords() fills in the reason, from the errno table here or from the MoveError
// category's message. The reasons are clauses without a full stop, because the sentence puts them
// after a colon and ends itself. The error code is kept beside the finished sentence.
QString inPlainWords(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return u"Quillory isn't allowed to make changes there"_s;
    case ENOSPC:
    case EDQUOT:
        return u"the drive is full"_s;
    case EROFS:
        return u"the drive can only be read"_s;
    case ENOENT:
        return u"it or its folder is no longer there"_s;
    case EEXIST:
    case ENOTEMPTY:
        return u"another file already has that name"_s;
    case ENAMETOOLONG:
        return u"the name is too long for the drive"_s;
    case EBUSY:
    case ETXTBSY:
        return u"it is in use by another program"_s;
    case EIO:
        return u"the drive reported an error while reading or writing"_s;
    case ENOTDIR:
    case EISDIR:
        return u"a file stands where a folder should be"_s;
    case ELOOP:
        return u"a link on the way points back at itself"_s;
    case EMLINK:
        return u"the folder can't hold more entries"_s;
    case EFBIG:
        return u"the file is too large for that drive"_s;
    case EINVAL:
        return u"the drive doesn't accept that name"_s;
    case ENOMEM:
    case ENOBUFS:
        return u"the computer ran out of memory"_s;
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOTCONN:
    case ECONNRESET:
    case ESTALE:
        return u"the network drive stopped answering"_s;
    default:
        return u"an unexpected error happened (number %1)"_s.arg(error);
    }
}

} // namespace

// The sentence is stored as UTF-8 in a member because what() hands out a pointer into it, good for
// as long as the exception lives.
MoveFailure::MoveFailure(std::error_code reason, const QString &sentence)
    : std::system_error(reason), m_sentence(sentence.toStdString())
{}

MoveFailure MoveFailure::ofMove(std::error_code reason, const FileUrl &from, const FileUrl &to)
{
    const QString sentence =
        from.parent() == to.parent() ? u"%1 couldn't be renamed to %2: %3."_s : u"%1 couldn't be moved to %2: %3."_s;
    // A rename names the new file, a move only the folder it was bound for: "a.pdf" sent to
    // "Bills/b.pdf" gives "Bills".
    const QString where = quotedName(from.parent() == to.parent() ? to.fileName() : to.parent().fileName());
    // One arg() call with three values fills the places in a single pass, so a file name that
    // itself contains "%2" stays as it is.
    return {reason, sentence.arg(quotedName(from.fileName()), where, inPlainWords(reason))};
}

QString inPlainWords(const std::error_code &reason)
{
    // Only numbers of these two categories are looked up as errno values; the same number in
    // another category can mean something else.
    if (reason.category() == std::generic_category() || reason.category() == std::system_category())
        return inPlainWords(reason.value());
    if (reason.category() == moveErrorCategory())
        return QString::fromStdString(reason.message());
    return u"an unexpected error happened"_s;
}

QString quotedName(const QString &name)
{
    return u'\u201C' + name + u'\u201D';
}

} // namespace pellam
