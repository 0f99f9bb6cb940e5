/*
 * These tests cover what the application shows or does outside its own window: notes with
 * pictures, trackpad taps, the launcher's count and the do-not-disturb state. The D-Bus tests
 * start a private bus, put a fake server or a listener on it under one connection, and give the
 * object under test a connection of its own. Calls to a fake are kept in order for the test to
 * read, and its signals are answered asynchronously, so a QSignalSpy waits for the effect. The tap
 * counter and the shown count belong to the process, not to an object, so earlier uses in the same
 * run carry over.
 */
#include "Model/AppModel.h"
#include "Model/Preferences.h"
#include "Outside/DockBadge.h"
#include "Outside/DockFace.h"
#include "Outside/FocusStatus.h"
#include "Outside/Haptics.h"
#include "Outside/NoteThumbnail.h"
#include "Outside/Notifier.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Serves both as the bus name the fake server claims and as the interface of the signals it sends.
const QString notesName = u"org.freedesktop.Notifications"_s;
const QString notesPath = u"/org/freedesktop/Notifications"_s;

// The notes' pictures with the tests' patience as the thumbnailer's limit: past it a picture is dropped, and a busy
// machine may reach the application's own.
Notifier::Thumbnail patientPictures()
{
    // Static, so the function returned below can use it without a capture and may run long after
    // this call has ended.
    static const OwnThumbnailer thumbnailer(2, ThumbnailLimits{.time = test::patienceFor()});
    return [](const FileUrl &file, QSize box) { return NoteThumbnail::makeBy(thumbnailer, file, box); };
}

// A notification server that keeps what it is sent and reports whether it is inhibited.
class FakeNotes : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)

public:
    // One call of Notify as it came in; the icon, the id of a replaced note and the timeout are
    // not kept.
    struct Call
    {
        QString app;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // The object is registered before the name is claimed, so whoever finds the name on the bus
    // finds the object too. Both slots and properties are exported: Notify is a slot, Inhibited a
    // property.
    explicit FakeNotes(QDBusConnection bus, bool inhibited = false) : m_bus(std::move(bus)), m_inhibited(inhibited)
    {
        m_bus.registerObject(notesPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        m_bus.registerService(notesName);
    }

    bool inhibited() const { return m_inhibited; }
    // In order of arrival; the note with id n is at index n - 1.
    QList<Call> calls;

    // Reports a note as gone. The second value is the reason, and 2 in the notification standard
    // means the user dismissed it. The entry in `calls` stays.
    void close(uint id) const
    {
        auto signal = QDBusMessage::createSignal(notesPath, notesName, u"NotificationClosed"_s);
        signal << id << uint(2);
        m_bus.send(signal);
    }

    // Reports a click on a note. The id is not compared with `calls`, so a test can also send one
    // this server never gave out.
    void invoke(uint id, const QString &action) const
    {
        auto signal = QDBusMessage::createSignal(notesPath, notesName, u"ActionInvoked"_s);
        signal << id << action;
        m_bus.send(signal);
    }

    void setInhibited(bool inhibited)
    {
        // Stored before the signal goes out, so a reader that answers the signal by asking for the
        // property gets the new value.
        m_inhibited = inhibited;
        auto signal =
            QDBusMessage::createSignal(notesPath, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
        // The layout of the standard PropertiesChanged signal: the interface, the changed values,
        // and the names of properties changed without a value, here none.
        signal << notesName << QVariantMap{{u"Inhibited"_s, inhibited}} << QStringList();
        m_bus.send(signal);
    }

public slots:
    uint Notify(const QString &app, uint, const QString &, const QString &title, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({app, title, body, actions, hints});
        // The size after appending is the id, so the first note gets 1 and no note gets 0. A
        // replaced id is ignored: each call makes a new note.
        return uint(calls.size());
    }

private:
    QDBusConnection m_bus;
    bool m_inhibited;
};

// The settings portal, answering one GNOME notification setting.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(QDBusConnection bus, bool banners) : m_bus(std::move(bus)), m_banners(banners)
    {
        m_bus.registerObject(u"/org/freedesktop/portal/desktop"_s, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(u"org.freedesktop.portal.Desktop"_s);
    }

    // Changes the setting and announces it, as the portal does when the user flips the switch.
    void change(bool banners)
    {
        m_banners = banners;
        auto signal = QDBusMessage::createSignal(u"/org/freedesktop/portal/desktop"_s,
                                                 u"org.freedesktop.portal.Settings"_s, u"SettingChanged"_s);
        // The value is wrapped in a QDBusVariant so that it travels as a D-Bus variant, not as a
        // bare boolean; the signal's signature needs that.
        signal << u"org.gnome.desktop.notifications"_s << u"show-banners"_s
               << QVariant::fromValue(QDBusVariant(banners));
        m_bus.send(signal);
    }

public slots:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        // The portal's Read wraps its value in a second variant, so a reader has to unwrap twice:
        // the outer one is the return type, the inner one holds the boolean.
        if (group == u"org.gnome.desktop.notifications"_s && key == u"show-banners"_s)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(m_banners)));
        // Any other setting gets a number instead of an error.
        return QDBusVariant(0);
    }

