// The sidebar: its rules without a window, the folder menu on a file manager of the test's own bus, and the real QML
// sidebar in a window of its own, clicked and drawn to PNGs light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/PageArrival.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/WatchedFolders.h"
#include "ModelRows.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include "FakeFileManager.h"
#include "SharedQuickEngine.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

// Drives a SidebarModel built over an AppModel with test services, and reads the result back as
// the rows a view would draw. The tests change folder states, selection, preferences or watched
// folders on the model and expect the sidebar's lists to follow; in the other direction choose(),
// step(), stopSorting() and the footer's calls write to that same model. The view tests inherit
// the model fixture, so clicks and keys in a shown window end in the selection and folders the
// assertions read. The import below pulls in the statically linked QML module that those tests
// load by name.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

TEST(CountPill, ShowsNothingBelowOneAndCapsAt999)
{
    const struct
    {
        int count;
        // A default QString compares equal to an empty one, so the first two cases accept either
        // from countText.
        QString text;
    } cases[] = {{-2, {}}, {0, {}}, {1, u"1"_s}, {999, u"999"_s}, {1000, u"999+"_s}, {48213, u"999+"_s}};
    // 999 is the last count printed as itself; 1000 and 48213 both collapse to "999+", which keeps
    // the pill narrow however many files wait.
    for (const auto &each : cases)
        EXPECT_EQ(SidebarModel::countText(each.count), each.text) << each.count;
    // The label is not capped as the pill is: a count of 1000 reads "999+" in the pill and "1000
    // waiting" here.
    EXPECT_EQ(SidebarModel::countLabel(5), u"5 waiting"_s);
}

TEST(SidebarIcon, DownloadsThenDesktopThenScreenshotsThenAFolder)
{
    // The two special folders are handed to icon() as arguments, so the cases depend neither on
    // the machine's own folders nor on these paths existing.
    const QUrl downloads = folderUrl(u"/home/ann/Downloads"_s);
    const QUrl desktop = folderUrl(u"/home/ann/Desktop"_s);
    // Downloads and Desktop are matched as whole folders, with a trailing slash ignored, while
    // screenshots are recognised by the folder's own name in either case. So "SCREENSHOT archive"
    // gets the camera, but "Screenshots/Holiday" does not, because its last part is "Holiday".
    const struct
    {
        QString path;
        QString symbol;
    } cases[] = {
        {u"/home/ann/Downloads"_s, u"arrow.down.circle.fill"_s},
        {u"/home/ann/Downloads/"_s, u"arrow.down.circle.fill"_s},
        {u"/home/ann/Desktop"_s, u"menubar.dock.rectangle"_s},
        {u"/home/ann/My Screenshots"_s, u"camera.viewfinder"_s},
        {u"/home/ann/SCREENSHOT archive"_s, u"camera.viewfinder"_s},
        {u"/home/ann/Screenshots/Holiday"_s, u"folder.fill"_s},
        {u"/home/ann/Downloads/Old"_s, u"folder.fill"_s},
        // Links are not followed: another path to the same folder is another folder.
        {u"/home/ann/../ann/Downloads"_s, u"folder.fill"_s},
    };
    for (const auto &each : cases) {
        // Parsed from text, the URL keeps its ".." segments and so differs from `downloads`,
        // although both lead to the same place on disk.
        const QUrl url = each.path.contains(u"..") ? QUrl(u"file://"_s + each.path) : folderUrl(each.path);
        EXPECT_EQ(SidebarModel::icon(url, downloads, desktop), each.symbol) << each.path.toStdString();
    }
    // The Downloads test comes first, even for a Downloads folder named like screenshots.
    EXPECT_EQ(SidebarModel::icon(folderUrl(u"/home/ann/Screenshots"_s), folderUrl(u"/home/ann/Screenshots"_s), desktop),
              u"arrow.down.circle.fill"_s);
    // A desktop that names no Downloads folder matches nothing.
    EXPECT_EQ(SidebarModel::icon(folderUrl(u"/home/ann"_s), QUrl(), QUrl()), u"folder.fill"_s);
}

