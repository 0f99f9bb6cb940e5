// The application's life: launch kinds, the switch to the tray when the last titled window closes, window requests,
// notification clicks, the saves at quit within their limit, and the built program's end on SIGTERM and its first
// window on a fresh profile.
#include "GalleryFolder.h"
#include "Look/Thumbnails.h"
#include "Model/AppModel.h"
#include "Model/Navigation.h"
#include "Outside/NoteThumbnail.h"
#include "Screens/Panel/MenuBarPanel.h"
#include "Shell/AppCommands.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppService.h"
#include "Shell/PanelWindow.h"
#include "Shell/Updates.h"

#include "History/HistoryStore.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/LogCapture.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Policy = AppDelegate::ActivationPolicy;

// Every picture a plain square, answered from the pool.
class PlainGenerator : public ThumbnailGenerator
{
public:
    void generate(const FileUrl &, int side, std::function<void(QImage)> done) override
    {
        QThreadPool::globalInstance()->start([side, done] {
            QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::darkGreen);
            done(picture);
        });
    }
};

// Before any test can reach the shared cache.
const bool plainThumbnails = [] {
    Thumbnails::useGenerator(std::make_shared<PlainGenerator>());
    return true;
}();

// A window that counts the close requests it gets, shown or not.
class Window : public QWindow
{
public:
    explicit Window(Qt::WindowFlags flags = Qt::Window) { setFlags(flags); }
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWindow::closeEvent(event);
    }
};

// Holds a save until opened.
class Gate : public QObject
{
    Q_OBJECT

signals:
    void opened();
};

// The saves of a test: none, and a process that must not be ended.
AppDelegate::Services quiet()
{
    AppDelegate::Services services;
    services.saves = {};
    services.endProcess = [] { ADD_FAILURE() << "The process was ended with saves running"; };
    services.notifier = []() -> Notifier & { throw std::logic_error("no notifier in a test profile"); };
    return services;
}

// A model over a test profile and its delegate.
struct Life
{
    explicit Life(AppDelegate::Services services = quiet(), bool testProfile = true)
        : model(modelServices(folder, testProfile)), delegate(model, std::move(services))
    {}

    static AppModel::Services modelServices(const test::TempFolder &folder, bool testProfile)
    {
        auto services = AppModel::Services::test(folder.path());
        services.profile.isTest = testProfile;
        return services;
    }

    void launch(bool atLogin = false, const QStringList &links = {})
    {
        delegate.willFinishLaunching(atLogin, links);
        delegate.didFinishLaunching();
    }

    test::TempFolder folder;
    AppModel model;
    AppDelegate delegate;
};

// Returns once the event loop has turned past what was queued for its next turn before the call.
void nextTurn()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns once `delay` has passed on the event loop.
void turnFor(std::chrono::milliseconds delay)
{
    QEventLoop loop;
    QTimer::singleShot(delay, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A file whose picture the shared cache holds.
FileUrl pictured(const test::TempFolder &folder)
{
    const auto url = FileUrl::fromPath(folder.write(u"pictures/Cat.jpg"_s, "not really a photo"));
    QImage picture;
    QEventLoop loop;
    [](FileUrl file, QImage &into, QEventLoop &done) -> QCoro::Task<> {
        into = co_await Thumbnails::shared().thumbnail(file);
        done.quit();
    }(url, picture, loop);
    if (picture.isNull())
        loop.exec();
    return url;
}

// Runs the application's event loop until `end` ends it.
void runUntil(const std::function<void()> &end)
{
    QTimer::singleShot(0, qApp, end);
    QCoreApplication::exec();
}

} // namespace

TEST(ShellLife, OnlyAtLoginOrARenameNowLinkStartsInTheTrayClosingTitledWindowsAndLeavingPanels)
{
    const QString renameNow = u"quillory://rename-now?path=/home/ann/Downloads/scan.pdf"_s;
    struct Case
    {
        bool atLogin;
        QStringList links;
        bool tray;
    };
    const Case cases[] = {
        {false, {}, false},
        {true, {}, true},
        {false, {renameNow}, true},
        {false, {u"quillory://open"_s, renameNow}, true},
        {false, {u"quillory://rename?path=/home/ann/Downloads/scan.pdf"_s}, false},
        {false, {u"quillory://sort?path=/home/ann/Downloads"_s}, false},
        {false, {u"quillory://why?path=/home/ann/Downloads/scan.pdf"_s}, false},
        {false, {u"quillory://rename-now"_s}, false}, // no file: not a link
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.links.join(u' ').toStdString() + (c.atLogin ? " at login" : ""));
        Life life;
        Window main;
        main.show();
        Window hidden;
        hidden.create();
        Window panel(Qt::Tool);
        panel.show();
        Window frameless(Qt::Window | Qt::FramelessWindowHint);
        frameless.show();
        life.launch(c.atLogin, c.links);
        EXPECT_EQ(life.delegate.launchedAtLogin(), c.tray);
        EXPECT_TRUE(life.delegate.isRegular()); // until the next turn
        nextTurn();
        EXPECT_EQ(life.delegate.activationPolicy(), c.tray ? Policy::accessory : Policy::regular);
        EXPECT_EQ(main.isVisible(), !c.tray);
        EXPECT_EQ(main.closes, c.tray ? 1 : 0);
        EXPECT_EQ(hidden.closes, c.tray ? 1 : 0);
        EXPECT_TRUE(panel.isVisible() && frameless.isVisible());
        EXPECT_EQ(panel.closes + frameless.closes, 0);
    }
}