private:
    QDBusConnection m_bus;
    bool m_banners;
};

// The launcher entry's updates a bus carries.
class LauncherListener : public QObject
{
    Q_OBJECT

public:
    // The empty service and path match any sender and any object, so only the interface and the
    // signal name decide what is heard.
    explicit LauncherListener(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s, this,
                      SLOT(update(QString, QVariantMap)));
    }

    QList<std::pair<QString, QVariantMap>> updates;

signals:
    void heard();

private slots:
    void update(const QString &app, const QVariantMap &properties)
    {
        // Appended before `heard` is emitted, so a test woken by the signal already finds the
        // update in the list.
        updates.append({app, properties});
        emit heard();
    }

private:
    QDBusConnection m_bus;
};

// A history entry with just the fields a note needs. Each call makes a new batch, and the paths
// need not exist on disk.
HistoryEntry move(const QString &from, const QString &to)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = FileUrl::fromPath(from),
                        .to = FileUrl::fromPath(to)};
}

// The permission bits of a file or folder, or 0 when it can't be read, so a missing picture fails
// a comparison with 0600.
mode_t modeOf(const QString &path)
{
    // The word `struct` is needed here: a function has the same name. The empty braces set the
    // fields to zero.
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Writes a JPEG of one flat colour, so a test can tell a real picture of it from a blank one by
// looking at a single pixel.
QString writePhoto(const test::TempFolder &folder, const QString &name, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const QString path = folder.filePath(name);
    photo.save(path, "JPEG");
    return path;
}

} // namespace

// The title counts entries, not different files: `other` is passed twice and counts twice, giving
// 3 in the title and 3 - 1 = 2 more in the body.
TEST(Notifier, TitlesAndBodiesCountTheFilesAndNameTheFirst)
{
    // Without files there is no note at all, rather than one that says 0.
    EXPECT_FALSE(Notifier::note({}));
    const auto first = move(u"/home/ann/Downloads/scan001.pdf"_s, u"/home/ann/Documents/Acme Invoice 2024-03.pdf"_s);
    EXPECT_EQ(Notifier::note({first}),
              (Notifier::Note{u"Sorted 1 file"_s, u"scan001.pdf → Acme Invoice 2024-03.pdf"_s}));
    const auto other = move(u"/a/b.txt"_s, u"/c/d.txt"_s);
    EXPECT_EQ(Notifier::note({first, other, other}),
              (Notifier::Note{u"Sorted 3 files"_s, u"scan001.pdf → Acme Invoice 2024-03.pdf, and 2 more"_s}));
}

