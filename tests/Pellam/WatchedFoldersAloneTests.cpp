// The watched folders on their own, over a preferences file and a folder chooser the test holds: the list, what it
// writes and what each change announces.
#include "Model/FolderChooser.h"
#include "Model/WatchedFolders.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Answers every ask with the folder set, or with none.
class GivenChooser final : public FolderChooser
{
public:
    // A copy: the task takes what it returns.
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override { co_return std::optional<FileUrl>(given); }

    // Empty until a test sets it, which acts as a chooser closed without a choice. It isn't used
    // up, so asking twice gives the same folder twice.
    std::optional<FileUrl> given;
};

// The list with no AppModel around it. The test shares the defaults and the chooser with it, so it
// can change either between two calls.
struct Alone
{
    // Makes up a path inside the temporary home and creates nothing on disk; these tests need no
    // real folders.
    FileUrl folder(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }

    test::TempFolder home;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    std::shared_ptr<GivenChooser> chooser = std::make_shared<GivenChooser>();
    // Comes last, as it is built from the two members above, and the defaults in turn from home.
    WatchedFolders watched{defaults, chooser};
};

} // namespace

TEST(WatchedFoldersAlone, EveryAssignmentWritesAndAnnouncesObserversHearOnlyChanges)
{
    Alone alone;
    QSignalSpy changed(&alone.watched, &WatchedFolders::foldersChanged);
    QSignalSpy assigned(&alone.watched, &WatchedFolders::assigned);
    const QList<FileUrl> folders{alone.folder(u"Inbox"_s), alone.folder(u"Desk"_s)};

    alone.watched.setFolders(folders);
    // Wipes the stored list, so the file can hold it again only if the second, equal assignment
    // writes too. That assignment raises assigned to 2 and leaves foldersChanged at 1.
    alone.defaults->remove(u"folders"_s);
    alone.watched.setFolders(folders);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(assigned.size(), 2);
    EXPECT_EQ(alone.defaults->strings(u"folders"_s), QStringList({folders[0].path(), folders[1].path()}));

    // Replaces the list without foldersChanged: the list is empty now, and the count is still 1.
    alone.watched.startWith({});
    EXPECT_TRUE(alone.watched.folders().isEmpty());
    EXPECT_EQ(changed.size(), 1);
}

TEST(WatchedFoldersAlone, AFolderIsWatchedOnceAndRemovedBetweenItsTwoAnnouncements)
{
    Alone alone;
    QSignalSpy added(&alone.watched, &WatchedFolders::added);
    const FileUrl inbox = alone.folder(u"Inbox"_s);
    alone.watched.watch(inbox);
    // The second call finds the folder in the list already, so it neither adds nor announces it.
    alone.watched.watch(inbox);
    EXPECT_EQ(alone.watched.folders(), QList<FileUrl>{inbox});
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].value<FileUrl>(), inbox);

    QStringList heard;
    // Both listeners note the length of the list at the moment they are called: the folder is
    // still in it at removing and gone at removed.
    QObject::connect(&alone.watched, &WatchedFolders::removing,
                     [&] { heard.append(u"removing, watched: %1"_s.arg(alone.watched.folders().size())); });
    QObject::connect(&alone.watched, &WatchedFolders::removed,
                     [&] { heard.append(u"removed, watched: %1"_s.arg(alone.watched.folders().size())); });
    alone.watched.removeFolder(inbox);
    EXPECT_EQ(heard, QStringList({u"removing, watched: 1"_s, u"removed, watched: 0"_s}));
}

TEST(WatchedFoldersAlone, AChosenFolderJoinsOnceAndIsAnnouncedEachTime)
{
    Alone alone;
    QSignalSpy chosen(&alone.watched, &WatchedFolders::chosen);
    // The chooser has no folder yet, so this ask must announce nothing. An announcement here would
    // put the counts waited for below one ahead.
    alone.watched.addFolder();
    alone.chooser->given = alone.folder(u"Inbox"_s);
    for (int time = 1; time <= 2; ++time) {
        alone.watched.addFolder();
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == time; }, test::patience()));
    }
    // Chosen twice and announced twice, but in the list once.
    EXPECT_EQ(alone.watched.folders(), QList<FileUrl>{*alone.chooser->given});
    EXPECT_EQ(chosen[0][0].value<FileUrl>(), *alone.chooser->given);
}
