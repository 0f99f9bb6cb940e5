// The welcome over a real model on a test profile: the folders it suggests and ticks, the pages and the main button,
// the loose-file counts, folders added, the permission rows per state and their polling, and the finish; then the
// real WelcomeView drawn offscreen, clicked and typed at, with its pages and permission states drawn light and dark.
#include "FakeClock.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"

#include "Screens/Welcome/WelcomeController.h"
#include "Shell/ScreenParts.h"

#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/DiskFacts.h"
#include "Model/FolderPages.h"
#include "Model/Lesson.h"
#include "Model/Navigation.h"
#include "Model/Permissions.h"
#include "Model/PracticeFiles.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Platform/UserDefaults.h"

#include "Support/InLocale.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Tests the welcome in two layers that share WelcomeDesk, which builds an AppModel on a test
// profile and hands out controllers over it. The WelcomeController tests drive a controller
// directly with goOn(), back(), toggle(), ask() and finish(), then read its rows and the model.
// The WelcomeViewTest tests put such a controller under the real view in a window and use clicks
// and keys. Timed waits go to a fake clock and end when a test calls tick(), while folder counts
// finish in their own time and are waited for with qWaitFor. The desk's hooks point back at the
// desk, so it has to outlive the controllers.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Answer = Permissions::Answer;

// Gives the folders the test queues, one per ask, then nothing.
class QueuedChooser final : public FolderChooser
{
public:
    // Takes folders from the front of the queue; an empty queue acts as a chooser closed without a
    // choice. It never suspends, so the answer is ready as soon as it is asked for.
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override
    {
        if (given.isEmpty())
            co_return std::nullopt;
        co_return given.takeFirst();
    }
    QList<FileUrl> given;
};

// A model over a test profile on a clock of the test's, watching Downloads, Desktop and Documents in its home, and the
// welcome over it. Counting is real, except for the folders the test says can't be listed; every count is recorded.
class WelcomeDesk
{
public:
    // The hooks are put in place first, because the services are moved into the model and can't be
    // changed here afterwards.
    WelcomeDesk()
    {
        AppModel::Services services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        // Reads the member at the time of the call, so a test sets status and then has the
        // permissions refreshed.
        services.modelStatus = [this] { return status; };
        // The desk keeps its share of the chooser, so folders can be queued after the model is
        // built.
        services.chooser = chooser;
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        // The welcome counts as not done, so that finish() has something to change.
        model->preferences().setWelcomed(false);
        model->watchedFolders().setFolders({folder(u"Downloads"_s), folder(u"Desktop"_s), folder(u"Documents"_s)});
    }

    // Creates the folder as well as naming it; calling it again for the same name does no harm. A
    // test that needs a missing folder builds the path itself.
    FileUrl folder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }
    // Writes "paper 0.txt", "paper 1.txt" and so on, as many as asked for.
    void fill(const QString &name, int files) const
    {
        for (int n = 0; n < files; ++n) {
            QFile file(home.write(u"%1/paper %2.txt"_s.arg(name).arg(n), "a loose paper\n"));
            // Written an hour ago: finished, not still arriving.
            file.open(QIODevice::ReadWrite);
            // A file's time can be set only while it is open, hence the open() before it.
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
    }
    WelcomeController::Services services()
    {
        return {.count =
                    [this](const FileUrl &folder) {
                        // Recorded before the answer is worked out, so a refused folder appears in
                        // the list too.
                        counts.append(folder.fileName());
                        // -1 tells the controller that the folder can't be listed, which is
                        // different from 0, a folder with nothing loose in it.
                        return refused.contains(folder.fileName()) ? -1 : WelcomeController::looseFiles(folder);
                    },
                .usual = [this] { return usual; }};
    }
    // Takes a profile of its own, so a test can show a normal profile over the same test model.
    std::unique_ptr<WelcomeController> welcome(Profile profile)
    {
        WelcomeController::Parts parts = ScreenParts::welcome(*model);
        parts.profile = std::move(profile);
        return std::make_unique<WelcomeController>(parts, services());
    }
    std::unique_ptr<WelcomeController> welcome() { return welcome(model->profile()); }
    // Counts run one at a time in the order of the list, so waiting for the last folder covers the
    // ones before it.
    void waitForCount(const WelcomeController &welcome, const FileUrl &folder) const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return welcome.loose(folder).has_value(); }, test::patience()))
            << folder.path().toStdString();
    }
    // The rows of the welcome's list, role by role.
    static QVariantMap row(const RowList &rows, int at) { return rows.rows().value(at); }
    // Looks a row up by key, whatever its place in the list. An unknown key gives an empty map,
    // whose values then fail the comparisons.
    static QVariantMap row(const RowList &rows, const QString &key)
    {
        for (const QVariantMap &each : rows.rows()) {
            if (each.value(u"key"_s).toString() == key)
                return each;
        }
        return {};
    }

    // Comes first, so the locale is set before the model is built and stays until the model has
    // gone.
    test::InLocale english{u"en_US"_s};
    test::TempFolder home;
    test::FakeClock clock;
    std::shared_ptr<QueuedChooser> chooser = std::make_shared<QueuedChooser>();
    // The state of a new user: the row for the language model offers to turn it on and lists the
    // steps.
    ModelStatus status = ModelStatus::notEnabled;
    // Names of folders to report as not listable, whatever is on disk.
    QStringList refused;
    // The name of each folder counted, in order, with repeats, so a second count of the same
    // folder would show.
    QStringList counts;
    // The folders a normal profile starts from; a test profile takes the model's watched folders
    // instead.
    QList<FileUrl> usual;
    // Declared last and so destroyed first, while the members its hooks read are still there.
    std::unique_ptr<AppModel> model;
};

} // namespace

