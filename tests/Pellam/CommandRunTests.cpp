// Typed move commands end to end: the real command reader on the search entry, the card's sentence and button for
// what was found, and the run moving real files in a temporary folder as one batch of the history.
#include "Commanding.h"

#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/UserMessage.h"
#include "Model/WatchedRoot.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Search/CommandCardModel.h"
#include "Shell/ScreenParts.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using test::Commanding;

// A file can lie in several watched folders at once. For Documents/Scans/a.pdf the innermost
// policy picks Documents/Scans, while firstInOrder picks Documents because it comes first in the
// list. A file in none of them gets its own parent folder as root, whichever policy is asked.
TEST(WatchedRoot, EachPolicyPicksItsFolder)
{
    const auto url = [](const QString &path) { return FileUrl::fromPath(path); };
    // The order matters for firstInOrder: Documents has to stand before the Scans folder inside
    // it, or both policies would give the same answer.
    const QList<FileUrl> folders{url(u"/home/you/Documents"_s), url(u"/home/you/Documents/Scans"_s),
                                 url(u"/home/you/Downloads"_s)};
    struct Case
    {
        QString file;
        WatchedRoot::Policy policy;
        QString root;
    };
    // Documents/Old/b.pdf shows that the root is the watched folder itself, not the subfolder the
    // file happens to be in.
    const Case cases[] = {
        {u"/home/you/Documents/Scans/a.pdf"_s, WatchedRoot::Policy::innermost, u"/home/you/Documents/Scans"_s},
        {u"/home/you/Documents/Scans/a.pdf"_s, WatchedRoot::Policy::firstInOrder, u"/home/you/Documents"_s},
        {u"/home/you/Documents/Old/b.pdf"_s, WatchedRoot::Policy::innermost, u"/home/you/Documents"_s},
        {u"/home/you/Downloads/c.pdf"_s, WatchedRoot::Policy::firstInOrder, u"/home/you/Downloads"_s},
        // A name that only begins like a watched folder is not inside it.
        {u"/home/you/Downloads2/d.pdf"_s, WatchedRoot::Policy::innermost, u"/home/you/Downloads2"_s},
        {u"/tmp/loose/e.pdf"_s, WatchedRoot::Policy::firstInOrder, u"/tmp/loose"_s},
    };
    for (const Case &each : cases)
        EXPECT_EQ(WatchedRoot::of(url(each.file), folders, each.policy).path(), each.root) << each.file.toStdString();
    // The root of the file system already ends in its slash and must come back as "/", not as an
    // empty path.
    EXPECT_EQ(WatchedRoot::of(url(u"/a.pdf"_s), {url(u"/"_s)}, WatchedRoot::Policy::innermost).path(), u"/"_s);
}

// A command needs both words to search for and a folder to move to. Without either, read() gives
// no value and the text stays an ordinary search.
TEST(TypedCommand, ReadsOnlyFilesWordsThatMakeASearch)
{
    // Filler such as "all my" is left out of the search words, while the slash stays in the
    // folder, where it later means nested folders.
    EXPECT_EQ(TypedCommand::read(u"move all my invoices to Taxes/2024"_s),
              (FileCommand{u"invoices"_s, u"Taxes/2024"_s}));
    // The polite opening, "every", "a folder called", the curly quotes and the closing full stop
    // all fall away, leaving "pdf" and "Papers".
    EXPECT_EQ(TypedCommand::read(u"please put every pdf into a folder called \u201cPapers\u201d."_s),
              (FileCommand{u"pdf"_s, u"Papers"_s}));
    // Words the search drops ask for nothing: no command.
    EXPECT_EQ(TypedCommand::read(u"move the to Taxes"_s), std::nullopt);
    // There is no verb and no destination here, so the words are just a search.
    EXPECT_EQ(TypedCommand::read(u"invoices from March"_s), std::nullopt);
}