TEST(ShellLife, TheTrayFollowsTheLastVisibleTitledWindowByAFifthOfASecond)
{
    struct Case
    {
        const char *left;
        Qt::WindowFlags flags;
        bool visible;
        bool staysRegular;
    };
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"Settings", Qt::Window, true, true},
        {"a dialog", Qt::Dialog, true, true},
        {"a hidden window", Qt::Window, false, false},
        {"a frameless panel", Qt::Window | Qt::FramelessWindowHint, true, false},
        {"a tool panel", Qt::Tool, true, false},
        {"a popup", Qt::Popup, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        Life life;
        Window main;
        main.show();
        std::unique_ptr<Window> other;
        if (c.flags) {
            other = std::make_unique<Window>(c.flags);
            other->setTitle(u"Settings"_s);
            other->show();
            other->setVisible(c.visible);
        }
        life.launch();
        const FileUrl file = pictured(life.folder);
        QSignalSpy policy(&life.delegate, &AppDelegate::activationPolicyChanged);
        QElapsedTimer closing;
        closing.start();
        main.close();
        if (c.staysRegular) {
            turnFor(250ms);
            EXPECT_TRUE(life.delegate.isRegular());
            EXPECT_FALSE(Thumbnails::shared().cached(file).isNull());
            continue;
        }
        ASSERT_TRUE(policy.wait(test::patience()));
        EXPECT_GE(closing.elapsed(), 200);
        EXPECT_EQ(life.delegate.activationPolicy(), Policy::accessory);
        EXPECT_TRUE(Thumbnails::shared().cached(file).isNull());
        if (other)
            EXPECT_EQ(other->isVisible(), c.visible);

        // Asking for the window brings the application back.
        life.model.navigation().showWindow(std::nullopt);
        EXPECT_TRUE(life.delegate.isRegular());
    }
}

TEST(ShellLife, ANotificationClickShowsTheHistoryOutsideATestProfile)
{
    for (const bool testProfile : {false, true}) {
        SCOPED_TRACE(testProfile ? "test profile" : "normal profile");
        Notifier notifier(QDBusConnection(u"quillory-no-bus"_s), {}, QString());
        auto services = quiet();
        bool asked = false;
        services.notifier = [&]() -> Notifier & {
            asked = true;
            return notifier;
        };
        Life life(std::move(services), testProfile);
        life.launch();
        life.model.navigation().setSelection(SidebarItem::page(SidebarItem::Page::insights));
        const int requests = life.model.navigation().windowRequests();
        emit notifier.clicked();
        EXPECT_EQ(asked, !testProfile);
        EXPECT_EQ(life.model.navigation().windowRequests(), requests + (testProfile ? 0 : 1));
        EXPECT_EQ(life.model.navigation().selection() == SidebarItem::page(SidebarItem::Page::history), !testProfile);
    }
}

