// The Clean Up page's rules, and the page over a real model with lists the test gives: the heading and its line, the
// groups, the similar sets, the Trash confirmation and the sidebar's count.
#include "Screens/Cleanup/CleanupPage.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "Shell/ScreenParts.h"

#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Model/FileMap.h"
#include "Model/HistoryKeeping.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "Insights/Wording.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two layers are checked here. The rules tests call the page's static functions with hand-made
// items, whose paths need no file behind them. The flow tests build a page over an `AppModel` in a
// temporary home. There `CleanupDesk` feeds the page its own lists through two callbacks and sends
// the model's signals by hand, while one test leaves the callbacks out and lets a real search fill
// the page. Searches and set-asides end later, so these tests wait in the event loop before they
// check results.
CleanupItem item(const QString &path, CleanupReason reason, qint64 size = 2'000'000)
{
    return {FileUrl::fromPath(path), std::move(reason), size};
}

CleanupReason installed()
{
    return {CleanupReason::Installed{u"Firefox"_s}};
}
CleanupReason untouched(int days)
{
    return {CleanupReason::Untouched{days}};
}
CleanupReason large()
{
    return {CleanupReason::Large{}};
}

// `copies` counts the others alone, without the best shot: `set(12)` stands for thirteen photos.
// Every set names the same best shot.
SimilarPhotos set(int copies)
{
    SimilarPhotos photos{FileUrl::fromPath(u"/h/Photos/best.jpg"_s), {}};
    for (int n = 0; n < copies; ++n)
        photos.others.append(FileUrl::fromPath(u"/h/Photos/copy %1.jpg"_s.arg(n)));
    return photos;
}

// The page over a model in a test profile, reading the lists the desk holds.
struct CleanupDesk
{
    // The model is made first because the page is built over its parts. Both callbacks capture
    // `this`, so a desk has to stay where it was constructed.
    CleanupDesk()
    {
        auto services = AppModel::Services::test(home.path());
        model = std::make_unique<AppModel>(std::move(services));
        page = std::make_unique<CleanupPage>(
            ScreenParts::main(*model).cleanup,
            CleanupPage::Services{[this] { return cleanup; }, [this] { return similar; }});
    }
    // New lists, announced as the model's part does.
    void show(QList<CleanupItem> items, QList<SimilarPhotos> sets = {})
    {
        // Both lists are in place before either signal goes out, so whatever reacts to the first
        // one already finds the second list new. Assigning the lists alone would announce nothing.
        cleanup = std::move(items);
        similar = std::move(sets);
        emit model->cleanUp().cleanupChanged();
        emit model->cleanUp().similarChanged();
    }

    // Members are destroyed in reverse order: the page goes before the model it is built over,
    // then the lists its callbacks read, and the folder last.
    test::TempFolder home;
    QList<CleanupItem> cleanup;
    QList<SimilarPhotos> similar;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<CleanupPage> page;
};

} // namespace

TEST(CleanupPageRules, GroupsFollowTheirOrderAndLeaveOutAlikes)
{
    // The order is mixed on purpose: an untouched file comes first here, yet its group has to come
    // last, and the installer moves from third place to the front.
    const QList<CleanupItem> items{item(u"/h/D/old.txt"_s, untouched(120)), item(u"/h/D/big.iso"_s, large()),
                                   item(u"/h/D/Setup.dmg"_s, installed()),
                                   item(u"/h/D/copy.jpg"_s, {CleanupReason::Alike{u"best.jpg"_s}}),
                                   item(u"/h/D/older.txt"_s, untouched(400))};
    const QList<CleanupPage::Group> groups = CleanupPage::groupsOf(items);
    ASSERT_EQ(groups.size(), 3);
    // A heading comes in two parts, `title` and `accent`. They are joined here, so the test fixes
    // the words but not where they are split.
    EXPECT_EQ(groups[0].title + groups[0].accent, u"Installers for apps you have"_s);
    EXPECT_EQ(groups[1].title + groups[1].accent, u"Very large"_s);
    EXPECT_EQ(groups[2].title + groups[2].accent, u"Not opened in months"_s);
    // Both untouched files share one group and keep the order they were given in: 120 days, then
    // 400.
    EXPECT_EQ(groups[2].items.size(), 2);
    EXPECT_EQ(groups[2].items[1].url.fileName(), u"older.txt"_s);
    // Reasons without a file make no group: the large file alone gives one group, not three.
    EXPECT_TRUE(CleanupPage::groupsOf({items[1]}).size() == 1);
}

