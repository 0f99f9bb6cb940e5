// The folder page's keys over a model of the test's own: the focus walks the board in its order and wraps, Return and
// Space act only on this page's cards, Ctrl+Backspace leaves out only a waiting file, Escape drops the focus.
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/WatchedFolders.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderKeys.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an AppModel over a temporary home, gives it one folder state by hand and sends key codes
// straight to a FolderKeys object, with no window or event loop step in between. The tests set the
// focused card or hovered file on folderPages(), call press(), then read the outcome from
// folderPages() or closerLooks(). The value press() returns matters as much as the outcome: false
// means the key was not used. GoogleTest builds a new fixture for each test, so focus, hover and
// left-out files don't carry over.
class FolderKeysTest : public testing::Test
{
protected:
    FolderKeysTest()
    {
        model = std::make_unique<AppModel>(AppModel::Services::test(home.path()));
        model->watchedFolders().setFolders({inbox});
        FolderState state;
        for (const auto &[name, destination] : {std::pair{u"bill.pdf"_s, u"Finance"_s},
                                                {u"notes.txt"_s, u"Documents"_s},
                                                {u"beach.jpg"_s, u"Images"_s},
                                                {u"bill copy.pdf"_s, u"Duplicates"_s}})
            state.proposals.append(waiting(name, destination));
        // The Images card thus holds two files, this sorted one and the waiting beach.jpg, which
        // lets the Space test tell which of them comes first.
        state.sorted.append(SortedFile{at(u"Images/sunset.jpg"_s), inbox.appending(u"sunset.jpg"_s), u"Images"_s});
        model->folderPages().setStates({{inbox, state}});
        keys = std::make_unique<FolderKeys>(model->folderPages(), model->preferences(), model->closerLooks(), inbox);
    }

    // Makes only the record: no file is written under that name. The destination lies directly
    // under the home folder, beside the inbox and not inside it.
    Proposal waiting(const QString &name, const QString &destination) const
    {
        return Proposal(inbox.appending(name), name, at(destination), FileCategory::other, QString(),
                        Proposal::Source::basicRules, std::nullopt);
    }
    FileUrl at(const QString &path) const { return FileUrl::fromPath(home.filePath(path)); }
    // Builds the board afresh from the inbox's present state at each call, so the result follows
    // later changes to that state.
    QStringList ids() const
    {
        QStringList made;
        for (const CardModel &card : Board::of(model->folderPages().state(inbox), {}).all())
            made.append(card.id);
        return made;
    }
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return keys->press(key, int(modifiers));
    }
    // An empty URL stands for no preview, so a missing preview fails the comparison instead of
    // dereferencing an empty optional.
    QUrl previewed() const
    {
        return model->closerLooks().previewing() ? model->closerLooks().previewing()->shownUrl() : QUrl();
    }

    // Declaration order matters: inbox is computed from home, and members are destroyed in
    // reverse, so keys goes before the model it was built from, and the model before the folder.
    test::TempFolder home;
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderKeys> keys;
};

TEST_F(FolderKeysTest, ArrowsWalkTheBoardInItsOrderAndWrap)
{
    const QStringList order = ids();
    // The cases below rely on this exact order, so a mismatch stops the test here. Images leads
    // although its proposal was added third.
    ASSERT_EQ(order, (QStringList{u"Images"_s, u"Finance"_s, u"Documents"_s, u"Duplicates"_s}));
    // With no focus, or one that is not on the board, the first card is taken whatever the arrow.
    // Otherwise Right goes one forward and Left or Up one back: Documents at index 2 goes Left to
    // Finance at 1, and Up from Images at 0 wraps to Duplicates at 3.
    const struct
    {
        std::optional<QString> from;
        Qt::Key key;
        QString to;
    } cases[] = {
        {std::nullopt, Qt::Key_Left, u"Images"_s},     {std::nullopt, Qt::Key_Down, u"Images"_s},
        {u"Elsewhere"_s, Qt::Key_Up, u"Images"_s},     {u"Images"_s, Qt::Key_Right, u"Finance"_s},
        {u"Duplicates"_s, Qt::Key_Right, u"Images"_s}, {u"Images"_s, Qt::Key_Up, u"Duplicates"_s},
        {u"Documents"_s, Qt::Key_Left, u"Finance"_s},
    };
    for (const auto &each : cases) {
        model->folderPages().setFocusedCard(each.from);
        EXPECT_TRUE(press(each.key));
        EXPECT_EQ(model->folderPages().focusedCard(), each.to) << each.from.value_or(u"none"_s).toStdString();
    }

    // Without states the board has no cards. The focus must be cleared too, since the last case
    // left it on Finance.
    model->folderPages().setStates({});
    model->folderPages().setFocusedCard(std::nullopt);
    EXPECT_FALSE(press(Qt::Key_Right));
    EXPECT_EQ(model->folderPages().focusedCard(), std::nullopt);
}