// A test profile suggests the model's folders, Documents unticked; a normal one the usual folders that exist, with the
// folders already watched after them and never the practice folder, each once.
TEST(WelcomeController, SuggestedFoldersAndTheirFirstTicks)
{
    WelcomeDesk desk;
    const FileUrl downloads = desk.folder(u"Downloads"_s), desktop = desk.folder(u"Desktop"_s),
                  documents = desk.folder(u"Documents"_s);
    {
        const auto welcome = desk.welcome();
        EXPECT_EQ(welcome->offered(), (QList<FileUrl>{downloads, desktop, documents}));
        EXPECT_TRUE(welcome->isChosen(downloads));
        EXPECT_TRUE(welcome->isChosen(desktop));
        EXPECT_FALSE(welcome->isChosen(documents));
        EXPECT_EQ(WelcomeDesk::row(*welcome->folderRows(), 2).value(u"name"_s), u"Documents"_s);
        EXPECT_EQ(WelcomeDesk::row(*welcome->folderRows(), 0).value(u"on"_s), true);
    }

    const FileUrl pictures = desk.folder(u"Pictures/Screenshots"_s);
    const FileUrl inbox = desk.folder(u"Inbox"_s);
    Profile normal = desk.model->profile();
    normal.isTest = false;
    // The practice folder is put among the watched ones to show that it is left out of the
    // suggestions.
    desk.model->watchedFolders().setFolders({inbox, downloads, PracticeFiles::folder(normal)});
    // A missing folder and a second Downloads are mixed in. What remains is Downloads,
    // Pictures/Screenshots and Documents, and then Inbox, the one watched folder not named yet.
    desk.usual = {downloads, FileUrl::fromPath(desk.home.filePath(u"Nowhere/Desktop"_s)), pictures, documents,
                  downloads};
    // The profile differs from the model's own only in isTest, and that alone makes the controller
    // use the usual folders.
    const auto welcome = desk.welcome(normal);
    EXPECT_EQ(welcome->suggested(), (QList<FileUrl>{downloads, pictures, documents, inbox}))
        << "a missing Desktop is no choice; the practice folder is kept apart";
    EXPECT_TRUE(welcome->isChosen(pictures));
    EXPECT_TRUE(welcome->isChosen(inbox));
    EXPECT_FALSE(welcome->isChosen(documents));
}

// The main button's title and "Back" per page; on the folders page nothing ticked holds the welcome there, and going
// back keeps every tick and count.
TEST(WelcomeController, PagesGoOnOnlyWithAFolderTicked)
{
    WelcomeDesk desk;
    desk.fill(u"Downloads"_s, 2);
    const auto welcome = desk.welcome();
    // Hears changes only, so the pages walked through below, which all allow going on, add nothing
    // to it.
    QSignalSpy canGoOn(welcome.get(), &WelcomeController::canGoOnChanged);
    const struct
    {
        int page;
        QString title;
        bool back;
    } pages[] = {{0, u"Begin"_s, false}, {1, u"Next"_s, true}, {2, u"Next"_s, true}, {3, u"Start Sorting"_s, true}};
    for (const auto &each : pages) {
        ASSERT_EQ(welcome->page(), each.page);
        EXPECT_EQ(welcome->mainTitle(), each.title);
        EXPECT_EQ(welcome->showsBack(), each.back);
        EXPECT_TRUE(welcome->canGoOn());
        // Not called on the last page, so the welcome is still on page 3 for the back() that
        // follows.
        if (each.page < 3)
            welcome->goOn();
    }
    welcome->back();
    ASSERT_EQ(welcome->page(), 2);
    const FileUrl downloads = desk.folder(u"Downloads"_s);
    // The count has to be in before the page is left, as the test later checks that it was kept.
    desk.waitForCount(*welcome, downloads);
    // Downloads and Desktop are the two ticked at first. Removing one tick still leaves the other,
    // so canGoOn changes once, at the second toggle.
    welcome->toggle(0);
    welcome->toggle(1);
    EXPECT_FALSE(welcome->canGoOn());
    EXPECT_EQ(canGoOn.size(), 1);
    welcome->goOn();
    EXPECT_EQ(welcome->page(), 2) << "nothing ticked: the main button does nothing";
    // Ticks Documents, and one tick is enough to go on.
    welcome->toggle(2);
    EXPECT_TRUE(welcome->canGoOn());
    welcome->goOn();
    welcome->back();
    EXPECT_EQ(welcome->page(), 2);
    EXPECT_EQ(welcome->loose(downloads), 2);
    EXPECT_FALSE(welcome->isChosen(downloads));
    EXPECT_TRUE(welcome->isChosen(desk.folder(u"Documents"_s)));
    welcome->back();
    welcome->back();
    // The third step back from page 2: the first two reach page 0, and this one stays there.
    welcome->back();
    EXPECT_EQ(welcome->page(), 0);
    EXPECT_FALSE(welcome->showsBack());
}

