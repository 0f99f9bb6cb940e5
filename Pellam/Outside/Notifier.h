// The desktop notification after files were sorted by themselves or renamed in place.
#pragma once

#include "Outside/NotePictures.h"

#include "Model/Notices.h"

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

namespace pellam {

// Posts through org.freedesktop.Notifications on its bus. Owns the pictures of its notifications (NotePictures) and
// removes each when the server reports its notification closed, the rest when it goes. Tells of clicks on its notes
// while they are on screen. Main thread; calls may
// interleave, each with its own picture. Every failure is silent towards the caller: no picture, the note goes out
// without one; a server that refuses or isn't there, no note (one log line).
class Notifier : public QObject, public Notices
{
    Q_OBJECT

public:
    // The picture of a file inside a box of pixels; a null image when there is none. Run on the parser pool.
    using Thumbnail = std::function<QImage(const FileUrl &, QSize)>;

    struct Note
    {
        QString title;
        QString body;

        friend bool operator==(const Note &, const Note &) = default;
    };

    explicit Notifier(QDBusConnection bus, Thumbnail thumbnail, QString picturesParent = NotePictures::standardParent(),
                      QObject *parent = nullptr);
    // The session bus's, with the standard thumbnails; made on first use and owned by the application object, so its
    // pictures go at quit.
    static Notifier &shared();

    // "Sorted 1 file" or "Sorted N files", and the first entry's old and new names; nothing for no entries.
    static std::optional<Note> note(const QList<HistoryEntry> &entries);

    // Posts the note of `entries` (in the order sorted) with the picture of the first entry's `to` file.
    QCoro::Task<> tidied(QList<HistoryEntry> entries) override;
    // Posts `note` without a picture: true when a server took it.
    QCoro::Task<bool> post(Note note);

signals:
    // The server took a note: its id and the picture it shows (empty for none).
    void posted(uint id, const QString &picture);
    // A note's picture was removed after its notification closed.
    void pictureRemoved(const QString &picture);
    // The user clicked one of this notifier's notes on screen (its body or any of its actions).
    void clicked();

private slots:
    void closed(uint id, uint reason);
    void invoked(uint id, const QString &action);

private:
    QDBusConnection m_bus;
    Thumbnail m_thumbnail;
    NotePictures m_pictures;
    // The notes on screen by id, with their pictures (empty for none): clicks on other programs' notes are not ours.
    QHash<uint, QString> m_shown;
};

} // namespace pellam