TEST(NamingStatus, SaysHowFilesAreNamedInLinuxWords)
{
    using Status = AppleIntelligence::Status;
    // The switch outranks the status: with it off, ready and notSupported give the same text. With
    // it on, ready alone names the model in the title and is not secondary; the other four keep
    // the rules title and differ in the tip, which says why.
    const struct
    {
        bool on;
        Status status;
        const char *title;
        bool secondary;
        const char *tip;
    } cases[] = {
        {false, Status::ready, "Naming by rules", true, "The local language model is off in Settings."},
        {false, Status::notSupported, "Naming by rules", true, "The local language model is off in Settings."},
        {true, Status::ready, "Naming with the local language model", false,
         "The local language model is naming your files on this computer."},
        {true, Status::notEnabled, "Naming by rules", true,
         "Turn on the local language model in Settings for smarter names. Until then Quillory uses basic rules."},
        {true, Status::notSupported, "Naming by rules", true,
         "This computer can\u2019t run the local language model, so Quillory names files with basic rules."},
        {true, Status::preparing, "Naming by rules", true,
         "The local language model hasn\u2019t finished downloading its model on this computer. Until it does, "
         "Quillory names files with basic rules."},
        {true, Status::unavailable, "Naming by rules", true,
         "The local language model isn\u2019t available right now, so Quillory uses basic rules."},
    };
    for (const auto &each : cases) {
        // The tips hold their curly apostrophe as three UTF-8 bytes in a plain char literal, so
        // they must be decoded with fromUtf8 or the comparison would fail. The closing sentence is
        // added here because it ends the tip in every case.
        const SidebarModel::NamingStatus expected{QString::fromUtf8(each.title), each.secondary,
                                                  QString::fromUtf8(each.tip) +
                                                      u" Click to choose how files are named."_s};
        // The tip is printed on failure because several cases share a title and could not be told
        // apart by it.
        EXPECT_EQ(SidebarModel::namingStatus(each.on, each.status), expected) << each.tip;
    }
    // The model's own status reads as the row of the same name.
    EXPECT_EQ(SidebarModel::statusOf(ModelStatus::ready), Status::ready);
    EXPECT_EQ(SidebarModel::statusOf(ModelStatus::preparing), Status::preparing);
    EXPECT_EQ(SidebarModel::statusOf(ModelStatus::unavailable), Status::unavailable);
    EXPECT_EQ(SidebarModel::statusOf(ModelStatus::notEnabled), Status::notEnabled);
    EXPECT_EQ(SidebarModel::statusOf(ModelStatus::notSupported), Status::notSupported);
}

// `count` proposals waiting in a folder.
FolderState waiting(const FileUrl &folder, int count)
{
    // Starts from a default state, so the folder is not being scanned, and a `count` of 0 gives a
    // state with nothing waiting.
    FolderState state;
    // Each proposal is for a file of its own (scan0.pdf, scan1.pdf and so on), so no two are equal
    // even though they all suggest the same name. The files are not written to disk; the badge
    // needs only their number.
    for (int index = 0; index < count; ++index)
        state.proposals.append(Proposal(folder.appending(u"scan%1.pdf"_s.arg(index)), u"Scan.pdf"_s, std::nullopt,
                                        FileCategory::other, QString(), Proposal::Source::unchanged, std::nullopt));
    return state;
}

// A model over a test profile watching Downloads, "My Screenshots" and "Papers", and a sidebar over it.
class SidebarTest : public testing::Test
{
protected:
    // The model gets its three folders before the sidebar is built over it, so a test starts with
    // the folder rows in place: downloads at 0, screenshots at 1, papers at 2. Many expectations
    // below name rows by these positions.
    SidebarTest()
    {
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        model->watchedFolders().setFolders({downloads, screenshots, papers});
        SidebarModel::Services services;
        // The lambdas read the fixture's plain numbers at the time of the call. Assigning such a
        // number signals nothing, so tests set them first and then change the model.
        services.nudgeCount = [this] { return nudges; };
        services.cleanupCount = [this] { return suggestions; };
        services.similarSets = [this] { return sets; };
        sidebar = std::make_unique<SidebarModel>(ScreenParts::sidebar(*model), std::move(services));
    }

    // The rows of section `index` (0 folders, 1 browse, 2 activity).
    RowList *section(int index) const
    {
        // A section carries its rows as a nested list object inside a variant, which is why it is
        // unpacked as a QObject first. The cast gives null for anything that is not a RowList.
        return qobject_cast<RowList *>(test::rowOf(*sidebar->sections(), index).value(u"rows"_s).value<QObject *>());
    }
    // Every row of every section, in order, as the sidebar shows it.
    QList<QVariantMap> allRows() const
    {
        // The maps are copies taken at the time of the call. After changing the model, ask again
        // rather than reuse a map fetched earlier.
        QList<QVariantMap> rows;
        for (int index = 0; index < sidebar->sections()->rowCount(); ++index)
            rows.append(test::rowsOf(*section(index)));
        return rows;
    }
    // The row of `key` as the sidebar shows it.
    QVariantMap row(const QString &key) const
    {
        for (const QVariantMap &each : allRows()) {
            if (each.value(u"key"_s) == key)
                return each;
        }
        // A function that returns a value cannot use ASSERT, so the failure is recorded and an
        // empty map returned: the test goes on with blank values but is already marked as failed.
        ADD_FAILURE() << "no row " << key.toStdString();
        return {};
    }
    // Returns a list rather than one key, so that two rows highlighted at once fail a test just as
    // surely as none.
    QStringList selectedKeys() const
    {
        QStringList keys;
        for (const QVariantMap &each : allRows()) {
            if (each.value(u"selected"_s).toBool())
                keys.append(each.value(u"key"_s).toString());
        }
        return keys;
    }
    // A row's key is the text form of the selection it stands for. The same string is what
    // choose() takes and, after "row:", what the QML rows are named by.
    static QString folderKey(const FileUrl &folder) { return SidebarItem::folderPage(folder).textForm(); }

