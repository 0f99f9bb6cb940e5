// The private folder the pictures for the reader tool pass through.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace pellam {

// Made with mkdtemp (mode 0700) under $XDG_RUNTIME_DIR, else the temporary folder, so no other user can see, swap
// or plant a picture; removed with the object. Any thread may write and remove pictures, one name at a time.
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
    // gives its path, or nothing when it could not be written whole (nothing is left behind then).
    [[nodiscard]] std::optional<QString> write(qint64 number, const QImage &picture) const;
    // Removes one picture; a failure is ignored.
    static void remove(const QString &picture);

private:
    QString m_path;
};

} // namespace pellam