TEST(ShellLife, QuittingAnyWayRunsTheSavesInOrderThenFlushesTheHistory)
{
    struct Case
    {
        const char *name;
        std::function<void(AppModel &)> end;
    };
    // The menu's item and its Ctrl+Q call the commands' quit; the tray panel's row its own; the bus its method.
    AppService service;
    const Case cases[] = {
        {"quit", [](AppModel &) { QCoreApplication::quit(); }},
        {"SIGTERM", [](AppModel &) { std::raise(SIGTERM); }},
        {"SIGINT", [](AppModel &) { std::raise(SIGINT); }},
        {"the menu", [](AppModel &model) { AppCommands(model, AppCommands::Services::standard(model)).quit(); }},
        {"the tray panel",
         [](AppModel &model) {
             MenuBarPanel(PanelWindow::panelParts(model), {}).choose(int(MenuBarPanel::Row::quit));
         }},
        {"the bus", [&service](AppModel &) { service.Quit(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ran;
        auto services = quiet();
        for (const QString &name : {u"content"_s, u"answers"_s, u"looks"_s}) {
            services.saves.append([&ran, name]() -> QCoro::Task<> {
                co_await QCoro::sleepFor(1ms); // back through the event loop, as the real saves come
                ran.append(name);
            });
        }
        Life life(std::move(services));
        life.launch();
        // Queued, not awaited: only the flush at quit can make it durable in time.
        life.model.profile().history->save(test::makeEntries(3));
        runUntil([&c, &life] { c.end(life.model); });
        EXPECT_EQ(ran, (QStringList{u"content"_s, u"answers"_s, u"looks"_s}));
        QFile history(HistoryStore::fileIn(FileUrl::fromPath(life.folder.path())).path());
        ASSERT_TRUE(history.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(history.readAll()).array().size(), 3);
    }
}

TEST(ShellLife, ASaveThatHangsIsLeftAtTheLimitAndFinishesWithoutTheDelegate)
{
    Gate gate;
    QStringList ran;
    int ended = 0;
    auto services = quiet();
    services.quitLimit = 300ms;
    services.endProcess = [&ended] { ++ended; };
    services.saves = {
        [&ran]() -> QCoro::Task<> {
            ran.append(u"content"_s);
            co_return;
        },
        [&ran, &gate]() -> QCoro::Task<> {
            co_await qCoro(&gate, &Gate::opened);
            ran.append(u"answers"_s);
        },
        [&ran]() -> QCoro::Task<> {
            ran.append(u"looks"_s);
            co_return;
        },
    };
    auto life = std::make_unique<Life>(std::move(services));
    life->launch();
    const test::LogCapture log;
    QElapsedTimer quitting;
    quitting.start();
    runUntil([] { std::raise(SIGTERM); });
    EXPECT_GE(quitting.elapsed(), 300);
    // Left at this limit rather than the usual one, however busy the machine.
    EXPECT_TRUE(log.messages("quillory.shell").contains(u"Quitting with saves still running after 300 ms"_s))
        << log.messages("quillory.shell").join(u" | "_s).toStdString();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ran, QStringList{u"content"_s});

    // The saves hold what they need: they end after the delegate and the model are gone, and then let the history
    // store go.
    QPointer<HistoryStore> store = life->model.profile().history.get();
    QSignalSpy storeGone(store.data(), &QObject::destroyed);
    life.reset();
    ASSERT_TRUE(store);
    emit gate.opened();
    ASSERT_TRUE(store.isNull() || storeGone.wait(test::patience()));
    EXPECT_EQ(ran, (QStringList{u"content"_s, u"answers"_s, u"looks"_s}));
}

// The answer goes out as a notification; when no server takes it, it comes back for the window to say.
TEST(ShellLife, UpdatesComeFromThePackageManager)
{
    const QString answer = u"Updates come from your package manager."_s;
    QList<Notifier::Note> posted;
    bool taken = true;
    Updates updates([&](Notifier::Note note) -> QCoro::Task<bool> {
        posted.append(note);
        co_return taken;
    });
    EXPECT_TRUE(updates.canCheck());
    EXPECT_EQ(test::await(updates.checkForUpdates()), QString());
    EXPECT_EQ(posted, (QList<Notifier::Note>{{u"Quillory"_s, answer}}));
    taken = false;
    EXPECT_EQ(test::await(updates.checkForUpdates()), answer);

    // A bus without a notification server takes nothing.
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const test::TempFolder runtime;
    Notifier notifier(bus.connect(u"client"_s), &NoteThumbnail::make, runtime.path());
    Updates alone([&notifier](Notifier::Note note) { return notifier.post(std::move(note)); });
    EXPECT_EQ(test::await(alone.checkForUpdates()), answer);
}

// The built program in a test profile on a bus of its own, started with `arguments`; `serving()` waits until its
// start is done. Its own leak check at exit is off: it would count in the time, and the tests in this process check
// leaks.
struct Program
{
    explicit Program(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus->address());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:abort_on_error=1"_s);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QUILLORY_APP), arguments);
    }

    // A question without its text is answered once the application serves, that is, once its start is done.
    void serving()
    {
        ASSERT_TRUE(bus->isRunning());
        ASSERT_TRUE(app.waitForStarted(test::patience()));
        ASSERT_TRUE(registered.wait(test::patience()));
        ASSERT_EQ(call(u"FindFiles"_s, {QString()}).errorName(), u"com.quillory.app.Error.NeedsValue"_s);
    }

    QDBusMessage call(const QString &member, const QVariantList &arguments)
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(u"com.quillory.app"_s, u"/com/quillory/app"_s,
                                                          u"com.quillory.app"_s, member);
        ask.setArguments(arguments);
        return watching.call(ask, QDBus::Block, test::patience());
    }

    // The program ended by itself, normally and with status 0. How soon is no test's to say: a busy machine slows it.
    void endsByItself()
    {
        ASSERT_TRUE(app.waitForFinished(test::patience()));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
    }

    const test::TempFolder profile;
    std::unique_ptr<test::PrivateBus> bus = std::make_unique<test::PrivateBus>();
    QDBusConnection watching = bus->connect(u"watcher"_s);
    QDBusServiceWatcher watcher{u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration};
    QSignalSpy registered{&watcher, &QDBusServiceWatcher::serviceRegistered};
    QProcess app;
};