    // Declared first because the folders below and the model are built from its path. Members are
    // made in this order and destroyed in reverse, so moving it down would have them use a folder
    // not yet made.
    test::TempFolder home;
    // Taken from QStandardPaths and not put under `home`, because the tests expect this row to
    // carry the Downloads symbol, which a folder of another path would not get.
    const FileUrl downloads = FileUrl::fromPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    const FileUrl screenshots = FileUrl::fromPath(home.filePath(u"My Screenshots"_s));
    const FileUrl papers = FileUrl::fromPath(home.filePath(u"Papers"_s));
    std::unique_ptr<AppModel> model;
    int nudges = 0;
    int suggestions = 0;
    int sets = 0;
    // Declared last so that it is destroyed first, while the model it was built over and the
    // numbers its services read still exist.
    std::unique_ptr<SidebarModel> sidebar;
};

TEST_F(SidebarTest, SectionsRowsAndCountsFollowTheModel)
{
    nudges = 3;
    suggestions = 4;
    sets = 2;
    // Papers has two files waiting and is being read at the same time, so the row has both a count
    // and a reason to show as busy.
    FolderState reading = waiting(papers, 2);
    reading.scanning = true;
    model->folderPages().setStates(
        {{downloads, waiting(downloads, 1000)}, {screenshots, waiting(screenshots, 5)}, {papers, reading}});

    ASSERT_EQ(sidebar->sections()->rowCount(), 3);
    EXPECT_EQ(test::column(*sidebar->sections(), u"title"_s), (QVariantList{u"Folders"_s, u"Browse"_s, u"Activity"_s}));

    const QVariantMap first = row(folderKey(downloads));
    EXPECT_EQ(first.value(u"symbol"_s), u"arrow.down.circle.fill"_s);
    EXPECT_EQ(first.value(u"tint"_s), u"accent"_s);
    EXPECT_EQ(first.value(u"countText"_s), u"999+"_s);
    EXPECT_EQ(first.value(u"countLabel"_s), u"1000 waiting"_s);
    const QVariantMap shots = row(folderKey(screenshots));
    EXPECT_EQ(shots.value(u"title"_s), u"My Screenshots"_s);
    EXPECT_EQ(shots.value(u"symbol"_s), u"camera.viewfinder"_s);
    EXPECT_EQ(shots.value(u"countText"_s), u"5"_s);
    EXPECT_EQ(shots.value(u"folder"_s).toUrl(), QUrl::fromLocalFile(screenshots.path()));
    // Being read: the spinner instead of the badge.
    EXPECT_TRUE(row(folderKey(papers)).value(u"busy"_s).toBool());
    EXPECT_FALSE(shots.value(u"busy"_s).toBool());

    EXPECT_EQ(row(u"browse"_s).value(u"title"_s), u"All Files"_s);
    EXPECT_EQ(row(u"overview"_s).value(u"countText"_s), u"3"_s);
    // History gets no badge, even while the rows on either side of it have counts.
    EXPECT_EQ(row(u"history"_s).value(u"countText"_s), QString());
    // Suggestions and sets of similar photos wait on the clean-up page: its count is both.
    const QVariantMap cleanUp = row(u"cleanup"_s);
    EXPECT_EQ(cleanUp.value(u"title"_s), u"Clean Up"_s);
    EXPECT_EQ(cleanUp.value(u"symbol"_s), u"sparkles"_s);
    EXPECT_EQ(cleanUp.value(u"tint"_s), u"serif"_s);
    // 4 suggestions and 2 sets add up to 6.
    EXPECT_EQ(cleanUp.value(u"count"_s), 6);
    EXPECT_EQ(cleanUp.value(u"countText"_s), u"6"_s);

    // A folder never read shows no badge.
    model->folderPages().setStates({});
    // Clearing the states does not stop the folder being watched, so its row is still found and
    // only the badge goes.
    EXPECT_EQ(row(folderKey(downloads)).value(u"countText"_s), QString());
}

// Before the first folder, what to do first stands in for the pages: no count points at it, no row is highlighted.
TEST_F(SidebarTest, BeforeTheFirstFolderNoCountPointsAtTheWelcome)
{
    // Three nudges are there throughout, so each change of the "overview" count below, 0 and then
    // 3, comes from the welcome being shown or not and not from the number itself.
    nudges = 3;
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    model->preferences().setWelcomed(false);
    model->watchedFolders().setFolders({});
    EXPECT_EQ(row(u"overview"_s).value(u"count"_s), 0);
    EXPECT_EQ(row(u"overview"_s).value(u"countText"_s), QString());
    EXPECT_EQ(selectedKeys(), QStringList()) << "the welcome shows, not the page chosen";
    // One watched folder is enough to end the welcome, although `welcomed` is still false. The
    // page chosen beforehand was kept all along and is highlighted again.
    model->watchedFolders().setFolders({papers});
    EXPECT_EQ(row(u"overview"_s).value(u"count"_s), 3);
    EXPECT_EQ(selectedKeys(), QStringList{u"history"_s});
    // Back to no folders, but now welcomed: the welcome needs both conditions, no folder and not
    // welcomed, so the count stays.
    model->watchedFolders().setFolders({});
    model->preferences().setWelcomed(true);
    EXPECT_EQ(row(u"overview"_s).value(u"count"_s), 3) << "welcomed, the page shows itself";
}