// Each call is awaited before the next, so the notes reach the server in a known order: the PDF,
// the photo, the text file.
TEST(Notifier, PostsWithThePictureOfAPdfOrAPhotoAndWithoutOneWhenNoneComes)
{
    // Declared first and so destroyed last, after the fake server and the notifier that hold
    // connections to it.
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeNotes server(bus.connect(u"server"_s));
    const test::TempFolder files;
    const test::TempFolder runtime;
    const QString pdf = files.write(u"Acme Invoice 2024-03.pdf"_s, test::samplePdf({test::textPage(u"Invoice"_s, 4)}));
    const QString photo = writePhoto(files, u"Beach.jpg"_s, {800, 600});
    const QString text = files.write(u"notes.txt"_s, "plain words");

    Notifier notifier(bus.connect(u"client"_s), patientPictures(), runtime.path());
    test::await(notifier.tidied({move(u"/in/scan001.pdf"_s, pdf)}));
    // The first entry gives the name and the picture; the two others have no files behind them and
    // only raise the count.
    test::await(notifier.tidied({move(u"/in/IMG_1.jpg"_s, photo), move(u"/x"_s, u"/y"_s), move(u"/x"_s, u"/z"_s)}));
    test::await(notifier.tidied({move(u"/in/n.txt"_s, text)}));
    test::await(notifier.tidied({}));

    // Four calls but three notes: the empty list posted nothing.
    ASSERT_EQ(server.calls.size(), 3);
    EXPECT_EQ(server.calls[0].app, u"Quillory"_s);
    EXPECT_EQ(server.calls[0].title, u"Sorted 1 file"_s);
    EXPECT_EQ(server.calls[0].body, u"scan001.pdf → Acme Invoice 2024-03.pdf"_s);
    // Actions come as pairs of key and label, so index 0 is the key of the first action.
    EXPECT_EQ(server.calls[0].actions.value(0), u"default"_s);
    EXPECT_EQ(server.calls[1].title, u"Sorted 3 files"_s);
    EXPECT_EQ(server.calls[1].body, u"IMG_1.jpg → Beach.jpg, and 2 more"_s);
    EXPECT_FALSE(server.calls[2].hints.contains(u"image-path"_s));

    for (int call : {0, 1}) {
        // A file:// address, which every server reads as a picture; a bare path would be looked up as an icon name.
        const QUrl address(server.calls[call].hints.value(u"image-path"_s).toString());
        EXPECT_EQ(address.scheme(), u"file"_s) << call;
        const QString picture = address.toLocalFile();
        ASSERT_TRUE(QFileInfo::exists(picture)) << call;
        const QImage image(picture);
        // The longer side is 320 whichever way the page or photo lies.
        EXPECT_EQ(std::max(image.width(), image.height()), 320) << call;
        // Private: the picture may show a paper's contents.
        EXPECT_EQ(modeOf(picture), 0600u);
        EXPECT_EQ(modeOf(QFileInfo(picture).absolutePath()), 0700u);
        // The picture lies in a folder of its own directly inside the runtime folder, not loose in
        // it.
        EXPECT_EQ(QFileInfo(QFileInfo(picture).absolutePath()).absolutePath(), runtime.path());
    }
    const QImage shown(QUrl(server.calls[1].hints.value(u"image-path"_s).toString()).toLocalFile());
    // 800 by 600 scaled by 320 / 800 = 0.4 gives 320 by 240.
    EXPECT_EQ(shown.size(), QSize(320, 240));
    // The photo itself, not a blank square: its blue reaches the middle of the picture.
    const QColor middle = shown.pixelColor(160, 120);
    // Red and blue together may be off by less than 24, which leaves room for the losses of JPEG
    // and scaling.
    EXPECT_LT(std::abs(middle.blue() - 200) + std::abs(middle.red() - 40), 24) << middle.name().toStdString();
}

// `post` takes a finished title and body instead of history entries; its result tells that the
// server took the note.
TEST(Notifier, PostsAPlainNoteWithoutAPicture)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeNotes server(bus.connect(u"server"_s));
    const test::TempFolder runtime;
    Notifier notifier(bus.connect(u"client"_s), patientPictures(), runtime.path());
    EXPECT_TRUE(test::await(notifier.post({u"Your week with Quillory"_s, u"1 file sorted"_s})));
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_EQ(server.calls[0].app, u"Quillory"_s);
    EXPECT_EQ(server.calls[0].title, u"Your week with Quillory"_s);
    EXPECT_EQ(server.calls[0].body, u"1 file sorted"_s);
    EXPECT_FALSE(server.calls[0].hints.contains(u"image-path"_s));
}

