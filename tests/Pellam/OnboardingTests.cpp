// The first start and the lesson end to end: a model on the standard profile of the test's own home, in the real main
// window drawn offscreen with the application's own commands.
#include "Model/AppModel.h"
#include "Model/Lesson.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"
#include "Shell/AppCommands.h"
#include "Shell/SceneWindows.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the folder the test names, once.
class GivenChooser final : public FolderChooser
{
public:
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override { co_return std::exchange(given, std::nullopt); }
    std::optional<FileUrl> given;
};

// The application's model on the standard profile, which lives in the home and data folders the test main moved into
// a temporary folder, and its main window with the application's own commands. The start of each test empties them,
// so each begins as a first start.
class Onboarding : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    Onboarding()
    {
        for (const char *place : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = qEnvironmentVariable(place);
            QDir(path).removeRecursively();
            QDir().mkpath(path);
        }
        start();
    }

    // The application starting (again) on the same profile.
    void start()
    {
        windows.reset();
        model.reset();
        AppModel::Services services = AppModel::Services::test(machine.path());
        services.profile = Profile::standard();
        services.chooser = chooser;
        model = std::make_unique<AppModel>(std::move(services));
        windows = std::make_unique<SceneWindows>(*model, test::SharedQuickEngine::get(),
                                                 AppCommands::Services::standard(*model));
    }

    QQuickWindow &showWindow()
    {
        QQuickWindow &window = windows->main();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
        return window;
    }
    QQuickItem *shown(const QString &name) const { return test::firstShownNamed(windows->main().contentItem(), name); }
    // The type of the page the window shows, once it has arrived.
    QString shownPage() const
    {
        const QQuickItem *page = shown(u"page"_s);
        return page ? page->property("pageName").toString() : QString();
    }
    FileUrl madeFolder(const QString &name) const
    {
        const QString path = QDir::homePath() + u'/' + name;
        QDir().mkpath(path);
        return FileUrl::fromPath(path);
    }

    void click(const QString &name)
    {
        QQuickItem *item = shown(name);
        ASSERT_TRUE(item) << name.toStdString();
        QTest::mouseClick(&windows->main(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // The computer's other places (power, memory, login entry), out of the way.
    test::TempFolder machine;
    std::shared_ptr<GivenChooser> chooser = std::make_shared<GivenChooser>();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SceneWindows> windows;
};

} // namespace

// A first start is no dead end: the welcome lies over the window on its first page; "Take the Tour" in the Help menu
// and the home page's lesson button start the lesson.
TEST_F(Onboarding, AFirstStartWelcomesAndTheLessonStartsFromHelpAndHome)
{
    EXPECT_FALSE(model->profile().isTest);
    EXPECT_FALSE(model->preferences().welcomed());
    QQuickWindow &window = showWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"mainButton"_s); }, test::patience()));
    EXPECT_EQ(shown(u"mainButton"_s)->property("text").toString(), u"Begin"_s);
    ASSERT_TRUE(shown(u"welcomeLabel"_s));
    EXPECT_EQ(shown(u"welcomeLabel"_s)->property("label").toString(), u"Welcome to Quillory"_s);
    model->preferences().setWelcomed(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(u"welcome"_s); }, test::patience()));

    QObject *tour = test::menuAction(windows->main(), u"Help"_s, u"Take the Tour"_s);
    ASSERT_TRUE(tour);
    const int requests = model->navigation().windowRequests();
    QMetaObject::invokeMethod(tour, "trigger");
    EXPECT_EQ(model->lesson().tour(), TourStop::start);
    EXPECT_EQ(model->navigation().windowRequests(), requests + 1) << "the window comes forward";
    // The first card over the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"tourCard"_s); }, test::patience()));
    EXPECT_EQ(test::firstShownNamed(shown(u"tourCard"_s), u"tourTitle"_s)->property("text").toString(),
              u"A one-minute lesson"_s);
    model->lesson().endTour();

    model->watchedFolders().setFolders({madeFolder(u"Inbox"_s)});
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::overview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() == u"OverviewView"_s && shown(u"lessonButton"_s); },
                                test::patience()));
    QQuickItem *button = shown(u"lessonButton"_s);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->lesson().tour() == TourStop::start; }, test::patience()));
    EXPECT_EQ(model->userMessage().message(), std::nullopt) << "never the old sentence";
}