TEST_F(SidebarTest, PairedPagesHighlightTheirRowAndChoosingWritesTheSelection)
{
    using Page = SidebarItem::Page;
    // Insights shares the row of overview, and the file map shares that of history. The selection
    // keeps the page itself; only the highlight falls on the shared row.
    const struct
    {
        SidebarItem selection;
        QString highlighted;
    } cases[] = {
        {SidebarItem::page(Page::insights), u"overview"_s}, {SidebarItem::page(Page::overview), u"overview"_s},
        {SidebarItem::page(Page::fileMap), u"history"_s},   {SidebarItem::page(Page::cleanup), u"cleanup"_s},
        {SidebarItem::page(Page::browse), u"browse"_s},     {SidebarItem::folderPage(papers), folderKey(papers)},
    };
    for (const auto &each : cases) {
        model->navigation().setSelection(each.selection);
        EXPECT_EQ(selectedKeys(), QStringList{each.highlighted}) << each.highlighted.toStdString();
    }

    // Made after the loop, so it counts only what choose() causes: papers to history, then history
    // to screenshots, at least two changes.
    QSignalSpy changed(sidebar.get(), &SidebarModel::selectedKeyChanged);
    sidebar->choose(u"history"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(Page::history));
    sidebar->choose(folderKey(screenshots));
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(screenshots));
    EXPECT_GE(changed.size(), 2);
    // Nothing, or a folder no longer watched, keeps the page shown.
    for (const QString &key : {QString(), u"nowhere"_s, u"folder:/srv/gone"_s})
        sidebar->choose(key);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(screenshots));
}

TEST_F(SidebarTest, ArrowKeysWalkTheRowsFromTheHighlightedOneAndStopAtTheEnds)
{
    using Page = SidebarItem::Page;
    // The rows run on across the sections: downloads, screenshots, papers, browse, overview,
    // history, cleanup. A step from papers therefore lands on browse, and the file map, standing
    // on the history row, steps up to overview. At either end the selection stays where it is
    // instead of wrapping round.
    const struct
    {
        SidebarItem from;
        int by;
        SidebarItem to;
    } cases[] = {
        {SidebarItem::folderPage(downloads), 1, SidebarItem::folderPage(screenshots)},
        {SidebarItem::folderPage(papers), 1, SidebarItem::page(Page::browse)},
        // The insights page reads as its row, "Today".
        {SidebarItem::page(Page::insights), 1, SidebarItem::page(Page::history)},
        {SidebarItem::page(Page::fileMap), -1, SidebarItem::page(Page::overview)},
        {SidebarItem::folderPage(downloads), -1, SidebarItem::folderPage(downloads)},
        {SidebarItem::page(Page::cleanup), 1, SidebarItem::page(Page::cleanup)},
    };
    for (const auto &each : cases) {
        // Each case sets its own starting page, so none depends on where the one before it ended.
        model->navigation().setSelection(each.from);
        sidebar->step(each.by);
        EXPECT_EQ(model->navigation().selection(), each.to) << each.from.textForm().toStdString() << " by " << each.by;
    }
}

TEST_F(SidebarTest, StopSortingMovesOffTheFolderAndTheFooterActs)
{
    // The folder being removed is the one shown. The selection must not be left on a folder no
    // longer watched, so it moves to the first one remaining, here screenshots.
    model->navigation().setSelection(SidebarItem::folderPage(downloads));
    sidebar->stopSorting(QUrl::fromLocalFile(downloads.path()));
    EXPECT_EQ(model->watchedFolders().folders(), (QList<FileUrl>{screenshots, papers}));
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(screenshots));
    sidebar->stopSorting(QUrl::fromLocalFile(screenshots.path()));
    // Chosen explicitly so that the last removal starts from the folder shown, whatever the
    // removal before it selected.
    model->navigation().setSelection(SidebarItem::folderPage(papers));
    sidebar->stopSorting(QUrl::fromLocalFile(papers.path()));
    EXPECT_TRUE(model->watchedFolders().folders().isEmpty());
    // With no folder left to move to, the selection falls back to the history page.
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    // The folders section stays at index 0 with an empty list, so the sections after it keep their
    // positions.
    EXPECT_EQ(section(0)->rowCount(), 0);

    // The auto-sort switch writes the settings, and its texts follow together.
    EXPECT_EQ(sidebar->autoSortState(), u"Off"_s);
    EXPECT_EQ(sidebar->autoSortSymbol(), u"bolt"_s);
    EXPECT_EQ(sidebar->autoSortTip(), u"Off. New files wait in their folder until you sort them."_s);
    sidebar->setAutomatic(true);
    EXPECT_TRUE(model->preferences().settings().automatic);
    // Switching on has two effects that belong together: the setting itself, and a mark of since
    // when sorting is automatic.
    EXPECT_TRUE(model->sortingMarks().automaticSince().has_value());
    EXPECT_EQ(sidebar->autoSortState(), u"On"_s);
    EXPECT_EQ(sidebar->autoSortSymbol(), u"bolt.fill"_s);
    EXPECT_EQ(sidebar->autoSortTip(),
              u"On, even with the window closed. Files already in a folder wait for you to press Sort."_s);

    // The naming status reads the settings and the model, and opens Settings at its pane.
    PellamSettings settings = model->preferences().settings();
    // One field of a full copy is changed and the copy written back, which leaves the other
    // settings, such as the automatic switch set above, as they were.
    settings.useAppleIntelligence = false;
    model->preferences().setSettings(settings);
    EXPECT_EQ(sidebar->namingTitle(), u"Naming by rules"_s);
    // Only the beginning is compared, since the tip goes on with the sentence about clicking.
    EXPECT_TRUE(sidebar->namingTip().startsWith(u"The local language model is off in Settings."_s));
    // Requests are a running count, so the test compares it with its value beforehand instead of
    // expecting a fixed number.
    const int requests = model->navigation().settingsRequests();
    sidebar->showNamingSettings();
    EXPECT_EQ(model->navigation().settingsRequests(), requests + 1);
    EXPECT_EQ(model->navigation().settingsPane(), u"naming"_s);
}

