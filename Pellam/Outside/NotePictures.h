// The folder that holds the pictures of notifications still on screen.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace pellam {

// A private folder (mode 0700, made with mkdtemp in `parent`) that only this process writes; each picture in it is
// a PNG of its own, mode 0600, made with O_EXCL|O_NOFOLLOW so that nothing already there is followed or reused. A
// picture may show a private paper: it is removed as soon as its notification closes, and the folder with whatever
// is left in it when the object goes (at quit). The folder is made at the first picture. Main thread, except
// `write`, which any thread may call once the folder exists. Nothing throws: a failure gives no picture and one log
// line.
class NotePictures
{
public:
    // $XDG_RUNTIME_DIR, else the temporary folder.
    static QString standardParent();

    explicit NotePictures(QString parent = standardParent()) : m_parent(std::move(parent)) {}
    ~NotePictures();
    NotePictures(const NotePictures &) = delete;
    NotePictures &operator=(const NotePictures &) = delete;

    // The folder, made now when it doesn't exist yet; empty when it can't be made.
    QString folder();
    // "quillory-note-" + a new UUID + ".png" in `folder`, holding `image` as PNG; nothing for a null image or when
    // encoding or writing fails.
    static std::optional<QString> write(const QString &folder, const QImage &image);
    // Removes one picture of this folder; other paths are left alone.
    void remove(const QString &picture) const;

private:
    QString m_parent;
    QString m_folder;
};

} // namespace pellam
