// Extended attributes through the *xattr calls, growing the buffer while an attribute changes under us.
#include "Platform/ExtendedAttributes.h"

#include "Foundation/Logging.h"
#include "Platform/SystemErrors.h"

#include <sys/xattr.h>

#include <cerrno>

namespace pellam::xattr {
namespace {

// No such attribute, or a file system that keeps none: answers, not failures.
bool meansNone(int error)
{
    return error == ENODATA || error == ENOTSUP || meansAbsent(error);
}

// Returns the value's length, or -1 with errno set. A size of 0 writes nothing and only asks how
// long the value is.
ssize_t getValue(const QByteArray &path, const char *name, void *value, size_t size, Links links)
{
    return links == Links::follow ? ::getxattr(path.constData(), name, value, size)
                                  : ::lgetxattr(path.constData(), name, value, size);
}

ssize_t listNames(const QByteArray &path, char *names, size_t size, Links links)
{
    return links == Links::follow ? ::listxattr(path.constData(), names, size)
                                  : ::llistxattr(path.constData(), names, size);
}

// Takes the error as an argument so that callers capture errno right after the failed call, before
// anything else can change it.
void logUnread(const char *step, const FileUrl &file, int error)
{
    if (!meansNone(error))
        qCWarning(logPlatform) << step << "of" << file.path() << "not read:" << qt_error_string(error);
}

} // namespace

std::optional<QByteArray> get(const FileUrl &file, const char *name, Links links)
{
    const QByteArray path = file.nativePath();
    // Starting at ERANGE lets the first round run; afterwards it means the value outgrew the
    // buffer.
    int error = ERANGE;
    // Measures, then reads. If 10 bytes are measured and another writer makes it 20 before the
    // read, the read fails with ERANGE and the next round measures 20. Four such rounds end in
    // failure, so a busy writer can't hold the caller forever.
    for (int attempt = 0; attempt < 4 && error == ERANGE; ++attempt) {
        const ssize_t size = getValue(path, name, nullptr, 0, links);
        if (size < 0) {
            error = errno;
            break;
        }
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = getValue(path, name, value.data(), size_t(value.size()), links);
        if (read >= 0) {
            // The value may have shrunk since it was measured: with 20 bytes measured and 12 read,
            // the uninitialized tail is cut off.
            value.truncate(read);
            return value;
        }
        error = errno;
    }
    logUnread(name, file, error);
    return std::nullopt;
}

bool set(const FileUrl &file, const char *name, const QByteArray &value, Links links)
{
    const QByteArray path = file.nativePath();
    const auto size = size_t(value.size());
    // Flags of 0 create the attribute or replace an existing one.
    return (links == Links::follow ? ::setxattr(path.constData(), name, value.constData(), size, 0)
                                   : ::lsetxattr(path.constData(), name, value.constData(), size, 0)) == 0;
}

bool remove(const FileUrl &file, const char *name, Links links)
{
    const QByteArray path = file.nativePath();
    // errno is looked at only after a failed call, since || stops at a success.
    return (links == Links::follow ? ::removexattr(path.constData(), name) : ::lremovexattr(path.constData(), name)) ==
               0 ||
           errno == ENODATA;
}

QStringList userNames(const FileUrl &file, Links links)
{
    const QByteArray path = file.nativePath();
    const ssize_t size = listNames(path, nullptr, 0, links);
    // A length of 0 means no names, which isn't a failure and isn't logged.
    if (size <= 0) {
        if (size < 0)
            logUnread("Attribute names", file, errno);
        return {};
    }
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t read = listNames(path, names.data(), size_t(names.size()), links);
    if (read < 0)
        logUnread("Attribute names", file, errno);
    QStringList found;
    // Each name ends in a NUL, so "user.a", NUL, "user.b", NUL splits into two names and an empty
    // piece, which the prefix test drops. After a failed read the length is taken as 0, keeping
    // uninitialized bytes out.
    for (const QByteArray &name : names.left(read > 0 ? read : 0).split('\0')) {
        if (name.startsWith("user."))
            found.append(QString::fromUtf8(name));
    }
    return found;
}

} // namespace pellam::xattr