// Each folder is counted once, one at a time, when the folders page shows; the count line follows; a folder that
// can't be listed says so and is unticked once, and a tick given again stays.
TEST(WelcomeController, CountsShowOnTheFoldersPage)
{
    WelcomeDesk desk;
    const FileUrl downloads = desk.folder(u"Downloads"_s), desktop = desk.folder(u"Desktop"_s),
                  documents = desk.folder(u"Documents"_s), screenshots = desk.folder(u"Screenshots"_s),
                  empty = desk.folder(u"Empty"_s);
    desk.fill(u"Downloads"_s, 12);
    desk.fill(u"Documents"_s, 1);
    // A code project: its files are no loose files.
    desk.fill(u"Empty"_s, 3);
    QDir().mkpath(desk.home.filePath(u"Empty/.git"_s));
    // Desktop exists on disk, but its count will answer -1.
    desk.refused = {u"Desktop"_s};
    desk.model->watchedFolders().setFolders({downloads, desktop, documents, screenshots, empty});
    const auto welcome = desk.welcome();
    EXPECT_TRUE(desk.counts.isEmpty()) << "nothing is counted before the folders page";
    EXPECT_EQ(WelcomeDesk::row(*welcome->folderRows(), 0).value(u"line"_s), u"Counting\u2026"_s);
    welcome->goOn();
    welcome->goOn();
    // Empty is last in the list, so the four folders before it have been counted by now.
    desk.waitForCount(*welcome, empty);

    const struct
    {
        FileUrl folder;
        int loose;
        QString line;
        bool on;
    } cases[] = {
        {downloads, 12, u"12 loose files"_s, true},
        {desktop, -1, u"The system hasn\u2019t allowed this folder yet"_s, false},
        {documents, 1, u"1 loose file"_s, false},
        {screenshots, 0, u"Already neat"_s, true},
        {empty, 0, u"Already neat"_s, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.folder.fileName().toStdString());
        EXPECT_EQ(welcome->loose(each.folder), each.loose);
        const QVariantMap row = WelcomeDesk::row(*welcome->folderRows(), each.folder.path());
        EXPECT_EQ(row.value(u"line"_s), each.line);
        // Desktop started ticked and lost its tick when it was refused. Documents is off because
        // it starts that way, not because of its count.
        EXPECT_EQ(row.value(u"on"_s), each.on);
        EXPECT_EQ(row.value(u"refused"_s), each.loose < 0);
    }
    EXPECT_EQ(desk.counts, (QStringList{u"Downloads"_s, u"Desktop"_s, u"Documents"_s, u"Screenshots"_s, u"Empty"_s}));

    // Ticks Desktop again, then leaves the folders page forwards and backwards. Neither return may
    // count again or take the tick away a second time.
    welcome->toggle(1);
    welcome->goOn();
    welcome->back();
    welcome->back();
    welcome->goOn();
    // Gives a new count the chance to start, so that the unchanged number below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(desk.counts.size(), 5) << "leaving and coming back counts nothing again";
    EXPECT_TRUE(welcome->isChosen(desktop)) << "ticked again by the user, it stays";
    EXPECT_EQ(WelcomeController::countLine(std::nullopt), u"Counting\u2026"_s);
}