TEST_F(SidebarTest, RowsFollowTheModelOneByOne)
{
    // Qt's model tester watches every list through every step.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    // Fatal mode ends the program at the first breach of the model rules, such as rows changed
    // without the matching begin and end calls, so the step that caused it is easy to find.
    const auto fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;
    testers.push_back(std::make_unique<QAbstractItemModelTester>(sidebar->sections(), fatal));
    for (int index = 0; index < 3; ++index)
        testers.push_back(std::make_unique<QAbstractItemModelTester>(section(index), fatal));
    // Puts the highlight on row 0 before the spies exist, so this change is not counted and the
    // later move of the highlight has a known start.
    model->navigation().setSelection(SidebarItem::folderPage(downloads));
    // One reference serves for the whole test, so the sidebar has to keep this very list object
    // while folders come, go and change places.
    RowList &folders = *section(0);
    QSignalSpy changed(&folders, &RowList::dataChanged);
    QSignalSpy inserted(&folders, &RowList::rowsInserted);
    QSignalSpy removed(&folders, &RowList::rowsRemoved);
    QSignalSpy moved(&folders, &RowList::rowsMoved);
    QSignalSpy reset(&folders, &RowList::modelReset);

    // A new count: its one row, in the badge's roles only.
    model->folderPages().setStates({{screenshots, waiting(screenshots, 5)}});
    ASSERT_EQ(changed.size(), 1);
    // A dataChanged record holds the first index, the last index and the roles. Both indexes being
    // row 1 means that screenshots alone was announced.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(test::rolesTold(folders, changed[0]), (QStringList{u"count"_s, u"countText"_s, u"countLabel"_s}));

    // Another folder shown: the rows that lost and gained the highlight.
    changed.clear();
    // The highlight moves from downloads to papers, so rows 0 and 2 are announced separately; one
    // range from 0 to 2 would also redraw screenshots, which did not change.
    model->navigation().setSelection(SidebarItem::folderPage(papers));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[1][0].toModelIndex().row(), 2);
    EXPECT_EQ(test::rolesTold(folders, changed[1]), QStringList{u"selected"_s});

    // A folder added: one row in; one taken away: one row out; the list reordered: rows moved.
    const FileUrl letters = FileUrl::fromPath(home.filePath(u"Letters"_s));
    model->watchedFolders().setFolders({downloads, screenshots, papers, letters});
    ASSERT_EQ(inserted.size(), 1);
    // The arguments of rowsInserted are parent, first and last, so this is the first new row: 3,
    // the end of a list that held three.
    EXPECT_EQ(inserted[0][1].toInt(), 3);
    EXPECT_EQ(row(folderKey(letters)).value(u"title"_s), u"Letters"_s);
    model->watchedFolders().removeFolder(screenshots);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    // The order goes from downloads, papers, letters to letters, downloads, papers. How many moves
    // that takes is left open; at least one must be reported.
    model->watchedFolders().setFolders({letters, downloads, papers});
    EXPECT_FALSE(moved.isEmpty());
    EXPECT_EQ(test::column(folders, u"key"_s),
              (QVariantList{folderKey(letters), folderKey(downloads), folderKey(papers)}));
    // Still one insertion and one removal after the reordering: rows are really moved, not taken
    // out and put back, which would make a view build their delegates again.
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_TRUE(reset.isEmpty());
}