// What the card says for what the search found, with the real reader on the search entry.
TEST(CommandCard, SaysWhatWouldMoveWhere)
{
    struct Case
    {
        const char *name;
        // May be empty. Then each file's own parent folder serves as its root, as in the last
        // case.
        QStringList watched;
        QStringList files;
        QString text;
        // The destination is named from the root down, with the root's own name first. The
        // two-root form leaves the root out and counts folders instead, as no single name fits
        // both.
        QString sentence;
        QString button;
    };
    // Some cases turn on the root. In "two hits, one root" the file in Downloads/old is still
    // headed for Downloads/Taxes, not for a Taxes inside old. Two roots both called Inbox read as
    // one destination, "Inbox › Taxes", without a count of folders. With Documents and
    // Documents/Scans both watched, the inner one is named.
    const Case cases[] = {
        {"no hits",
         {u"Downloads"_s},
         {},
         u"move invoices to Taxes"_s,
         u"No files match \u201cinvoices\u201d, so nothing would move."_s,
         u"Move 0 Files"_s},
        {"one hit, nested folder",
         {u"Downloads"_s},
         {u"Downloads/a.pdf"_s},
         u"move invoices to Taxes/2024"_s,
         u"Move 1 file into Downloads \u203a Taxes \u203a 2024."_s,
         u"Move 1 File"_s},
        {"two hits, one root",
         {u"Downloads"_s},
         {u"Downloads/a.pdf"_s, u"Downloads/old/b.pdf"_s},
         u"move all my invoices to Taxes"_s,
         u"Move 2 files into Downloads \u203a Taxes."_s,
         u"Move 2 Files"_s},
        {"two roots",
         {u"Downloads"_s, u"Desktop"_s},
         {u"Downloads/a.pdf"_s, u"Desktop/b.pdf"_s},
         u"move invoices to Taxes/2024"_s,
         u"Move 2 files into \u201cTaxes \u203a 2024\u201d in each of 2 folders."_s,
         u"Move 2 Files"_s},
        {"same-named roots",
         {u"one/Inbox"_s, u"two/Inbox"_s},
         {u"one/Inbox/a.pdf"_s, u"two/Inbox/b.pdf"_s},
         u"move invoices to Taxes"_s,
         u"Move 2 files into Inbox \u203a Taxes."_s,
         u"Move 2 Files"_s},
        {"nested root",
         {u"Documents"_s, u"Documents/Scans"_s},
         {u"Documents/Scans/a.pdf"_s},
         u"move invoices to Taxes"_s,
         u"Move 1 file into Scans \u203a Taxes."_s,
         u"Move 1 File"_s},
        {"no watched root",
         {},
         {u"loose/a.pdf"_s},
         u"move invoices to Taxes"_s,
         u"Move 1 file into loose \u203a Taxes."_s,
         u"Move 1 File"_s},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const Commanding commanding;
        commanding.watch(each.watched);
        QList<FileUrl> files;
        for (const QString &name : each.files)
            files.append(commanding.write(name));
        const CommandCardModel card(ScreenParts::commandCard(*commanding.model));
        commanding.type(each.text, files);
        // Whether the card shows depends on the text being a command, not on the hits: it is shown
        // for no hits too, and only canRun() tells the two apart.
        EXPECT_TRUE(card.shown());
        EXPECT_EQ(card.sentence(), each.sentence);
        EXPECT_EQ(card.buttonLabel(), each.button);
        EXPECT_EQ(card.canRun(), !files.isEmpty());
    }
}

// The second text differs from the first only by the missing "move". That alone must take the card
// away, together with its sentence and its permission to run.
TEST(CommandCard, HidesForTextThatIsNoCommand)
{
    const Commanding commanding;
    const CommandCardModel card(ScreenParts::commandCard(*commanding.model));
    QSignalSpy changed(&card, &CommandCardModel::changed);
    commanding.type(u"move invoices to Taxes"_s, {});
    EXPECT_TRUE(card.shown());
    commanding.type(u"invoices to Taxes"_s, {});
    EXPECT_FALSE(card.shown());
    EXPECT_EQ(card.sentence(), QString());
    EXPECT_FALSE(card.canRun());
    // One change for appearing and one for going are the least the card must report. More are
    // allowed, since it may also report steps in between.
    EXPECT_GE(changed.size(), 2);
}