// A folder added through the chooser comes ticked at the end and alone is counted; one offered already, or none
// given, changes nothing.
TEST(WelcomeController, AddedFoldersComeTickedAndAreCountedAlone)
{
    WelcomeDesk desk;
    const FileUrl downloads = desk.folder(u"Downloads"_s), documents = desk.folder(u"Documents"_s);
    const FileUrl projects = desk.folder(u"Projects"_s);
    desk.fill(u"Projects"_s, 4);
    const auto welcome = desk.welcome();
    welcome->goOn();
    welcome->goOn();
    desk.waitForCount(*welcome, documents);
    // Downloads, Desktop and Documents; the added folder has to bring this to 4.
    ASSERT_EQ(desk.counts.size(), 3);

    // Made after the first three counts are in, so the signal waited for is that of the added
    // folder.
    QSignalSpy counted(welcome.get(), &WelcomeController::counted);
    desk.chooser->given = {projects};
    welcome->addFolder();
    // Checked without waiting, as the queued chooser answers within the call. Only the count
    // arrives later.
    ASSERT_EQ(welcome->offered().size(), 4);
    EXPECT_EQ(welcome->offered().last(), projects);
    EXPECT_TRUE(welcome->isChosen(projects));
    ASSERT_TRUE(counted.wait(test::patience()));
    EXPECT_EQ(welcome->loose(projects), 4);
    EXPECT_EQ(desk.counts.size(), 4) << "only the new folder was counted";
    EXPECT_EQ(WelcomeDesk::row(*welcome->folderRows(), 3).value(u"line"_s), u"4 loose files"_s);

    // Unticked first, so that choosing Downloads again would show if it put the tick back.
    welcome->toggle(0);
    // The same folder written with a slash at the end, which must still be recognised as one
    // already offered.
    desk.chooser->given = {FileUrl::fromPath(downloads.path() + u"/"_s)};
    welcome->addFolder();
    // The queue is empty by now, so this ask gets no folder at all.
    welcome->addFolder();
    QCoreApplication::processEvents();
    EXPECT_EQ(welcome->offered().size(), 4) << "Downloads again, then nothing";
    EXPECT_FALSE(welcome->isChosen(downloads)) << "its tick is left as it was";
}

// Finishing hands the ticked folders, in order, to the model: watched with the practice folder after them, the first
// shown, each read in order, automatic sorting as chosen, the welcome done; the lesson 0.8 seconds later unless it was
// seen. With nothing given, nothing is shown or read.
TEST(WelcomeController, FinishingHandsEveryChoiceToTheModel)
{
    const struct
    {
        const char *name;
        bool tourSeen;
        bool automatic;
        bool nothing;
    } cases[] = {
        {"a first lesson, sorting as files arrive", false, true, false},
        {"the lesson seen, asking first", true, false, false},
        {"no folder at all", false, true, true},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // A new desk for each case, so no setting or finished welcome carries over.
        WelcomeDesk desk;
        AppModel &model = *desk.model;
        const FileUrl downloads = desk.folder(u"Downloads"_s), desktop = desk.folder(u"Desktop"_s);
        const FileUrl practice = PracticeFiles::folder(model.profile());
        model.watchedFolders().setFolders({downloads, desktop, desk.folder(u"Documents"_s), practice});
        // Starts on the practice folder, so a selection that finish() leaves alone can be told
        // from one it sets.
        model.navigation().setSelection(SidebarItem::folderPage(practice));
        PellamSettings settings = model.preferences().settings();
        // Stores the opposite of the choice, so finish() has to make a real change in each case.
        settings.automatic = !each.automatic;
        model.preferences().setSettings(settings);
        model.profile().defaults->set(u"tourSeen"_s, each.tourSeen);

        const auto welcome = desk.welcome();
        welcome->setAutomatic(each.automatic);
        if (each.nothing) {
            // Documents is unticked from the start, so taking away these two ticks leaves no
            // folder chosen.
            welcome->toggle(0);
            welcome->toggle(1);
        }
        QList<FileUrl> scanned;
        QObject::connect(&model.folderPages(), &FolderPages::scanStarting, [&](const FileUrl &folder, bool onlyNew) {
            // Reads for new files only are left out, as they are not the ones finish() asks for.
            if (!onlyNew)
                scanned.append(folder);
        });
        QSignalSpy settingsSaved(&model.preferences(), &Preferences::settingsChanged);
        // Forgets the waits from building the model and the welcome, so those counted below began
        // with finish().
        desk.clock.waits.clear();
        welcome->finish();
        // Return pressed again while the welcome fades: nothing more.
        welcome->finish();

        const QList<FileUrl> chosen = each.nothing ? QList<FileUrl>() : QList<FileUrl>{downloads, desktop};
        // Documents was watched before and is gone, since it wasn't ticked. The practice folder
        // stays although it was never offered.
        EXPECT_EQ(model.watchedFolders().folders(), chosen + QList<FileUrl>{practice});
        EXPECT_EQ(model.preferences().settings().automatic, each.automatic);
        EXPECT_EQ(settingsSaved.size(), 1) << "one settings change";
        EXPECT_TRUE(model.preferences().welcomed());
        EXPECT_EQ(model.profile().defaults->boolean(u"welcomed"_s), true);
        if (each.nothing) {
            EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(practice));
        } else {
            EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(downloads));
            // The welcome's own reads come at once, in order; the watcher's re-arming reads later on its own.
            EXPECT_EQ(scanned.mid(0, 2), chosen);
        }
        EXPECT_EQ(model.lesson().tour(), std::nullopt) << "not before 0.8 seconds";
        // One wait of 800 milliseconds when the lesson is still to come, none when it has been
        // seen. The second finish() must not add another.
        EXPECT_EQ(desk.clock.waitsBesideHousekeeping().count(800), each.tourSeen ? 0 : 1);
        // Ends the pending wait at once, and with it the lesson starts.
        desk.clock.tick();
        EXPECT_EQ(model.lesson().tour(), each.tourSeen ? std::nullopt : std::optional(TourStop::start));
    }
}