TEST(ShellLife, TheProgramEndsSoonAfterSigterm)
{
    Program program({u"--at-login"_s});
    program.serving();
    program.app.terminate();
    program.endsByItself();
}

// Asked to quit, the program saves what it sorted and ends with status 0.
TEST(ShellLife, TheProgramQuitsWhenAskedWithItsSaves)
{
    Program program({u"--at-login"_s});
    const QString inbox = program.profile.filePath(u"Inbox"_s);
    const QString bill = program.profile.write(u"Inbox/invoice-2041.txt"_s, "Invoice 2041\nTotal due 12.00 EUR\n");
    // Written a minute ago: a file written just now is taken for a download still under way.
    QFile settled(bill);
    ASSERT_TRUE(settled.open(QIODevice::ReadWrite));
    settled.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    settled.close();
    program.serving();
    const QDBusMessage sorted = program.call(u"SortFolder"_s, {inbox});
    ASSERT_EQ(sorted.type(), QDBusMessage::ReplyMessage) << sorted.errorMessage().toStdString();
    ASSERT_EQ(sorted.arguments().value(0).toInt(), 1) << sorted.arguments().value(1).toString().toStdString();

    EXPECT_EQ(program.call(u"Quit"_s, {}).type(), QDBusMessage::ReplyMessage);
    program.endsByItself();
    QFile history(HistoryStore::fileIn(FileUrl::fromPath(program.profile.path())).path());
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    const QJsonArray entries = QJsonDocument::fromJson(history.readAll()).array();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].toObject().value(u"from"_s).toString().endsWith(u"/Inbox/invoice-2041.txt"_s))
        << entries[0].toObject().value(u"from"_s).toString().toStdString();
    // Its databases were closed: no journal of theirs is left beside them.
    QStringList left;
    for (QDirIterator found(program.profile.path(), {u"*.sqlite-wal"_s, u"*.sqlite-shm"_s}, QDir::Files,
                            QDirIterator::Subdirectories);
         found.hasNext();)
        left.append(found.next());
    EXPECT_TRUE(left.isEmpty()) << left.join(u", "_s).toStdString();
}

