// Posting the sorted-files note with its picture.
#include "Outside/Notifier.h"

#include "Look/AppLogging.h"
#include "Outside/NoteThumbnail.h"

#include "Async/Async.h"
#include "Look/CountWording.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QPointer>
#include <QUrl>

namespace pellam {
namespace {

// Posts notifications over D-Bus and tracks them until they close. tidied() words its note with
// note(), has the picture made on the parser pool and then posts; post() sends a ready note
// without a picture. Both file the id the server returns in m_shown, with the picture's path or an
// empty string. closed() takes that entry out and removes the picture, and invoked() uses it to
// recognise our own notifications.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage notifyCall(const Notifier::Note &note, const std::optional<QString> &picture)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    QVariantMap hints;
    // The hint names a file:// address; servers take a bare path for an icon name and draw an empty square.
    if (picture)
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(*picture).toString(QUrl::FullyEncoded));
    // Notify takes its arguments by position and exact type, hence the casts: 0 replaces no
    // earlier notification and -1 leaves the timeout to the server. Actions come as pairs of key
    // and label; "default" is the click on the notification itself.
    call << QStringLiteral("Quillory") << uint(0) << QString() << note.title << note.body
         << QStringList{QStringLiteral("default"), QString()} << hints << int(-1);
    return call;
}

} // namespace

Notifier::Notifier(QDBusConnection bus, Thumbnail thumbnail, QString picturesParent, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_thumbnail(std::move(thumbnail)), m_pictures(std::move(picturesParent))
{
    m_bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(closed(uint, uint)));
    m_bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(invoked(uint, QString)));
}

Notifier &Notifier::shared()
{
    static Notifier *notifier = new Notifier(QDBusConnection::sessionBus(), &NoteThumbnail::make,
                                             NotePictures::standardParent(), QCoreApplication::instance());
    return *notifier;
}

std::optional<Notifier::Note> Notifier::note(const QList<HistoryEntry> &entries)
{
    // first() below needs at least one entry.
    if (entries.isEmpty())
        return std::nullopt;
    const qsizetype count = entries.size();
    Note note;
    note.title = CountWording::counted(count, QStringLiteral("Sorted %lld files"));
    note.body = entries.first().from.fileName() + QStringLiteral(" → ") + entries.first().to.fileName();
    // Three entries give the first one's names followed by ", and 2 more".
    if (count > 1)
        note.body += QStringLiteral(", and %1 more").arg(count - 1);
    return note;
}

QCoro::Task<> Notifier::tidied(QList<HistoryEntry> entries)
{
    const auto note = Notifier::note(entries);
    if (!note)
        co_return;
    // The notifier may be destroyed while this coroutine is suspended, so `self` is checked after
    // a wait before members are used again.
    QPointer<Notifier> self(this);
    // Called here, before the pool takes over, because folder() may change m_folder; the lambda
    // below gets copies and doesn't touch the notifier.
    const QString folder = m_pictures.folder();
    const FileUrl file = entries.first().to;
    std::optional<QString> picture;
    try {
        picture = co_await onParserPool([thumbnail = m_thumbnail, file, folder] {
            return NotePictures::write(folder, thumbnail(file, NoteThumbnail::pixels));
        });
    } catch (const std::exception &error) {
        // The note is still posted, just without its picture.
        qCWarning(logOutside) << "No notification picture of" << file.path() << ":" << error.what();
    }
    if (!self)
        co_return;
    QDBusPendingCallWatcher call(m_bus.asyncCall(notifyCall(*note, picture)));
    // A call that failed at once may already be finished, and then there is nothing to wait for.
    if (!call.isFinished())
        co_await qCoro(&call, &QDBusPendingCallWatcher::finished);
    const QDBusReply<uint> reply = call.reply();
    if (!self)
        co_return;
    if (!reply.isValid()) {
        qCWarning(logOutside) << "Notification not posted:" << reply.error().message();
        // Without an id no closing signal can lead back to this picture, so it is removed now.
        if (picture)
            m_pictures.remove(*picture);
        co_return;
    }
    m_shown.insert(reply.value(), picture.value_or(QString()));
    emit posted(reply.value(), picture.value_or(QString()));
}

QCoro::Task<bool> Notifier::post(Note note)
{
    QPointer<Notifier> self(this);
    QDBusPendingCallWatcher call(m_bus.asyncCall(notifyCall(note, std::nullopt)));
    if (!call.isFinished())
        co_await qCoro(&call, &QDBusPendingCallWatcher::finished);
    const QDBusReply<uint> reply = call.reply();
    if (!reply.isValid()) {
        qCWarning(logOutside) << "Notification not posted:" << reply.error().message();
        co_return false;
    }
    // The notification is posted even if the notifier has gone meanwhile, so the result is still
    // true; only the tracking is skipped.
    if (self) {
        m_shown.insert(reply.value(), QString());
        emit posted(reply.value(), QString());
    }
    co_return true;
}

void Notifier::closed(uint id, uint)
{
    // take() gives an empty string for an unknown id as well as for a note without a picture, so
    // both end here, the latter with its entry removed.
    const QString picture = m_shown.take(id);
    if (picture.isEmpty())
        return;
    m_pictures.remove(picture);
    emit pictureRemoved(picture);
}

void Notifier::invoked(uint id, const QString &)
{
    if (m_shown.contains(id))
        emit clicked();
}

} // namespace pellam
