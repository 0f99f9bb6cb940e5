/*
 * Exercises the assembled application model by changing one of its parts and then looking at
 * another part, a signal, the stored defaults or the disk. StoredModel supplies the model together
 * with defaults and a folder, so a test can put settings in before the start and read them back
 * later. That folder also holds the power, heat and login files the model goes by, which lets a
 * test change the facts under a running model. Spies are set up before the change they count,
 * since they don't see earlier signals.
 */
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/IndexRefreshing.h"
#include "Model/LoginStart.h"
#include "Model/Navigation.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "Look/Studio.h"
#include "Platform/ArgumentDomain.h"
#include "Platform/UserDefaults.h"

#include "StoredModel.h"

#include "Support/Patience.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Model = test::StoredModel;

} // namespace

// Choosing the page already shown is no change and leaves the card open. Moving to another page
// clears both the open group and the focused card and stores the new page as the last one.
TEST(AppModelPages, AChangeOfPageClosesTheOpenCard)
{
    Model made;
    AppModel &model = *made.model;
    model.folderPages().setOpenGroup(u"Finance"_s);
    model.folderPages().setFocusedCard(u"Finance"_s);
    model.navigation().setSelection(SidebarItem::page(SidebarItem::Page::history)); // the same page
    EXPECT_EQ(model.folderPages().openGroup(), u"Finance"_s);
    EXPECT_EQ(model.folderPages().focusedCard(), u"Finance"_s);

    QSignalSpy pages(&model.navigation(), &Navigation::selectionChanged);
    model.navigation().setSelection(SidebarItem::page(SidebarItem::Page::browse));
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(model.folderPages().openGroup(), std::nullopt);
    EXPECT_EQ(model.folderPages().focusedCard(), std::nullopt);
    EXPECT_EQ(made.defaults().string(u"lastPage"_s), u"browse"_s);
}

// Starts twice. First the stored values count: ~ becomes the home folder, and "folder:" with a
// path reopens that folder's page. Then the -folders argument takes the place of the stored list,
// and a last page that isn't among the folders gives way to the first of them.
TEST(AppModelPages, FoldersAndTheLastPageAtStart)
{
    const test::TempFolder other;
    const QString inbox = other.filePath(u"Inbox"_s);
    {
        Model made({{u"folders"_s, QStringList{u"~/Scans"_s, inbox}}, {u"lastPage"_s, u"folder:"_s + inbox}});
        EXPECT_EQ(made.model->watchedFolders().folders(),
                  (QList<FileUrl>{FileUrl::fromPath(QDir::homePath() + u"/Scans"_s), FileUrl::fromPath(inbox)}));
        EXPECT_EQ(made.model->navigation().selection(), SidebarItem::folderPage(FileUrl::fromPath(inbox)));
    }
    {
        Model made({{u"folders"_s, QStringList{inbox}}, {u"lastPage"_s, u"folder:/gone"_s}},
                   {u"-folders"_s, u"~/In"_s});
        EXPECT_EQ(made.model->watchedFolders().folders(),
                  QList<FileUrl>{FileUrl::fromPath(QDir::homePath() + u"/In"_s)});
        EXPECT_EQ(made.model->navigation().selection(),
                  SidebarItem::folderPage(made.model->watchedFolders().folders().first()));
        EXPECT_EQ(made.defaults().strings(u"folders"_s), QStringList{inbox}); // not written back
    }
}

TEST(AppModelPages, AssigningTheFoldersReArmsTheWatcher)
{
    Model made;
    const test::TempFolder watched;
    const auto folder = FileUrl::fromPath(watched.path());
    QSignalSpy reports(made.model.get(), &AppModel::folderReported);
    made.model->watchedFolders().setFolders({folder});
    made.model->watchedFolders().setFolders({folder}); // an equal list still re-arms
    // The watcher is re-armed on its own queue: a file written before that lands is not seen, so write until one is.
    const QDeadlineTimer deadline(test::patience());
    // Each try writes a new file name, so each is a new arrival. The wait returns at the first
    // report or after a second, and the deadline ends the tries.
    for (int attempt = 0; reports.isEmpty() && !deadline.hasExpired(); ++attempt) {
        watched.write(u"scan %1.pdf"_s.arg(attempt), "%PDF");
        reports.wait(1000);
    }
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first().first().value<FolderChange>().folder, folder);
    EXPECT_EQ(made.defaults().strings(u"folders"_s), QStringList{watched.path()});
    // The report's quiet wait ends with the model, once the event loop hears of it.
    made.model.reset();
    QCoreApplication::processEvents();
}