// Four hits go in and three entries come out: the file already in Downloads/Taxes is skipped. The
// others land in the Taxes of their own root, so c.pdf stays on the Desktop's side.
TEST(CommandRun, MovesEveryHitIntoItsOwnRootAsOneBatch)
{
    const Commanding commanding;
    commanding.watch({u"Downloads"_s, u"Desktop"_s});
    // Takes the name a.pdf at the destination, so the file moving in has to become "a 2.pdf". The
    // different contents show afterwards which file is which.
    const FileUrl taken = commanding.write(u"Downloads/Taxes/a.pdf"_s, "the one already there");
    const FileUrl there = commanding.write(u"Downloads/Taxes/kept.pdf"_s);
    const QList<FileUrl> files{commanding.write(u"Downloads/a.pdf"_s, "the one moving"),
                               commanding.write(u"Downloads/old/b.pdf"_s), there, commanding.write(u"Desktop/c.pdf"_s)};
    // Set before the run to show that a run without failures clears a message left from earlier.
    commanding.model->userMessage().setMessage(u"An old message."_s);
    commanding.type(u"move all my invoices to Taxes"_s, files);
    // Watches from after the typing, so only the run's own window requests are counted.
    QSignalSpy windows(&commanding.model->navigation(), &Navigation::windowRequestsChanged);

    commanding.run();

    const QList<HistoryEntry> &history = commanding.model->historyKeeping().history();
    ASSERT_EQ(history.size(), 3);
    const QList<FileUrl> landed{commanding.at(u"Downloads/Taxes/a 2.pdf"_s), commanding.at(u"Downloads/Taxes/b.pdf"_s),
                                commanding.at(u"Desktop/Taxes/c.pdf"_s)};
    // Index 2 is left out because that file was already in place. The rest keep the order of the
    // hits, which is the order the history must have.
    const QList<FileUrl> moved{files[0], files[1], files[3]};
    for (qsizetype index = 0; index < history.size(); ++index) {
        // Entries of one run share a batch, which is what lets the history group them: batches()
        // below holds all three in its first group.
        EXPECT_EQ(history[index].batch, history.first().batch);
        EXPECT_EQ(history[index].from, moved[index]);
        EXPECT_EQ(history[index].to, landed[index]);
        EXPECT_EQ(history[index].category, FileCategory::invoice);
        EXPECT_TRUE(QFile::exists(landed[index].path()));
        EXPECT_FALSE(QFile::exists(moved[index].path()));
    }
    EXPECT_EQ(commanding.contents(taken), u"the one already there"_s);
    EXPECT_EQ(commanding.contents(landed[0]), u"the one moving"_s);
    EXPECT_TRUE(QFile::exists(there.path()));
    EXPECT_EQ(commanding.model->userMessage().message(), std::nullopt);
    // After a run that moved something the search is emptied, the command goes with it, and the
    // history page is selected. The tests below check that none of this happens when nothing
    // moved.
    EXPECT_EQ(commanding.model->searchEntry().searchText(), QString());
    EXPECT_EQ(commanding.model->searchEntry().command(), std::nullopt);
    EXPECT_EQ(commanding.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::history));
    EXPECT_EQ(windows.size(), 1);
    EXPECT_EQ(commanding.model->historyKeeping().batches().first().entries.size(), 3);
}

// A hit already in its destination is neither a move nor a failure. The run leaves the history
// empty and gives no message, and the typed command stays so that it can be changed.
TEST(CommandRun, FilesAlreadyThereMoveNothingAndClearAnOldMessage)
{
    const Commanding commanding;
    commanding.watch({u"Downloads"_s});
    const FileUrl there = commanding.write(u"Downloads/Taxes/2024/a.pdf"_s);
    // Starts on another page than the history, so that an unwanted jump there would be noticed.
    commanding.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::overview));
    commanding.model->userMessage().setMessage(u"An old message."_s);
    commanding.type(u"move invoices to Taxes/2024"_s, {there});

    commanding.run();

    EXPECT_TRUE(commanding.model->historyKeeping().history().isEmpty());
    EXPECT_TRUE(QFile::exists(there.path()));
    EXPECT_EQ(commanding.model->userMessage().message(), std::nullopt);
    EXPECT_EQ(commanding.model->searchEntry().searchText(), u"move invoices to Taxes/2024"_s);
    EXPECT_TRUE(commanding.model->searchEntry().command().has_value());
    EXPECT_EQ(commanding.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::overview));
}