// The "Today" count is the same whichever page the window opens on: the sidebar gathers what the suggestions are made
// of (folders never read, clean-up, the papers' details) as the home page does, so a file waiting in a folder whose
// page was never opened counts from the first.
TEST(SidebarToday, CountsTheSameWhicheverPageTheWindowOpensOn)
{
    const test::TempFolder home;
    const FileUrl papers = FileUrl::fromPath(home.filePath(u"Papers"_s));
    QFile note(home.write(u"Papers/minutes.txt"_s, "Minutes of the garden club, Tuesday.\n"));
    // Written a minute ago: a file written just now is taken for one still being written.
    ASSERT_TRUE(note.open(QIODevice::ReadWrite));
    // QFile can set a file's time only while the file is open, and ReadWrite opens it without
    // emptying it, so the text written above is kept.
    ASSERT_TRUE(note.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    note.close();
    using Page = SidebarItem::Page;
    for (const SidebarItem &opened : {SidebarItem::page(Page::history), SidebarItem::page(Page::browse),
                                      SidebarItem::page(Page::cleanup), SidebarItem::page(Page::overview)}) {
        SCOPED_TRACE(opened.textForm().toStdString());
        // Each opening page gets a model with a profile folder of its own, so nothing saved in one
        // round can reach the next.
        AppModel model(AppModel::Services::test(home.filePath(u"profile-"_s + opened.textForm())));
        model.watchedFolders().setFolders({papers});
        model.navigation().setSelection(opened);
        // Unlike the fixture, this passes no counts of its own, so the number shown has to come
        // from the model.
        SidebarModel sidebar(ScreenParts::sidebar(model), {});
        // Reads row 0 of section 2 afresh at each call. Without a list it gives -1, which no
        // expected count can equal, so a missing row cannot pass as a count of zero.
        const auto today = [&] {
            RowList *activity =
                qobject_cast<RowList *>(test::rowOf(*sidebar.sections(), 2).value(u"rows"_s).value<QObject *>());
            return activity ? test::rowOf(*activity, 0).value(u"count"_s).toInt() : -1;
        };
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return model.folderPages().state(papers).proposals.size() == 1; }, test::patience()));
        // Taken only after the folder has been read; asked earlier, the number could lack the
        // waiting file and the sidebar would be held to the wrong count.
        const int expected = int(model.needsYou().nudges({}).size());
        // Guards the comparison below, which would hold trivially if both sides were 0.
        EXPECT_GE(expected, 1) << "the file waiting in Papers";
        // The sidebar may catch up a little later than the model, so the count is polled, and on
        // failure the last value seen is printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return today() == expected; }, test::patience())) << today();
    }
}

TEST(FolderMenu, ShowInFileManagerAsksTheBusElseXdgOpen)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const test::TempFolder home;
    AppModel model(AppModel::Services::test(home.path()));
    // The space in the name makes the encoding matter: it must go out as "%20" both on the bus and
    // on the command line.
    const QUrl folder = QUrl::fromLocalFile(home.filePath(u"My Papers"_s));
    // Builds a sidebar with a bus connection of its own name and a fallback that records the
    // command, so both halves of the test differ only in whether a file manager is present.
    const auto sidebarOn = [&](const QString &connection, test::FileManagerFallback &fallback) {
        SidebarModel::Services services;
        services.fileManager = fallback.services(bus.connect(connection));
        return std::make_unique<SidebarModel>(ScreenParts::sidebar(model), std::move(services));
    };
    {
        // Lives only to the end of this block. Once it is gone, the second half finds no file
        // manager on the same bus.
        test::FakeFileManager manager(bus.connect(u"manager"_s));
        QSignalSpy shown(&manager, &test::FakeFileManager::shown);
        test::FileManagerFallback fallback;
        // The sidebar is a temporary, destroyed at the end of this statement, so the request has
        // to be carried out without it.
        sidebarOn(u"asking"_s, fallback)->showInFileManager(folder);
        ASSERT_TRUE(shown.wait(test::patience()));
        EXPECT_EQ(shown[0][0].toStringList(), QStringList{folder.toString(QUrl::FullyEncoded)});
        // With the file manager answering, the fallback must stay unused, or the folder would open
        // twice.
        EXPECT_TRUE(fallback.started.isEmpty());
    }
    test::FileManagerFallback fallback;
    // Set up before the request, so that the decision cannot be announced before anyone listens.
    QSignalSpy decided(&fallback, &test::FileManagerFallback::decided);
    const auto sidebar = sidebarOn(u"nobody"_s, fallback);
    sidebar->showInFileManager(folder);
    ASSERT_TRUE(decided.wait(test::patience()));
    EXPECT_EQ(fallback.started, QStringList{u"xdg-open "_s + folder.toString(QUrl::FullyEncoded)});
}

// The real Sidebar.qml in a window of its own over the test's model.
class SidebarViewTest : public SidebarTest
{
protected:
    // Runs after the fixture's constructor, so the sidebar handed to QML already has its rows.
    void SetUp() override { show("Sidebar", {}, QSize(240, 560)); }