// The permission rows follow the permission states: labels, notes and steps per state, the names joined as a list.
TEST(WelcomeController, PermissionRowsFollowTheirStates)
{
    WelcomeDesk desk;
    const auto welcome = desk.welcome();
    // Refers to the controller's own list, so each lookup below sees its latest state, while row()
    // returns a copy that stays as it was.
    const RowList &rows = *welcome->permissionRows();
    ASSERT_EQ(rows.count(), 5);
    QStringList keys;
    for (const QVariantMap &row : rows.rows())
        keys.append(row.value(u"key"_s).toString());
    EXPECT_EQ(keys, (QStringList{u"folders"_s, u"notifications"_s, u"finder"_s, u"intelligence"_s, u"calendar"_s}));

    // A new user: everything to ask for, the model merely off with its steps.
    const struct
    {
        QString key;
        QString title;
        QString ask;
        int steps;
    } fresh[] = {
        {u"folders"_s, u"Your folders"_s, u"Allow\u2026"_s, 0},
        {u"notifications"_s, u"Notifications"_s, u"Allow\u2026"_s, 0},
        {u"finder"_s, u"Rename in the file manager"_s, u"Turn On\u2026"_s, 0},
        {u"intelligence"_s, u"Local language model"_s, u"Turn On\u2026"_s, 3},
        {u"calendar"_s, u"Calendar and Contacts"_s, u"Allow\u2026"_s, 0},
    };
    for (const auto &each : fresh) {
        SCOPED_TRACE(each.key.toStdString());
        const QVariantMap row = WelcomeDesk::row(rows, each.key);
        // True for all five keys: building the welcome asks for nothing by itself.
        EXPECT_EQ(row.value(u"answer"_s), u"unasked"_s);
        EXPECT_EQ(row.value(u"title"_s), each.title);
        EXPECT_EQ(row.value(u"ask"_s), each.ask);
        EXPECT_EQ(row.value(u"steps"_s).toStringList().size(), each.steps);
        EXPECT_EQ(row.value(u"note"_s), QString());
    }
    EXPECT_EQ(WelcomeDesk::row(rows, u"folders"_s).value(u"detail"_s),
              u"Downloads, Desktop, and Documents, so Quillory can read the loose files there and sort them. Quillory "
              u"checks each once."_s);

    // The file manager's commands: steps once the user went to switch them on, until they are on.
    Permissions &access = desk.model->permissions();
    // Going to the settings doesn't allow anything yet; it brings up the three steps, which
    // disappear when refreshFinder() finds the commands switched on.
    access.openFinderSettings();
    EXPECT_EQ(WelcomeDesk::row(rows, u"finder"_s).value(u"steps"_s).toStringList().size(), 3);
    desk.clock.tick();
    access.refreshFinder();
    EXPECT_EQ(WelcomeDesk::row(rows, u"finder"_s).value(u"answer"_s), u"allowed"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"finder"_s).value(u"allowed"_s), u"Allowed"_s);
    EXPECT_TRUE(WelcomeDesk::row(rows, u"finder"_s).value(u"steps"_s).toStringList().isEmpty());

    // The language model, by its status.
    const struct
    {
        ModelStatus status;
        QString answer;
        QString note;
    } model[] = {
        {ModelStatus::ready, u"allowed"_s, QString()},
        {ModelStatus::preparing, u"asking"_s, u"Its model is loading. The tick appears once it\u2019s ready."_s},
        {ModelStatus::unavailable, u"refused"_s,
         u"The local language model isn\u2019t available right now. Quillory uses its own rules until it is."_s},
        {ModelStatus::notSupported, u"unavailable"_s,
         u"This computer can\u2019t run the local language model. Quillory names your files with its own rules "
         u"instead."_s},
    };
    for (const auto &each : model) {
        desk.status = each.status;
        // The status hook is read again only on a refresh; setting desk.status alone leaves the
        // row as it was.
        access.refreshIntelligence();
        const QVariantMap row = WelcomeDesk::row(rows, u"intelligence"_s);
        EXPECT_EQ(row.value(u"answer"_s), each.answer);
        EXPECT_EQ(row.value(u"note"_s), each.note);
        EXPECT_TRUE(row.value(u"steps"_s).toStringList().isEmpty());
    }
    // A row carries the words for its other states too: the model is at notSupported here, and
    // "Turned on" and "Loading…" are still in it.
    EXPECT_EQ(WelcomeDesk::row(rows, u"intelligence"_s).value(u"allowed"_s), u"Turned on"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"intelligence"_s).value(u"busy"_s), u"Loading\u2026"_s);

    // Folders where one can't be listed: asked, then some, with the note naming it.
    QFile::remove(desk.home.filePath(u"Desktop"_s));
    QDir(desk.home.filePath(u"Desktop"_s)).removeRecursively();
    // A plain file takes the place of the folder, so the path exists but can't be listed. The two
    // lines before clear the way for it.
    desk.home.write(u"Desktop"_s, "not a folder");
    welcome->ask(u"folders"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"folders"_s).value(u"answer"_s), u"asking"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"folders"_s).value(u"busy"_s), u"Asking\u2026"_s);
    desk.clock.tick();
    // The tick ends the pretended wait, but the answer can come a little later, so the test waits
    // until it is no longer asking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return access.folders() != Answer::asking; }, test::patience()));
    // Downloads and Documents can be listed and Desktop can't, so the answer is neither allowed
    // nor refused, and the note names the one at fault.
    EXPECT_EQ(WelcomeDesk::row(rows, u"folders"_s).value(u"answer"_s), u"some"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"folders"_s).value(u"note"_s),
              u"Not allowed: Desktop. Quillory can\u2019t sort there until it is."_s);

    // Notifications and the calendar, asked in pretence.
    welcome->ask(u"notifications"_s);
    welcome->ask(u"calendar"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"calendar"_s).value(u"answer"_s), u"asking"_s);
    // Ends both pretended questions together; until then each row shows that it is asking.
    desk.clock.tick();
    EXPECT_EQ(WelcomeDesk::row(rows, u"notifications"_s).value(u"answer"_s), u"allowed"_s);
    EXPECT_EQ(WelcomeDesk::row(rows, u"calendar"_s).value(u"answer"_s), u"allowed"_s);
}