TEST(Notifier, RemovesAPictureWhenItsNoteClosesAndTheRestWhenItGoes)
{
    const test::PrivateBus bus;
    FakeNotes server(bus.connect(u"server"_s));
    const test::TempFolder files;
    const test::TempFolder runtime;
    const QString photo = writePhoto(files, u"Cat.jpg"_s, {64, 64});
    // Outside the inner scope, because the path is checked after the notifier is gone.
    QString folder;
    {
        Notifier notifier(bus.connect(u"client"_s), patientPictures(), runtime.path());
        // The signal carries the note's id first and the path of its picture second.
        QSignalSpy posted(&notifier, &Notifier::posted);
        test::await(notifier.tidied({move(u"/in/a.jpg"_s, photo)}));
        test::await(notifier.tidied({move(u"/in/b.jpg"_s, photo)}));
        ASSERT_EQ(posted.size(), 2);
        const QString first = posted[0][1].toString();
        const QString second = posted[1][1].toString();
        folder = QFileInfo(first).absolutePath();

        // Set up before the note closes, so the removal can't be missed. Only the closed note's
        // picture may go; the other note is still on screen.
        QSignalSpy removed(&notifier, &Notifier::pictureRemoved);
        server.close(posted[0][0].toUInt());
        ASSERT_TRUE(removed.wait(test::patience()));
        EXPECT_EQ(removed[0][0].toString(), first);
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_TRUE(QFileInfo::exists(second));
    }
    // The second note was never closed: its picture went with the notifier, along with the folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The server's signals arrive in the order sent: the removal of the last note's picture, sent last, shows that the
// clicks before it were all heard.
TEST(Notifier, AClickOnItsOwnNoteOnScreenIsReportedWhateverTheAction)
{
    const test::PrivateBus bus;
    FakeNotes server(bus.connect(u"server"_s));
    const test::TempFolder files;
    const test::TempFolder runtime;
    Notifier notifier(bus.connect(u"client"_s), patientPictures(), runtime.path());
    QSignalSpy posted(&notifier, &Notifier::posted);
    test::await(notifier.post({u"Your week with Quillory"_s, u"1 file sorted"_s}));
    test::await(notifier.tidied({move(u"/in/a.jpg"_s, writePhoto(files, u"Cat.jpg"_s, {64, 64}))}));
    ASSERT_EQ(posted.size(), 2);
    const uint plain = posted[0][0].toUInt();
    const uint pictured = posted[1][0].toUInt();
    // The one action has an empty label; its key is what comes back with a click.
    EXPECT_EQ(server.calls[0].actions, (QStringList{u"default"_s, QString()}));

    QSignalSpy clicked(&notifier, &Notifier::clicked);
    server.invoke(plain, u"default"_s);
    // The first click is awaited before the note closes, so it is counted while the note is still
    // on screen.
    ASSERT_TRUE(clicked.wait(test::patience()));
    server.close(plain);
    server.invoke(plain, u"default"_s);         // no longer on screen
    server.invoke(pictured + 40, u"default"_s); // another program's note
    server.invoke(pictured, u"other"_s);
    QSignalSpy removed(&notifier, &Notifier::pictureRemoved);
    server.close(pictured);
    ASSERT_TRUE(removed.wait(test::patience()));
    // The two are the first click on the plain note and the "other" action on the pictured one.
    EXPECT_EQ(clicked.size(), 2);
}

// No notification server is on this bus, so posting fails after the picture was already written.
// `posted` stays silent and the picture goes at once, while the notifier's empty folder stays.
TEST(Notifier, APictureOfANoteNobodyTookIsRemovedAtOnce)
{
    const test::PrivateBus bus;
    const test::TempFolder files;
    const test::TempFolder runtime;
    const QString photo = writePhoto(files, u"Cat.jpg"_s, {64, 64});
    Notifier notifier(bus.connect(u"client"_s), patientPictures(), runtime.path());
    QSignalSpy posted(&notifier, &Notifier::posted);
    test::await(notifier.tidied({move(u"/in/a.jpg"_s, photo)}));
    EXPECT_TRUE(posted.isEmpty());
    const QStringList folders = QDir(runtime.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QDir(runtime.filePath(folders[0])).isEmpty());
}

TEST(Haptics, TapsFollowTheGapAndThePreferences)
{
    const test::TempFolder folder;
    AppModel model(AppModel::Services::test(folder.path()));
    model.preferences().setTrackpadTaps(true);
    model.preferences().setMotion(Motion::full);
    // Later than any tap before this test.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(1);
    // Reads the preferences anew at each call, so a change made between two steps takes effect.
    const auto choice = [&] {
        return Haptics::Choice{model.preferences().trackpadTaps(), model.preferences().motion()};
    };
    // Counts the taps of the given steps alone. The counter belongs to the process and never
    // starts over, so only the difference says anything.
    const auto played = [&](auto steps) {
        const int before = Haptics::taps();
        steps();
        return Haptics::taps() - before;
    };

    // The second landing comes 50 ms after the first and is dropped.
    EXPECT_EQ(played([&] {
                  Haptics::land(choice(), start);
                  Haptics::land(choice(), start.addMSecs(50));
              }),
              1);
    // 200 ms apart, both are played; the gap therefore lies above 80 ms, as the next case shows,
    // and at most at 200 ms.
    EXPECT_EQ(played([&] {
                  Haptics::land(choice(), start.addSecs(1));
                  Haptics::land(choice(), start.addMSecs(1200));
              }),
              2);
    // A seal doesn't wait for the gap: the second one counts after only 10 ms. The landing 80 ms
    // after it does wait and is dropped, which leaves 2.
    EXPECT_EQ(played([&] {
                  Haptics::seal(choice(), start.addSecs(2));
                  Haptics::seal(choice(), start.addMSecs(2010));
                  Haptics::land(choice(), start.addMSecs(2090));
              }),
              2);
    // A dropped tap doesn't move the time of the last one, or a quick run of landings could hold
    // off the next tap for good.
    EXPECT_EQ(Haptics::last(), start.addMSecs(2010));

    // With motion off even a seal is silent, though the taps themselves are still switched on.
    model.preferences().setMotion(Motion::off);
    EXPECT_EQ(played([&] {
                  Haptics::seal(choice(), start.addSecs(3));
                  Haptics::land(choice(), start.addSecs(4));
              }),
              0);
    model.preferences().setMotion(Motion::quick);
    model.preferences().setTrackpadTaps(false);
    // The other way round: motion is on, and the preference for taps alone is enough to silence
    // them.
    EXPECT_EQ(played([&] { Haptics::land(choice(), start.addSecs(5)); }), 0);
}

TEST(DockBadge, TheFirstCountAlwaysDrawsAndAnEqualOneDoesNothing)
{
    const test::PrivateBus bus;
    LauncherListener listener(bus.connect(u"listener"_s));
    const QDBusConnection sender = bus.connect(u"app"_s);
    // -1 means no count was drawn yet in this process, so the first 0 differs from it and is sent.
    // No earlier test in the run may show a count.
    EXPECT_EQ(DockBadge::shown(), -1);
    QSignalSpy heard(&listener, &LauncherListener::heard);

    DockBadge::show(0, sender);
    DockBadge::show(0, sender);
    DockBadge::show(7, sender);
    // A loop, since both updates may arrive within a single wait, and a second wait would then
    // time out.
    while (listener.updates.size() < 2)
        ASSERT_TRUE(heard.wait(test::patience()));

    ASSERT_EQ(listener.updates.size(), 2);
    EXPECT_EQ(listener.updates[0].first, u"application://com.quillory.app.desktop"_s);
    EXPECT_EQ(listener.updates[0].second.value(u"count"_s).toLongLong(), 0);
    // A count of 0 is sent as hidden, not as a visible zero.
    EXPECT_FALSE(listener.updates[0].second.value(u"count-visible"_s).toBool());
    EXPECT_EQ(listener.updates[1].second.value(u"count"_s).toLongLong(), 7);
    EXPECT_TRUE(listener.updates[1].second.value(u"count-visible"_s).toBool());
    EXPECT_EQ(DockBadge::shown(), 7);
}

// The cut lies between 99 and 100: from 100 on the label no longer grows.
TEST(DockFace, CountsPastNinetyNineReadNinetyNinePlus)
{
    EXPECT_EQ(DockFace::label(7), u"7"_s);
    EXPECT_EQ(DockFace::label(99), u"99"_s);
    EXPECT_EQ(DockFace::label(100), u"99+"_s);
    EXPECT_EQ(DockFace::label(12345), u"99+"_s);
}

TEST(FocusStatus, DoNotDisturbComesFromTheBannersSettingOrTheServer)
{
    const test::PrivateBus bus;
    {
        // Nobody answers: not focused.
        FocusStatus status(bus.connect(u"lonely"_s));
        EXPECT_FALSE(status.isFocused());
    }
    // Banners are off and the server is not inhibited, so at first the setting alone makes the
    // status focused.
    FakePortal portal(bus.connect(u"portal"_s), false);
    FakeNotes server(bus.connect(u"server"_s));
    FocusStatus status(bus.connect(u"reader"_s));
    QSignalSpy changed(&status, &FocusStatus::changed);
    // Counted in a loop, because both changes may come during one wait or one after the other.
    while (changed.size() < 2)
        ASSERT_TRUE(changed.wait(test::patience()));
    EXPECT_TRUE(status.isFocused());

    portal.change(true);
    ASSERT_TRUE(changed.wait(test::patience()));
    // Focus ends only when both sources allow notes: banners are on again and the server was never
    // inhibited.
    EXPECT_FALSE(status.isFocused());

    server.setInhibited(true);
    ASSERT_TRUE(changed.wait(test::patience()));
    // Banners are still on, so the server's word alone is enough.
    EXPECT_TRUE(status.isFocused());
}

#include "OutsideTests.moc"