    // The QML type `type` of the module, made with the sidebar and `properties`, alone in a window of `size`.
    void show(const char *type, QVariantMap properties, QSize size)
    {
        // Replacing the window destroys the previous one and the content it owns, which lets a
        // test call show() again for another type.
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The type name becomes a tiny QML document: for "Sidebar" the text is "import Pellam", a
        // line break and "Sidebar {}". The URL gives that text a place to be resolved from and
        // named by in errors.
        component.setData("import Pellam\n" + QByteArray(type) + " {}", QUrl(u"qrc:/sidebar-test.qml"_s));
        // Passed as an initial property so that it is set before the bindings are first evaluated;
        // set after creation, they would first run without a sidebar.
        properties.insert(u"sidebar"_s, QVariant::fromValue<QObject *>(sidebar.get()));
        content = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // Two parents for two purposes: the window as QObject parent owns the item and deletes it,
        // while the content item as visual parent gets it drawn and clicked.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // With animations off, properties can be read straight after a click without waiting for a
        // transition to end.
        environment()->setAnimationsOff(true);
        window->resize(size);
        content->setSize(window->size());
        window->show();
        // Clicks, keys and drawing need a window that is really on screen, and show() alone does
        // not wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }

    // Called once after the suite's last test, not after each one, so all the tests here share one
    // engine.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    EnvironmentValues *environment() const { return test::environmentOf(content); }
    // The shown item named `name`, found through the item tree (a repeater's items have no object parent).
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        // Without `from` the whole window is searched. A null from a failed inner find() does the
        // same, but the failure is by then recorded.
        QQuickItem *item = test::firstShownNamed(from ? from : window->contentItem(), name);
        if (!item)
            ADD_FAILURE() << "no item " << name.toStdString();
        return item;
    }
    void click(const QString &name, Qt::MouseButton button = Qt::LeftButton)
    {
        const QQuickItem *item = find(name);
        ASSERT_TRUE(item);
        // The centre is mapped to scene coordinates, which are the window's, so the click goes
        // through normal hit testing and fails if another item covers the target.
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), button, {}, centre);
    }

    // Belongs to the derived class and so is destroyed before the fixture's members; the QML
    // inside is gone before the sidebar it points to.
    std::unique_ptr<QQuickWindow> window;
    // Not owned here: the window deletes it, and show() points it at the new item.
    QQuickItem *content = nullptr;
};

TEST_F(SidebarViewTest, RowsClickAndTheTodaySymbolBouncesOnlyWhenItsRowBecomesSelected)
{
    // Starts on another page, since a click on a row already selected would not make it become
    // selected.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    QQuickItem *today = find(u"symbol"_s, find(u"row:overview"_s));
    ASSERT_TRUE(today);
    click(u"row:overview"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::overview));
    // "chosen" counts how often the row has become selected, and the click is the first time.
    EXPECT_EQ(today->property("chosen").toInt(), 1);
    // The insights half of the page switch keeps "Today" highlighted: no second bounce.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::insights));
    EXPECT_EQ(today->property("chosen").toInt(), 1);
    EXPECT_TRUE(find(u"row:overview"_s)->property("selected").toBool());

    click(u"autoSortSwitch"_s);
    EXPECT_TRUE(model->preferences().settings().automatic);
    EXPECT_EQ(find(u"autoSortState"_s)->property("text"), u"On"_s);
    const int requests = model->navigation().settingsRequests();
    click(u"namingStatus"_s);
    EXPECT_EQ(model->navigation().settingsRequests(), requests + 1);
}

TEST_F(SidebarViewTest, TheFocusedListAnswersUpAndDownAndBadgesShowTheirCount)
{
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::browse));
    // The click also gives the list keyboard focus, without which the key presses below would not
    // reach it.
    click(u"row:browse"_s);
    ASSERT_TRUE(find(u"sidebarList"_s)->hasActiveFocus());
    // Down goes from browse to overview; the two Ups go back to browse and on across the section
    // border to papers, the last folder.
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::overview));
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(papers));

    model->folderPages().setStates({{screenshots, waiting(screenshots, 5)}});
    QQuickItem *count = find(u"count"_s, find(folderKey(screenshots).prepend(u"row:"_s)));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->property("shownText"), u"5"_s);
    // The badge item found before is read again without a new search, so it has to be updated in
    // place. 1200 is past the cap and reads "999+".
    model->folderPages().setStates({{screenshots, waiting(screenshots, 1200)}});
    EXPECT_EQ(count->property("shownText"), u"999+"_s);
}

TEST_F(SidebarViewTest, ANewCountRedrawsItsOneRowAndKeepsEveryDelegate)
{
    // Walks the item tree anew at each call, so it reports the rows present at that moment.
    const auto rowItems = [this] {
        return test::itemsUnder(window->contentItem(),
                                [](const QQuickItem *item) { return item->objectName().startsWith(u"row:"_s); });
    };
    // A QPointer becomes null when its item is deleted, so a delegate that was rebuilt shows up
    // below instead of leaving a dangling pointer.
    QList<QPointer<QQuickItem>> drawn;
    for (QQuickItem *item : rowItems())
        drawn.append(item);
    // Three folders, then browse, overview, history and cleanup.
    ASSERT_EQ(drawn.size(), 7);
    QSignalSpy changed(section(0), &RowList::dataChanged);
    QSignalSpy reset(section(0), &RowList::modelReset);

    model->folderPages().setStates({{screenshots, waiting(screenshots, 5)}});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_TRUE(reset.isEmpty());
    EXPECT_EQ(find(u"count"_s, find(folderKey(screenshots).prepend(u"row:"_s)))->property("shownText"), u"5"_s);
    const QList<QQuickItem *> after = rowItems();
    EXPECT_EQ(after.size(), drawn.size());
    for (const QPointer<QQuickItem> &item : drawn)
        EXPECT_TRUE(item && after.contains(item.data())) << "a delegate was made again";

    // A folder added makes its one delegate; the others stay.
    model->watchedFolders().setFolders(
        {downloads, screenshots, papers, FileUrl::fromPath(home.filePath(u"Letters"_s))});
    const QList<QQuickItem *> added = rowItems();
    // Seven rows become eight, and the loop below checks that the first seven are the same items
    // as before.
    EXPECT_EQ(added.size(), drawn.size() + 1);
    for (const QPointer<QQuickItem> &item : drawn)
        EXPECT_TRUE(item && added.contains(item.data())) << "a delegate was made again";
}