// While the permissions page shows, its states are read at once and then every 1.5 seconds; leaving it stops that.
TEST(WelcomeController, ThePermissionsPageKeepsItsStatesFresh)
{
    WelcomeDesk desk;
    const auto welcome = desk.welcome();
    // Drops the waits from building the desk, so the 1500s counted below belong to the permissions
    // page.
    desk.clock.waits.clear();
    welcome->goOn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.clock.waitsBesideHousekeeping().contains(1500); }, test::patience()));
    EXPECT_EQ(desk.model->permissions().folders(), Answer::allowed) << "a test profile looks at once";
    // Not noticed until the wait ends: the tick lets the page read its states again, and that read
    // finds the model ready.
    desk.status = ModelStatus::ready;
    desk.clock.tick();
    EXPECT_EQ(desk.model->permissions().intelligence(), Answer::allowed);
    // One wait that has ended and one that began after the read.
    EXPECT_EQ(desk.clock.waitsBesideHousekeeping().count(1500), 2) << "and waits again";

    welcome->goOn();
    desk.status = ModelStatus::notSupported;
    // The wait that was still pending ends here, but with the page gone it leads neither to a read
    // nor to a third wait.
    desk.clock.tick();
    EXPECT_EQ(desk.model->permissions().intelligence(), Answer::allowed) << "the page is gone: no more reads";
    EXPECT_EQ(desk.clock.waitsBesideHousekeeping().count(1500), 2);
}

namespace {

// The real WelcomeView over a welcome of a test model, in a window of its own, animations off.
class WelcomeViewTest : public testing::Test
{
protected:
    // The files are written before the controller is made, so the counts come out as 12, 1 and 0.
    // The controller in turn has to exist before the view, which requires it.
    WelcomeViewTest()
    {
        desk.fill(u"Downloads"_s, 12);
        desk.fill(u"Desktop"_s, 1);
        welcome = desk.welcome();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam\n"
                          "Item { id: frame; required property WelcomeController welcome; width: 900; height: 840\n"
                          "EnvironmentValues.animationsOff: true\n"
                          "WelcomeView { anchors.fill: parent; welcome: frame.welcome } }",
                          QUrl(u"qrc:/welcome-view-test.qml"_s));
        frame.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"welcome"_s, QVariant::fromValue(welcome.get())}})));
        // Fatal because the lines below use the frame, and gtest's ASSERT macros can't be used in
        // a constructor.
        if (!frame)
            qFatal("%s", qPrintable(component.errorString()));
        // Only places the frame in the scene. It stays owned by the unique_ptr, unlike an item
        // with the window as its QObject parent.
        frame->setParentItem(window.contentItem());
        window.resize(900, 840);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    }
    // Deletes the view while its controller and the window are still alive.
    ~WelcomeViewTest() override { frame.reset(); }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    QList<QQuickItem *> shown(const QString &name) const { return test::shownNamed(window.contentItem(), name); }
    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window.contentItem(), name); }
    // Clicks the centre of the item in window coordinates. The assertion returns before a null
    // item could be used.
    void click(QQuickItem *item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // One text for each shown item of that name, in the order they are found, so a comparison
    // checks number and order as well as words.
    QStringList texts(const QString &name) const
    {
        QStringList found;
        for (const QQuickItem *item : shown(name))
            found.append(item->property("text").toString());
        return found;
    }
    void pictures(const QString &name)
    {
        // Images may still be loading when the items are in place, and the pictures would lack
        // them.
        test::waitForImages(window.contentItem());
        test::drawInBothLooks(window, *test::environmentOf(frame.get()), u"welcome-"_s + name);
    }

    // First of the members, so it outlives the controller, whose count and usual hooks point into
    // it.
    WelcomeDesk desk;
    std::unique_ptr<WelcomeController> welcome;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> frame;
};

} // namespace