// Quit in the middle, the lesson comes back on its step when the main view appears; the practice folder is made in
// the home folder and goes to the Trash at the end.
TEST_F(Onboarding, ALessonQuitInTheMiddleResumesAndPractisesInTheHome)
{
    model->watchedFolders().setFolders({madeFolder(u"Inbox"_s)});
    model->lesson().startTour();
    model->lesson().moveTour(4);
    ASSERT_EQ(model->lesson().tour(), TourStop::undo);
    ASSERT_EQ(model->profile().defaults->number(u"tourAt"_s), 4.0);

    start();
    EXPECT_EQ(model->lesson().tour(), std::nullopt) << "not before the main view appears";
    showWindow();
    EXPECT_EQ(model->lesson().tour(), TourStop::undo);

    model->lesson().startTour();
    model->lesson().practiseInTour();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->lesson().tour() == TourStop::pond; }, test::patience()));
    const FileUrl practice = FileUrl::fromPath(QDir::homePath() + u"/Quillory Practice"_s);
    EXPECT_TRUE(QFile::exists(practice.appending(u".quillory-practice"_s).path()));
    EXPECT_TRUE(QFile::exists(practice.appending(u"scan0001.pdf"_s).path()));
    EXPECT_EQ(model->watchedFolders().folders().constLast(), practice);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(practice));

    model->lesson().endPractice();
    EXPECT_FALSE(QFile::exists(practice.path()));
    const QString trashed =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash/files/Quillory Practice"_s;
    EXPECT_TRUE(QFile::exists(trashed + u"/invoice (3).pdf"_s)) << "in the Trash, not deleted";
    EXPECT_FALSE(model->watchedFolders().folders().contains(practice));
}

// Through the welcome to the main window, in an empty home (a folder added) and in one with Downloads (offered and
// ticked): the folder page of the first folder with the sidebar beside it, and no welcome left.
TEST_F(Onboarding, TheWelcomeLeadsToTheMainWindow)
{
    for (const bool withDownloads : {false, true}) {
        SCOPED_TRACE(withDownloads ? "with Downloads" : "an empty home");
        if (withDownloads) {
            for (const char *place : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
                QDir(qEnvironmentVariable(place)).removeRecursively();
                QDir().mkpath(qEnvironmentVariable(place));
            }
            madeFolder(u"Downloads"_s);
            start();
        }
        ASSERT_FALSE(model->preferences().welcomed());
        QQuickWindow &window = showWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"mainButton"_s); }, test::patience()));
        click(u"mainButton"_s);
        click(u"mainButton"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"addAnotherFolder"_s); }, test::patience()));
        const FileUrl first =
            withDownloads ? FileUrl::fromPath(QDir::homePath() + u"/Downloads"_s) : madeFolder(u"Inbox"_s);
        if (withDownloads) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"folderChoice"_s); }, test::patience()));
            EXPECT_TRUE(shown(u"folderChoice"_s)->property("on").toBool());
        } else {
            EXPECT_FALSE(shown(u"folderChoice"_s)) << "no usual folder exists here";
            EXPECT_FALSE(shown(u"mainButton"_s)->isEnabled());
            chooser->given = first;
            click(u"addAnotherFolder"_s);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"mainButton"_s)->isEnabled(); }, test::patience()));
        }
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"askFirst"_s); }, test::patience()));
        click(u"mainButton"_s);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(u"welcome"_s); }, test::patience()));
        EXPECT_TRUE(model->preferences().welcomed());
        EXPECT_EQ(model->watchedFolders().folders(), QList<FileUrl>{first});
        EXPECT_TRUE(model->preferences().settings().automatic);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() == u"FolderView"_s; }, test::patience()));
        EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(first));
        EXPECT_TRUE(shown(u"sidebar"_s));
        EXPECT_FALSE(shown(u"mainButton"_s));
    }
}