// Two and three proposals add up to 5 in both counts, even though the source of these proposals is
// "unchanged".
TEST(AppModelPages, WaitingCountSumsTheReadPages)
{
    Model made;
    const Proposal proposal(FileUrl::fromPath(u"/a/scan.pdf"_s), u"Scan.pdf"_s, std::nullopt, FileCategory::other,
                            QString(), Proposal::Source::unchanged, std::nullopt);
    FolderState one;
    one.proposals = {proposal, proposal};
    FolderState two;
    two.proposals = {proposal, proposal, proposal};
    QSignalSpy told(&made.model->folderPages(), &FolderPages::statesChanged);
    made.model->folderPages().setStates({{FileUrl::fromPath(u"/a"_s), one}, {FileUrl::fromPath(u"/b"_s), two}});
    made.model->folderPages().setStates(made.model->folderPages().states());
    EXPECT_EQ(told.size(), 2); // states tell on every assignment
    EXPECT_EQ(made.model->folderPages().waitingCount(), 5);
    EXPECT_EQ(made.model->folderPages().pendingCount(), 5);
    // Asking for a folder without a state gives an empty one and adds nothing: the map still holds
    // two afterwards.
    EXPECT_TRUE(made.model->folderPages().state(FileUrl::fromPath(u"/c"_s)).proposals.isEmpty());
    EXPECT_EQ(made.model->folderPages().states().size(), 2);
}

// The facts are files laid out like Linux's sysfs. Running on battery makes the model easy-going;
// mains power lifts that although the battery file still says Discharging; a zone at its critical
// point brings it back despite the mains. The folders are assigned again before each look at
// waitsForPower, so that the index takes up the new facts.
TEST(AppModelSystem, EasyGoingFollowsTheFactsAndHoldsTheIndexBack)
{
    Model made;
    AppModel &model = *made.model;
    EXPECT_FALSE(model.easyGoing()); // nothing known is not easy-going
    model.watchedFolders().setFolders({});
    EXPECT_FALSE(model.indexRefreshing().waitsForPower());

    made.folder.write(u"sys/power/BAT0/type"_s, "Battery\n");
    made.folder.write(u"sys/power/BAT0/status"_s, "Discharging\n");
    EXPECT_TRUE(model.easyGoing()); // noticed at the next read
    model.watchedFolders().setFolders({});
    EXPECT_TRUE(model.indexRefreshing().waitsForPower());

    made.folder.write(u"sys/power/AC/type"_s, "Mains\n");
    made.folder.write(u"sys/power/AC/online"_s, "1\n");
    EXPECT_FALSE(model.easyGoing());
    // Sysfs gives thousandths of a degree: 95000 is 95 °C, equal to the critical point set below,
    // and reaching it is enough.
    made.folder.write(u"sys/thermal/thermal_zone0/temp"_s, "95000\n");
    made.folder.write(u"sys/thermal/thermal_zone0/trip_point_0_type"_s, "critical\n");
    made.folder.write(u"sys/thermal/thermal_zone0/trip_point_0_temp"_s, "95000\n");
    EXPECT_TRUE(model.easyGoing());
}

// The state and the autostart entry go together: on means the file exists, off means it is gone.
// Switching on a second time is no change and sends no signal.
TEST(AppModelSystem, TheLoginItemFollowsTheEntry)
{
    Model made;
    AppModel &model = *made.model;
    const QString entry = made.folder.filePath(u"autostart/com.quillory.app.desktop"_s);
    EXPECT_FALSE(model.loginStart().opensAtLogin());

    QSignalSpy told(&model.loginStart(), &LoginStart::opensAtLoginChanged);
    model.loginStart().setOpensAtLogin(true);
    EXPECT_TRUE(model.loginStart().opensAtLogin());
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_FALSE(model.loginStart().loginItemNeedsApproval());
    model.loginStart().setOpensAtLogin(true);
    EXPECT_EQ(told.size(), 1);
    model.loginStart().setOpensAtLogin(false);
    EXPECT_FALSE(model.loginStart().opensAtLogin());
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(model.userMessage().message(), std::nullopt);
}

TEST(AppModelSystem, AFailingLoginSwitchSaysSoAndShowsTheRealState)
{
    Model made;
    AppModel &model = *made.model;
    // A file where the autostart folder should be: the entry can't be written.
    made.folder.write(u"autostart"_s, "not a folder");
    model.loginStart().setOpensAtLogin(true);
    // Has to stop the test when there is no message, because the checks below dereference the
    // optional.
    ASSERT_TRUE(model.userMessage().message().has_value());
    EXPECT_TRUE(model.userMessage().message()->startsWith(u"Quillory couldn’t change its login setting: "_s))
        << model.userMessage().message()->toStdString();
    // Something must follow the prefix, the reason for the failure; its wording is left open.
    EXPECT_GT(model.userMessage().message()->size(), u"Quillory couldn’t change its login setting: "_s.size());
    EXPECT_FALSE(model.loginStart().opensAtLogin());
}

// Paths are matched by their ends, as the home folder differs between machines. The size check
// keeps the two index reads inside the list and allows further folders after Downloads and
// Desktop.
TEST(AppModelSystem, DefaultFoldersComeFromTheUsersFolders)
{
    const auto folders = WatchedFolders::defaultFolders();
    ASSERT_GE(folders.size(), 2);
    EXPECT_TRUE(folders[0].path().endsWith(u"/Downloads"_s)) << folders[0].path().toStdString();
    EXPECT_TRUE(folders[1].path().endsWith(u"/Desktop"_s)) << folders[1].path().toStdString();
    EXPECT_TRUE(WatchedFolders::extraPlaces().isEmpty());
}
