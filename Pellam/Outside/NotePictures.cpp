// Writing and removing notification pictures.
#include "Outside/NotePictures.h"

#include "Look/AppLogging.h"
#include "Platform/RuntimeFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pellam {
namespace {

// Stores notification pictures as PNG files in one private folder and cleans them up. folder()
// makes the folder on first need and keeps its path in m_folder; the caller passes that path to
// the static write(), which uses no member and so can run on another thread. remove() deletes a
// single picture, and the destructor takes the whole folder.
bool writeAll(int descriptor, const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(descriptor, data.constData() + written, size_t(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

} // namespace

QString NotePictures::standardParent()
{
    return RuntimeFolder::path();
}

NotePictures::~NotePictures()
{
    // An empty path would make QDir mean the working directory, and its contents would be deleted.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

QString NotePictures::folder()
{
    if (!m_folder.isEmpty())
        return m_folder;
    QByteArray pattern = QFile::encodeName(QDir(m_parent).filePath(QStringLiteral("quillory-notes-XXXXXX")));
    // mkdtemp overwrites the six X's in the pattern's own buffer, so `pattern` holds the real path
    // afterwards. On failure m_folder stays empty and the next call tries again.
    if (!::mkdtemp(pattern.data())) {
        qCWarning(logOutside) << "No folder for notification pictures in" << m_parent << ":" << std::strerror(errno);
        return {};
    }
    m_folder = QFile::decodeName(pattern);
    return m_folder;
}

std::optional<QString> NotePictures::write(const QString &folder, const QImage &image)
{
    if (folder.isEmpty() || image.isNull())
        return std::nullopt;
    // Encoded in memory first, so a picture that can't be encoded leaves no file behind.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(
        QStringLiteral("quillory-note-%1.png").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        qCWarning(logOutside) << "Notification picture not written:" << path << std::strerror(errno);
        return std::nullopt;
    }
    const bool written = writeAll(descriptor, png);
    // Closed even after a failed write, so the descriptor doesn't leak; a failed close also counts
    // as a failed picture, since some write errors show up only there.
    const bool closed = ::close(descriptor) == 0;
    if (written && closed)
        return path;
    qCWarning(logOutside) << "Notification picture not written:" << path << std::strerror(errno);
    ::unlink(QFile::encodeName(path).constData());
    return std::nullopt;
}

void NotePictures::remove(const QString &picture) const
{
    if (!m_folder.isEmpty() && QFileInfo(picture).absolutePath() == m_folder)
        QFile::remove(picture);
}

} // namespace pellam