TEST(CleanupPageRules, Texts)
{
    // Sizes go through the same `byteText` the page's wording is compared with, so these
    // expectations don't depend on how it writes a number.
    const QString size = Insights::byteText(2'000'000);
    EXPECT_EQ(CleanupPage::detail(item(u"/h/Downloads/Setup.dmg"_s, installed())),
              u"Firefox is already installed · "_s + size + u" · in Downloads"_s);
    // The wording changes between 364 and 365 days; these two cases hold the boundary from both
    // sides.
    EXPECT_EQ(CleanupPage::detail(item(u"/h/Downloads/a.txt"_s, untouched(364))),
              u"Not opened in 12 months · "_s + size + u" · in Downloads"_s);
    EXPECT_EQ(CleanupPage::detail(item(u"/h/Downloads/a.txt"_s, untouched(365))),
              u"Not opened in over a year · "_s + size + u" · in Downloads"_s);
    const CleanupItem big = item(u"/h/Films/big.iso"_s, large(), 4'000'000'000);
    EXPECT_EQ(CleanupPage::detail(big), u"Takes up "_s + Insights::byteText(4'000'000'000) + u" · in Films"_s);

    // With nothing chosen there is no question to ask, so the title is empty. One file is named,
    // and several are only counted.
    EXPECT_EQ(CleanupPage::trashTitle({}), QString());
    EXPECT_EQ(CleanupPage::trashTitle({item(u"/h/D/Setup.dmg"_s, installed())}), u"Move “Setup.dmg” to the Trash?"_s);
    EXPECT_EQ(CleanupPage::trashTitle({big, big, big}), u"Move 3 files to the Trash?"_s);

    // Up to seven copies need no remainder. Beyond that it is the count less seven: 8 gives “+1”,
    // 12 gives “+5”.
    const std::tuple<qsizetype, QString, QString> copies[] = {
        {1, u"1 near copy"_s, QString()},
        {7, u"7 near copies"_s, QString()},
        {8, u"8 near copies"_s, u"+1"_s},
        {12, u"12 near copies"_s, u"+5"_s},
    };
    for (const auto &[count, line, more] : copies) {
        EXPECT_EQ(CleanupPage::nearCopies(count), line);
        EXPECT_EQ(CleanupPage::more(count), more);
    }

    // A running search decides the line, even when the last argument is true as well.
    EXPECT_EQ(CleanupPage::lineFor({}, true, true), u"Looking through your folders…"_s);
    // The alike file counts in the line although `groupsOf` leaves it out: 4,000,000,000 and
    // 1,000,000 bytes make two files and 4,001,000,000 in all.
    EXPECT_EQ(CleanupPage::lineFor({big, item(u"/h/a"_s, {CleanupReason::Alike{u"b"_s}}, 1'000'000)}, false, true),
              u"2 files, "_s + Insights::byteText(4'001'000'000) +
                  u" in all, you may not need. Set them aside in an “Old files” folder, or move them to the Trash. "
                  "Undo is in History either way."_s);
    EXPECT_EQ(CleanupPage::lineFor({}, false, true), u"Bursts and near-identical photos, each with its best shot."_s);
    EXPECT_EQ(CleanupPage::lineFor({}, false, false), u"Nothing here needs you right now."_s);
}

TEST(CleanupPageFlows, ThePageFollowsTheLists)
{
    CleanupDesk desk;
    CleanupPage &page = *desk.page;
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.headingBefore() + page.headingAccent(), u"Nothing to clear"_s);
    EXPECT_EQ(page.watches().size(), 4);

    QSignalSpy changed(&page, &CleanupPage::changed);
    desk.show(
        {item(desk.home.filePath(u"Setup.dmg"_s), installed()), item(desk.home.filePath(u"a.txt"_s), untouched(200))},
        {set(12), set(1)});
    // `show` sends two signals, so at least two changes are due; the bound leaves room for more.
    EXPECT_GE(changed.size(), 2);
    EXPECT_FALSE(page.empty());
    EXPECT_EQ(page.headingBefore() + page.headingAccent(), u"A little lighter"_s);
    // An installer and an untouched file make two groups; the similar sets are listed apart from
    // them.
    EXPECT_EQ(page.groups().size(), 2);
    const QVariantMap first = page.similarSets().value(0).toMap();
    // Of the twelve others in the first set seven are listed, and the remaining five become “+5”.
    EXPECT_EQ(first.value(u"others"_s).toList().size(), 7);
    EXPECT_EQ(first.value(u"more"_s), u"+5"_s);
    EXPECT_TRUE(page.keepsBestOfEach());
}

// A real search over a watched folder: what the page lists is what the sidebar counts, and a set-aside goes into "Old
// files" as one history entry that the file map leaves out.
TEST(CleanupPageFlows, TheSidebarCountsWhatThePageListsAndSettingAsideKeepsTheFile)
{
    test::TempFolder home;
    AppModel model(AppModel::Services::test(home.path()));
    const FileUrl downloads = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    // Opening a file for writing doesn't create its folder, so the folder has to exist first.
    QDir().mkpath(downloads.path());
    // A large file that takes no room: its size is all the search reads.
    QFile big(downloads.appending(u"big.iso"_s).path());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(600'000'000));
    big.close();
    model.watchedFolders().setFolders({downloads});
    CleanupPage page({model.cleanUp(), model.closerLooks(), nullptr});
    SidebarModel sidebar(ScreenParts::sidebar(model), SidebarModel::Services{});

    // Both searches have to be over before the lists are read, as either one can change what the
    // page and the sidebar show.
    page.lookAgain();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !page.lookingForCleanup() && !page.lookingForSimilar(); }, test::patience()));
    ASSERT_EQ(page.groups().size(), 1);
    const QVariantList listed = page.groups()[0].toMap().value(u"items"_s).toList();
    ASSERT_EQ(listed.size(), 1);
    // Starts at -1, so that a sidebar without a “cleanup” row fails the comparison instead of
    // passing for a count of zero.
    int count = -1;
    // The lists are nested: each section's “rows” value holds a `RowList` of its own, passed as a
    // `QObject` pointer and cast back.
    for (const QVariantMap &section : sidebar.sections()->rows()) {
        for (const QVariantMap &row : qobject_cast<RowList *>(section.value(u"rows"_s).value<QObject *>())->rows()) {
            if (row.value(u"key"_s) == u"cleanup"_s)
                count = row.value(u"count"_s).toInt();
        }
    }
    // The sidebar's number is files and similar sets together, not files alone.
    EXPECT_EQ(count, listed.size() + page.similarSets().size());

    page.setAside(listed[0].toMap().value(u"key"_s).toString());
    // The history entry marks the end of the move, so the checks on disk and on the page wait for
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.historyKeeping().history().size() == 1; }, test::patience()));
    EXPECT_TRUE(QFile::exists(downloads.appending(u"Old files/big.iso"_s).path()));
    EXPECT_FALSE(QFile::exists(big.fileName()));
    EXPECT_TRUE(page.groups().isEmpty());
    EXPECT_TRUE(model.fileMap().rows().isEmpty()) << "a set-aside is no sorted file";
}