TEST(CommandRun, AFileThatFailsIsOneLineAndTheOthersStillMove)
{
    const Commanding commanding;
    commanding.watch({u"Downloads"_s});
    // at() gives only the path and no file is written there, so moving it has to fail.
    const FileUrl gone = commanding.at(u"Downloads/gone.pdf"_s);
    const FileUrl here = commanding.write(u"Downloads/here.pdf"_s);
    // The missing file comes first, so the run has to go on past a failure to reach the second
    // one.
    commanding.type(u"move invoices to Taxes"_s, {gone, here});

    commanding.run();

    ASSERT_EQ(commanding.model->historyKeeping().history().size(), 1);
    EXPECT_TRUE(QFile::exists(commanding.at(u"Downloads/Taxes/here.pdf"_s).path()));
    ASSERT_TRUE(commanding.model->userMessage().message().has_value());
    // One failure makes one line without a trailing line break. The run still counts as having
    // moved something, so the search text is cleared below.
    EXPECT_FALSE(commanding.model->userMessage().message()->contains(u'\n'))
        << commanding.model->userMessage().message()->toStdString();
    EXPECT_EQ(commanding.model->searchEntry().searchText(), QString());
}

// With nothing moved, the run leaves the search and the page alone, as when the files were already
// there, but here the message has a line for each of the two failures.
TEST(CommandRun, EveryFileFailingKeepsTheCardAndListsEachFailure)
{
    const Commanding commanding;
    commanding.watch({u"Downloads"_s});
    commanding.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::overview));
    commanding.type(u"move invoices to Taxes"_s,
                    {commanding.at(u"Downloads/one.pdf"_s), commanding.at(u"Downloads/two.pdf"_s)});

    commanding.run();

    EXPECT_TRUE(commanding.model->historyKeeping().history().isEmpty());
    ASSERT_TRUE(commanding.model->userMessage().message().has_value());
    EXPECT_EQ(commanding.model->userMessage().message()->split(u'\n').size(), 2)
        << commanding.model->userMessage().message()->toStdString();
    EXPECT_TRUE(commanding.model->searchEntry().command().has_value());
    EXPECT_EQ(commanding.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::overview));
}

// The history's save failure stays in the message, after the failure lines.
TEST(CommandRun, AHistorySaveFailureFollowsTheFailureLines)
{
    // The argument makes saving the history fail, which the second line of the message shows
    // below.
    const Commanding commanding(true);
    commanding.watch({u"Downloads"_s});
    const FileUrl gone = commanding.at(u"Downloads/gone.pdf"_s);
    const FileUrl here = commanding.write(u"Downloads/here.pdf"_s);
    commanding.type(u"move invoices to Taxes"_s, {gone, here});

    commanding.run();

    // The move stands even though its history couldn't be saved.
    EXPECT_TRUE(QFile::exists(commanding.at(u"Downloads/Taxes/here.pdf"_s).path()));
    ASSERT_TRUE(commanding.model->userMessage().message().has_value());
    const QStringList lines = commanding.model->userMessage().message()->split(u'\n');
    // One line for gone.pdf and one for the save. The run must add to the message rather than
    // replace it, or one of the two would be lost.
    ASSERT_EQ(lines.size(), 2) << commanding.model->userMessage().message()->toStdString();
    // Checked from both sides: the first line must not be the save failure and the second must be,
    // which fixes their order.
    EXPECT_FALSE(lines[0].startsWith(u"Quillory couldn\u2019t save its history: "_s));
    EXPECT_TRUE(lines[1].startsWith(u"Quillory couldn\u2019t save its history: "_s)) << lines[1].toStdString();
    EXPECT_EQ(commanding.model->searchEntry().searchText(), QString());
}