// The hello page: the open blossom, the greeting, the four points in order, four dots with the first large, no "Back"
// and an enabled "Begin".
TEST_F(WelcomeViewTest, TheHelloPageGreetsWithFourPoints)
{
    ASSERT_TRUE(find(u"helloBloom"_s));
    EXPECT_TRUE(find(u"helloBloom"_s)->property("open").toBool());
    EXPECT_EQ(find(u"welcomeLabel"_s)->property("label").toString(), u"Welcome to Quillory"_s);
    EXPECT_EQ(find(u"helloTitle"_s)->property("before").toString(), u"Your files, "_s);
    EXPECT_EQ(find(u"helloTitle"_s)->property("accent").toString(), u"arranged"_s);
    EXPECT_EQ(texts(u"pointTitle"_s), (QStringList{u"It reads what's inside"_s, u"It names and sorts"_s,
                                                   u"It all happens on this computer"_s, u"It tells you softly"_s}));
    EXPECT_TRUE(texts(u"pointDetail"_s).value(1).contains(u"\u201cBirthday dinner 2026-03-14\u201d"_s));
    const QList<QQuickItem *> dots = shown(u"pageDot"_s);
    ASSERT_EQ(dots.size(), 4);
    // The current page's dot is 8 wide and the others 6, so the first being large means page 0.
    EXPECT_EQ(dots[0]->width(), 8);
    EXPECT_EQ(dots[1]->width(), 6);
    EXPECT_FALSE(find(u"welcomeBack"_s));
    EXPECT_EQ(find(u"mainButton"_s)->property("text").toString(), u"Begin"_s);
    EXPECT_TRUE(find(u"mainButton"_s)->isEnabled());
    pictures(u"hello"_s);
}

// Through the pages by button and by Return: the permissions, the folders with their counts, clicks on cards, nothing
// ticked holding Return inert, and the sort cards.
TEST_F(WelcomeViewTest, ThePagesAnswerClicksAndReturn)
{
    click(find(u"mainButton"_s));
    ASSERT_EQ(welcome->page(), 1);
    EXPECT_EQ(shown(u"permission"_s).size(), 5);
    EXPECT_EQ(find(u"permissionsTitle"_s)->property("accent").toString(), u"permissions"_s);
    // The page reads its states when it appears; waiting for the folders' answer keeps the picture
    // from catching them half way.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return desk.model->permissions().folders() == Answer::allowed; }, test::patience()));
    pictures(u"permissions"_s);

    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(welcome->page(), 2);
    // Documents is the last of the three to be counted, so all three lines are final after this.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return welcome->loose(desk.folder(u"Documents"_s)).has_value(); }, test::patience()));
    // One of each wording: several files, a single one without the plural, and none.
    EXPECT_EQ(texts(u"folderCountLine"_s), (QStringList{u"12 loose files"_s, u"1 loose file"_s, u"Already neat"_s}));
    EXPECT_EQ(texts(u"folderName"_s), (QStringList{u"Downloads"_s, u"Desktop"_s, u"Documents"_s}));
    EXPECT_EQ(find(u"addAnotherFolder"_s)->property("text").toString(), u"Add Another Folder\u2026"_s);
    pictures(u"folders"_s);

    // The same item pointers are used through all the clicks below, so a tick has to update its
    // card and not rebuild the list.
    const QList<QQuickItem *> cards = shown(u"folderChoice"_s);
    ASSERT_EQ(cards.size(), 3);
    click(cards[0]);
    // With Downloads and Desktop clicked off nothing is ticked, as Documents was never on.
    click(cards[1]);
    EXPECT_FALSE(find(u"mainButton"_s)->isEnabled());
    // Return has to respect the disabled button, so the key must not reach goOn() by a way of its
    // own.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(welcome->page(), 2) << "Return does nothing while nothing is ticked";
    click(cards[2]);
    EXPECT_TRUE(find(u"mainButton"_s)->isEnabled());
    EXPECT_EQ(cards[2]->property("on"), true);

    click(find(u"mainButton"_s));
    ASSERT_EQ(welcome->page(), 3);
    EXPECT_EQ(find(u"mainButton"_s)->property("text").toString(), u"Start Sorting"_s);
    EXPECT_TRUE(find(u"mainButton"_s)->property("blooms").toBool());
    EXPECT_EQ(texts(u"sortTitle"_s), (QStringList{u"Ask me first"_s, u"Sort as files arrive"_s}));
    // Sorting on arrival is what a new user starts with, and the click below moves the choice to
    // the other card.
    EXPECT_TRUE(find(u"sortArriving"_s)->property("chosen").toBool());
    pictures(u"how-to-sort"_s);
    click(find(u"askFirst"_s));
    EXPECT_FALSE(welcome->automatic());
    EXPECT_TRUE(find(u"askFirst"_s)->property("chosen").toBool());
    EXPECT_FALSE(find(u"sortArriving"_s)->property("chosen").toBool());

    click(find(u"welcomeBack"_s));
    EXPECT_EQ(welcome->page(), 2);
    EXPECT_EQ(texts(u"folderCountLine"_s).value(0), u"12 loose files"_s) << "counts are kept";
}

