// Extended attributes through the l*xattr calls, growing the buffer while an attribute changes under us.
#include "Platform/ExtendedAttributes.h"

#include <QFile>

#include <sys/xattr.h>

#include <cerrno>

namespace pellam::xattr {

std::optional<QByteArray> get(const QString &path, const char *name)
{
    const QByteArray file = QFile::encodeName(path);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = lgetxattr(file.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = lgetxattr(file.constData(), name, value.data(), value.size());
        if (read >= 0) {
            value.truncate(read);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

bool set(const QString &path, const char *name, const QByteArray &value)
{
    return lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0;
}

bool remove(const QString &path, const char *name)
{
    return lremovexattr(QFile::encodeName(path).constData(), name) == 0 || errno == ENODATA;
}

QStringList userNames(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const ssize_t size = llistxattr(file.constData(), nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t read = llistxattr(file.constData(), names.data(), names.size());
    QStringList found;
    for (const QByteArray &name : names.left(read > 0 ? read : 0).split('\0')) {
        if (name.startsWith("user."))
            found.append(QString::fromUtf8(name));
    }
    return found;
}

} // namespace pellam::xattr
