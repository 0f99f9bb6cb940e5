// The private folder the pictures for the reader tool pass through.
#include "Reading/Pictures/PictureFolder.h"

#include "Foundation/Logging.h"
#include "Platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellam {

// Makes a folder of its own and passes pictures through it as numbered PNG files, which write()
// makes and remove() deletes. The constructor keeps a descriptor of the folder, and files are made
// and unlinked relative to it. Holding that descriptor is also the sign that the folder is usable:
// without it write(), remove() and clear() do nothing.
PictureFolder::PictureFolder()
{
    QByteArray pattern = QFile::encodeName(RuntimeFolder::path() + QStringLiteral("/quillory-reader-XXXXXX"));
    if (!mkdtemp(pattern.data())) {
        qCWarning(logReading) << "reader tool: no picture folder in" << RuntimeFolder::path() << ":" << strerror(errno);
        return;
    }
    m_path = QFile::decodeName(pattern);
    m_folder.reset(::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!m_folder)
        qCWarning(logReading) << "reader tool: picture folder" << m_path << "not opened:" << strerror(errno);
}

PictureFolder::~PictureFolder()
{
    clear();
}

std::optional<QString> PictureFolder::write(qint64 number, const QImage &picture) const
{
    const QString path = m_path + u'/' + QFile::decodeName(nameOf(number));
    int fd = -1;
    {
        // Held only while the file is made, so that encoding a large picture doesn't block other
        // threads. The file's own descriptor stays valid even if clear() drops the folder's
        // meanwhile.
        std::lock_guard lock(m_lock);
        if (!m_folder)
            return std::nullopt;
        fd = ::openat(m_folder.get(), nameOf(number).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    }
    if (fd < 0) {
        qCWarning(logReading) << "reader tool: picture" << path << "not made:" << strerror(errno);
        return std::nullopt;
    }
    QFile file;
    // Once open() succeeds the QFile owns the descriptor and closes it; when it fails the
    // descriptor is still ours, hence the ::close() below.
    bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (written) {
        QImageWriter writer(&file, "png");
        written = writer.write(picture);
        if (!written)
            qCWarning(logReading) << "reader tool: picture" << path << "not written:" << writer.errorString();
        // flush() stands first so that it runs even after a failed write. Buffered bytes that
        // can't be stored, as on a full disk, count as a failure here.
        written = file.flush() && written;
        file.close();
    } else {
        ::close(fd);
    }
    if (!written) {
        remove(number);
        return std::nullopt;
    }
    return path;
}

void PictureFolder::remove(qint64 number) const
{
    std::lock_guard lock(m_lock);
    if (m_folder)
        ::unlinkat(m_folder.get(), nameOf(number).constData(), 0);
}

void PictureFolder::clear()
{
    std::lock_guard lock(m_lock);
    if (!m_folder)
        return;
    // Only our own pictures can be in it; a reading still under way loses its picture, and its answer is dropped.
    for (const QString &name : QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System))
        ::unlinkat(m_folder.get(), QFile::encodeName(name).constData(), 0);
    // Dropped under the lock, so that a second clear(), such as the destructor's, returns early.
    m_folder.reset();
    ::rmdir(QFile::encodeName(m_path).constData());
}

QByteArray PictureFolder::nameOf(qint64 number)
{
    return QByteArray::number(number) + ".png";
}

} // namespace pellam