// The session's bus goes away: the program quits by itself, with status 0.
TEST(ShellLife, TheProgramEndsWithItsSession)
{
    Program program({u"--at-login"_s});
    program.serving();
    program.bus.reset();
    program.endsByItself();
}

// The built program on a fresh profile of the normal kind, in a home of the test's own: its main window opens with the
// welcome over it, on its first page; a folder handed over on the command line is watched, under the welcome. No type
// name shows. The window's pictures and texts come from QUILLORY_SCREENSHOTS.
TEST(ShellLife, AFreshProfileOpensTheMainWindowWithTheWelcome)
{
    const QStringList typeNames{u"WelcomeView"_s, u"WelcomeController"_s, u"HelloPage"_s};
    const struct
    {
        bool handsAFolder;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {false, {u"Begin"_s, u"It names and sorts"_s}, typeNames},
        {true, {u"Inbox"_s, u"Begin"_s}, typeNames},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.handsAFolder ? "with a folder" : "alone");
        const test::PrivateBus bus;
        ASSERT_TRUE(bus.isRunning());
        const test::TempFolder home;
        const QString inbox = home.filePath(u"home/Inbox"_s);
        ASSERT_TRUE(QDir().mkpath(inbox));
        const QString pictures = home.filePath(u"pictures"_s);
        ASSERT_TRUE(QDir().mkpath(pictures));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUILLORY_TEST_PROFILE"_s);
        environment.insert(u"HOME"_s, home.filePath(u"home"_s));
        for (const QString &place : {u"XDG_DATA_HOME"_s, u"XDG_CONFIG_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_STATE_HOME"_s,
                                     u"XDG_RUNTIME_DIR"_s}) {
            ASSERT_TRUE(QDir().mkpath(home.filePath(u"home/"_s + place)));
            environment.insert(place, home.filePath(u"home/"_s + place));
        }
        QFile::setPermissions(home.filePath(u"home/XDG_RUNTIME_DIR"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        // The test's own platform: offscreen, or the virtual X server of its run there.
        environment.insert(u"QT_QPA_PLATFORM"_s, qEnvironmentVariable("QT_QPA_PLATFORM", u"offscreen"_s));
        environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
        environment.insert(u"QUILLORY_SCREENSHOTS"_s, pictures);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:abort_on_error=1"_s);
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QUILLORY_APP), each.handsAFolder ? QStringList{inbox} : QStringList{});
        ASSERT_TRUE(app.waitForStarted(test::patience()));

        // The window reports what it shows each time it has drawn; the texts settle once the page has arrived.
        QFileSystemWatcher watcher({pictures});
        QSignalSpy written(&watcher, &QFileSystemWatcher::directoryChanged);
        QStringList texts;
        const auto settled = [&] {
            QFile file(QDir(pictures).filePath(u"main.txt"_s));
            texts = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
            for (const QString &text : each.shown)
                if (!texts.contains(text))
                    return false;
            return true;
        };
        const QDeadlineTimer deadline(test::patience());
        while (!settled() && written.wait(int(deadline.remainingTime()))) {
        }
        EXPECT_TRUE(settled()) << texts.join(u" | "_s).toStdString();
        for (const QString &text : each.hidden)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
        EXPECT_FALSE(QImage(QDir(pictures).filePath(u"main.png"_s)).isNull());
        const QString kept = QDir(test::galleryFolder())
                                 .filePath(each.handsAFolder ? u"first-start-folder.png"_s : u"first-start.png"_s);
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(QDir(pictures).filePath(u"main.png"_s), kept));

        app.terminate();
        ASSERT_TRUE(app.waitForFinished(test::patience()));
        EXPECT_EQ(app.exitCode(), 0);
    }
}

#include "ShellLifeTests.moc"