TEST_F(SidebarViewTest, FolderMenuStopsSortingTheFolder)
{
    model->navigation().setSelection(SidebarItem::folderPage(papers));
    click(folderKey(papers).prepend(u"row:"_s), Qt::RightButton);
    // Looked up among the QObject children rather than with find(), which searches the shown
    // items.
    QObject *menu = content->findChild<QObject *>(u"folderMenu"_s);
    ASSERT_TRUE(menu);
    // The menu is known here only as a QObject, so the signal has to be named by text.
    QSignalSpy opened(menu, SIGNAL(openedChanged()));
    // The menu may be open before the spy exists, and then no further signal would come, so its
    // state is checked first and waited for only if needed.
    ASSERT_TRUE(menu->property("opened").toBool() || opened.wait(test::patience()));
    QQuickItem *stop =
        test::itemsUnder(menu->property("contentItem").value<QQuickItem *>(), [&](const QQuickItem *item) {
            // Compared with the sidebar's own title, so a change of wording does not break the
            // test. If nothing matches, value(0) gives null and the assertion below stops the
            // test.
            return item->property("text") == sidebar->stopSortingTitle();
        }).value(0);
    ASSERT_TRUE(stop);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
    EXPECT_EQ(model->watchedFolders().folders(), (QList<FileUrl>{downloads, screenshots}));
    // The folder shown was removed, so the first remaining one is selected: downloads, not its
    // neighbour screenshots.
    EXPECT_EQ(model->navigation().selection(), SidebarItem::folderPage(downloads));
}

TEST_F(SidebarViewTest, DrawsLightAndDark)
{
    // The values put the different looks of a row into one picture: a capped badge (1200), a plain
    // one (5), a folder being read, and clean-up with 12 and 2 making 14.
    nudges = 3;
    suggestions = 12;
    sets = 2;
    FolderState reading;
    reading.scanning = true;
    model->folderPages().setStates(
        {{downloads, waiting(downloads, 1200)}, {screenshots, waiting(screenshots, 5)}, {papers, reading}});
    model->navigation().setSelection(SidebarItem::folderPage(screenshots));
    sidebar->setAutomatic(true);
    test::drawInBothLooks(*window, *environment(), u"sidebar"_s);
}

TEST_F(SidebarViewTest, PageSwitchShowsAndChoosesItsHalf)
{
    // Replaces the sidebar window made by SetUp with the small switch alone, still over the same
    // sidebar and model.
    show("PageSwitch",
         {{u"first"_s, QVariantMap{{u"title"_s, u"Needs You"_s}, {u"key"_s, u"overview"_s}}},
          {u"second"_s, QVariantMap{{u"title"_s, u"Insights"_s}, {u"key"_s, u"insights"_s}}}},
         QSize(200, 40));
    // History is neither of the two halves, so the second must not appear chosen.
    model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::history));
    EXPECT_FALSE(content->property("secondChosen").toBool());
    click(u"half:insights"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::insights));
    EXPECT_TRUE(content->property("secondChosen").toBool());
    click(u"half:overview"_s);
    EXPECT_EQ(model->navigation().selection(), SidebarItem::page(SidebarItem::Page::overview));
    EXPECT_FALSE(content->property("secondChosen").toBool());
}

TEST(PageArrival, RisesSharpensAndFadesInOrOnlyFadesWhenStill)
{
    // Offset and blur shrink in proportion to what is left: 10 and 5 at the start, 5 and 2.5 at
    // half, 0 at the end. When still, both are 0 from the beginning and only the opacity follows
    // `shown`.
    const struct
    {
        qreal shown;
        bool still;
        qreal offset;
        qreal blur;
    } cases[] = {{0, false, 10, 5}, {0.5, false, 5, 2.5}, {1, false, 0, 0}, {0, true, 0, 0}, {0.5, true, 0, 0}};
    for (const auto &each : cases) {
        // A new object for each case, so no value is carried over from the one before.
        PageArrival arrival;
        arrival.setShown(each.shown);
        arrival.setStill(each.still);
        EXPECT_DOUBLE_EQ(arrival.opacity(), each.shown);
        EXPECT_DOUBLE_EQ(arrival.offset(), each.offset) << each.shown << each.still;
        EXPECT_DOUBLE_EQ(arrival.blur(), each.blur) << each.shown << each.still;
    }
}

} // namespace
