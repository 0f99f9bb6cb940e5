// The private folder the pictures for the reader tool pass through.
#pragma once

#include "Platform/FileDescriptor.h"

#include <QImage>
#include <QString>

#include <mutex>
#include <optional>

namespace pellam {

// Made with mkdtemp (mode 0700) under $XDG_RUNTIME_DIR, else the temporary folder, so no other user can see, swap
// or plant a picture. Pictures are made and removed through the folder's own descriptor, so nothing reaches another
// folder put in its place. Removed by clear() or with the object. Any thread may call, for different pictures.
class PictureFolder
{
public:
    // An unusable folder (one log line says why) makes every write fail.
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    QString path() const { return m_path; }

    // Writes `picture` as the PNG file "<number>.png", a new file that must not exist yet (never through a link);
    // gives its path, or nothing when it could not be written whole (nothing is left behind then) or the folder
    // was cleared.
    [[nodiscard]] std::optional<QString> write(qint64 number, const QImage &picture) const;
    // Removes the picture of `number`; a failure is ignored.
    void remove(qint64 number) const;
    // Removes every picture and the folder; later writes fail.
    void clear();

private:
    static QByteArray nameOf(qint64 number);

    QString m_path;
    mutable std::mutex m_lock; // guards m_folder
    FileDescriptor m_folder;
};

} // namespace pellam
