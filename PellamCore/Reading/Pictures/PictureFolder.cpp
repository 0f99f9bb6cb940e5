// The private folder the pictures for the reader tool pass through.
#include "Reading/Pictures/PictureFolder.h"

#include "Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellam {

namespace {

QString base()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo(runtime).isDir())
        return runtime;
    return QDir::tempPath();
}

} // namespace

PictureFolder::PictureFolder()
{
    QByteArray pattern = QFile::encodeName(base() + QStringLiteral("/quillory-reader-XXXXXX"));
    if (mkdtemp(pattern.data()))
        m_path = QFile::decodeName(pattern);
    else
        qCWarning(logReading) << "reader tool: no picture folder in" << base() << ":" << strerror(errno);
}

PictureFolder::~PictureFolder()
{
    if (m_path.isEmpty())
        return;
    // Only our own pictures can be in it; a reading still under way loses its picture, and its answer is dropped.
    QDir folder(m_path);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        remove(folder.filePath(name));
    ::rmdir(QFile::encodeName(m_path).constData());
}

std::optional<QString> PictureFolder::write(qint64 number, const QImage &picture) const
{
    if (m_path.isEmpty())
        return std::nullopt;
    const QString path = m_path + u'/' + QString::number(number) + QStringLiteral(".png");
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(logReading) << "reader tool: picture" << path << "not made:" << strerror(errno);
        return std::nullopt;
    }
    QFile file;
    bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (written) {
        QImageWriter writer(&file, "png");
        written = writer.write(picture);
        if (!written)
            qCWarning(logReading) << "reader tool: picture" << path << "not written:" << writer.errorString();
        written = file.flush() && written;
        file.close();
    } else {
        ::close(fd);
    }
    if (!written) {
        remove(path);
        return std::nullopt;
    }
    return path;
}

void PictureFolder::remove(const QString &picture)
{
    ::unlink(QFile::encodeName(picture).constData());
}

} // namespace pellam