TEST_F(FolderKeysTest, ReturnOpensOnlyACardOfThisPage)
{
    EXPECT_FALSE(press(Qt::Key_Return));
    // A focus left on another folder's page opens nothing here.
    model->folderPages().setFocusedCard(u"Travel"_s);
    EXPECT_FALSE(press(Qt::Key_Return));
    // The false result alone would not show that no group was opened on the way.
    EXPECT_EQ(model->folderPages().openGroup(), std::nullopt);
    model->folderPages().setFocusedCard(u"Finance"_s);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(model->folderPages().openGroup(), u"Finance"_s);
}

TEST_F(FolderKeysTest, SpaceShowsTheHoveredFileElseTheFocusedCardsFirstFile)
{
    EXPECT_FALSE(press(Qt::Key_Space));
    model->folderPages().setFocusedCard(u"Elsewhere"_s);
    EXPECT_FALSE(press(Qt::Key_Space));
    EXPECT_EQ(model->closerLooks().previewing(), std::nullopt);

    // Sorted files come first, waiting ones after.
    model->folderPages().setFocusedCard(u"Images"_s);
    EXPECT_TRUE(press(Qt::Key_Space));
    // The sorted file is previewed where it lies now, in Images, not at its former place in the
    // inbox.
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(at(u"Images/sunset.jpg"_s).path()));
    model->folderPages().setFocusedCard(u"Finance"_s);
    EXPECT_TRUE(press(Qt::Key_Space));
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(inbox.appending(u"bill.pdf"_s).path()));

    // The tile under the pointer wins over the focused card.
    model->folderPages().setHoveredFile(inbox.appending(u"notes.txt"_s));
    // Finance is still focused, so bill.pdf would be shown if the hovered file did not take
    // precedence.
    EXPECT_TRUE(press(Qt::Key_Space));
    EXPECT_EQ(previewed(), QUrl::fromLocalFile(inbox.appending(u"notes.txt"_s).path()));
}

TEST_F(FolderKeysTest, TheViewerStepsThroughItsNeighboursWithTheFileInFront)
{
    const FileUrl bill = inbox.appending(u"bill.pdf"_s);
    const FileUrl notes = inbox.appending(u"notes.txt"_s);
    // The list lacks the previewed file, which is then put in front: bill with {notes} gives bill,
    // notes.
    model->closerLooks().preview(bill, {notes}, 12.5);
    const Previewing shown = *model->closerLooks().previewing();
    EXPECT_EQ(shown.amongUrls(), (QList<QUrl>{QUrl::fromLocalFile(bill.path()), QUrl::fromLocalFile(notes.path())}));
    EXPECT_EQ(shown.startAt().toDouble(), 12.5);
    // Here notes is already in the list, so the count stays 2 and no second entry is added.
    // Leaving out the start position gives an invalid value, not zero.
    model->closerLooks().preview(notes, {bill, notes});
    EXPECT_EQ(model->closerLooks().previewing()->amongUrls().size(), 2);
    EXPECT_FALSE(model->closerLooks().previewing()->startAt().isValid());
}

TEST_F(FolderKeysTest, CtrlBackspaceLeavesOutOnlyAWaitingFile)
{
    const auto waitingCount = [&] { return model->folderPages().state(inbox).proposals.size(); };
    model->folderPages().setHoveredFile(inbox.appending(u"notes.txt"_s));
    EXPECT_FALSE(press(Qt::Key_Backspace));
    EXPECT_EQ(waitingCount(), 4);
    // An extra Shift does not stop the shortcut; one of the four proposals goes.
    EXPECT_TRUE(press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(waitingCount(), 3);
    // A sorted file has no proposal to leave out.
    model->folderPages().setHoveredFile(at(u"Images/sunset.jpg"_s));
    EXPECT_FALSE(press(Qt::Key_Delete, Qt::ControlModifier));
    EXPECT_EQ(waitingCount(), 3);
}

TEST_F(FolderKeysTest, EscapeDropsTheFocusOrPassesTheKeyOn)
{
    EXPECT_FALSE(press(Qt::Key_Escape));
    model->folderPages().setFocusedCard(u"Finance"_s);
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(model->folderPages().focusedCard(), std::nullopt);
    // A key without a meaning here is passed on as well.
    EXPECT_FALSE(press(Qt::Key_A));
}

} // namespace