TEST(CleanupPageFlows, TheTrashIsAskedForAndCancellingMovesNothing)
{
    CleanupDesk desk;
    CleanupPage &page = *desk.page;
    const QString setup = desk.home.filePath(u"Setup.dmg"_s);
    desk.show({item(setup, installed()), item(desk.home.filePath(u"b.dmg"_s), installed()),
               item(desk.home.filePath(u"c.dmg"_s), installed())});

    // Asking only fills `trashing`; nothing moves while the question stands, and cancelling
    // empties it.
    page.trash(setup);
    EXPECT_EQ(page.trashTitle(), u"Move “Setup.dmg” to the Trash?"_s);
    page.cancelTrash();
    EXPECT_TRUE(page.trashing().isEmpty());
    // The argument is a group's position: all three files are installers, so group 0 holds them
    // all.
    page.trashAll(0);
    EXPECT_EQ(page.trashTitle(), u"Move 3 files to the Trash?"_s);
    // The three files already asked about stay as they are; an unknown path neither replaces nor
    // clears them.
    page.trash(u"/nowhere"_s);
    EXPECT_EQ(page.trashing().size(), 3) << "an unknown file asks nothing";
    page.cancelTrash();
    EXPECT_FALSE(desk.model->cleanUp().settingAside());
    EXPECT_TRUE(desk.model->historyKeeping().history().isEmpty());

    // Files gone since they were found: the set-aside tells which, and nothing is recorded.
    page.setAside(setup);
    // None of the desk's files was ever written to disk, so this move has to fail, and the message
    // is the sign that it was tried.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.model->userMessage().message().has_value(); }, test::patience()));
    EXPECT_TRUE(desk.model->userMessage().message()->contains(u"Setup.dmg"_s))
        << desk.model->userMessage().message()->toStdString();
    EXPECT_TRUE(desk.model->historyKeeping().history().isEmpty());
}