// Each permission state as the rows draw it: the button, the spinner, the tick, "Open Settings…" with the note, and
// "Not on this computer".
TEST_F(WelcomeViewTest, PermissionStatesDrawTheirControls)
{
    welcome->goOn();
    Permissions &access = desk.model->permissions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return access.folders() == Answer::allowed; }, test::patience()));
    // Finds the row by its key and returns the name of the first control shown in it, in the order
    // of the list, or an empty string if it shows none.
    const auto control = [&](const QString &key) {
        for (QQuickItem *row : shown(u"permission"_s)) {
            if (row->property("key").toString() == key) {
                for (const QString &name : {u"ask"_s, u"busy"_s, u"allowed"_s, u"openSettings"_s, u"notHere"_s}) {
                    if (test::firstShownNamed(row, name))
                        return name;
                }
            }
        }
        return QString();
    };
    EXPECT_EQ(control(u"folders"_s), u"allowed"_s);
    EXPECT_EQ(control(u"notifications"_s), u"ask"_s);
    EXPECT_EQ(control(u"intelligence"_s), u"ask"_s);
    // The language model starts as not enabled, and its row is the only one with steps.
    EXPECT_EQ(shown(u"permissionSteps"_s).size(), 1) << "the model's steps";
    pictures(u"permissions-unasked"_s);

    // The file manager's row gains its steps while the language model, now loading, loses its own.
    // The number stays 1 but means another row.
    access.openFinderSettings();
    welcome->ask(u"notifications"_s);
    desk.status = ModelStatus::preparing;
    access.refreshIntelligence();
    EXPECT_EQ(control(u"notifications"_s), u"busy"_s);
    EXPECT_EQ(control(u"intelligence"_s), u"busy"_s);
    EXPECT_EQ(shown(u"permissionSteps"_s).size(), 1) << "the file manager's steps";
    pictures(u"permissions-asking"_s);

    QFile::remove(desk.home.filePath(u"Desktop"_s));
    QDir(desk.home.filePath(u"Desktop"_s)).removeRecursively();
    // Desktop becomes a plain file, so asking for the folders finds one that can't be listed.
    desk.home.write(u"Desktop"_s, "not a folder");
    welcome->ask(u"folders"_s);
    // Ends the waits of both questions still open, the notifications asked earlier and the folders
    // asked just now.
    desk.clock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return access.folders() == Answer::some; }, test::patience()));
    desk.status = ModelStatus::notSupported;
    access.refreshIntelligence();
    access.refreshFinder();
    // Some folders allowed is drawn like a refusal, with the button to the settings, since the
    // user still has something to change there.
    EXPECT_EQ(control(u"folders"_s), u"openSettings"_s);
    EXPECT_EQ(control(u"intelligence"_s), u"notHere"_s);
    EXPECT_EQ(control(u"finder"_s), u"allowed"_s);
    EXPECT_EQ(control(u"notifications"_s), u"allowed"_s);
    EXPECT_TRUE(
        texts(u"permissionNote"_s).contains(u"Not allowed: Desktop. Quillory can\u2019t sort there until it is."_s));
    pictures(u"permissions-settled"_s);

    // Unavailable is drawn apart from not supported: the row goes from the plain "not here" to a
    // button for the settings.
    desk.status = ModelStatus::unavailable;
    access.refreshIntelligence();
    EXPECT_EQ(control(u"intelligence"_s), u"openSettings"_s);
    pictures(u"permissions-refused"_s);
}
