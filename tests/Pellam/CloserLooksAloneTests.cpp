// Closer looks on their own, over pages, a navigation, a history and an engine the test holds: no application model.
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"

#include "ScriptedEngine.h"

#include "Async/Async.h"
#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Looks over two folders' pages, sharpened by a scripted engine; the test sets what the looks read.
struct Alone
{
    Alone()
    {
        QDir().mkpath(home.filePath(u"support"_s));
        FolderPages::Sources held;
        held.settings = [this]() -> const PellamSettings & { return settings; };
        held.makeDeck = [] { return std::make_unique<RecordingDeck>(); };
        held.supportFolder = FileUrl::fromPath(home.filePath(u"support"_s));
        pages = std::make_unique<FolderPages>(std::move(held));
        looks = std::make_unique<CloserLooks>(CloserLooks::Sources{
            .pages = *pages,
            .navigation = navigation,
            .engine = [this] { return test::ScriptedEngine::maker(&script)(settings, Lessons()); },
            .makeEngine = test::ScriptedEngine::maker(&script),
            .settings = [this]() -> const PellamSettings & { return settings; },
            .history = [this] { return history; },
            .easyGoing = [this] { return easyGoing; },
            .withSpring =
                [this](const char *spring, const std::function<void()> &change) {
                    springs.append(QString::fromLatin1(spring));
                    change();
                },
            .pause = [](std::chrono::milliseconds duration, CancelToken stop) { return sleep(duration, stop); },
            .readingRetries = {},
        });
    }
    // Held looks are let go and end, so that no task outlives the test.
    ~Alone()
    {
        script.release();
        EXPECT_TRUE(QTest::qWaitFor([this] { return looks->lookingNow() == 0; }, test::patience()));
    }
    // The page of `folder` shows the files, each wanting a closer look.
    void show(const FileUrl &folder, const QStringList &names)
    {
        FolderState state;
        for (const QString &name : names) {
            const FileUrl file = folder.appending(name);
            script.wantsLook.insert(file);
            state.proposals.append(script.madeUp(file, folder));
        }
        pages->storeState(folder, state);
    }
    QStringList names(const FileUrl &folder) const
    {
        QStringList shown;
        for (const Proposal &proposal : pages->state(folder).proposals)
            shown.append(proposal.newName);
        return shown;
    }

    test::TempFolder home;
    FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    FileUrl desk = FileUrl::fromPath(home.filePath(u"Desk"_s));
    PellamSettings settings;
    QList<HistoryEntry> history;
    bool easyGoing = false;
    QStringList springs;
    test::Script script;
    Navigation navigation{std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s))};
    std::unique_ptr<FolderPages> pages;
    std::unique_ptr<CloserLooks> looks;
};

} // namespace

// The page's files wanting a look are counted, sharpened two at a time and merged into the page in one change.
TEST(CloserLooksAlone, SharpenWhatThePageWantsAndMergeItIn)
{
    Alone alone;
    alone.show(alone.inbox, {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    alone.script.holdsLooks = true;

    alone.looks->lookCloser(alone.inbox);
    EXPECT_EQ(alone.pages->state(alone.inbox).closerLeft, 3);
    EXPECT_EQ(alone.looks->lookingNow(), 2);

    alone.script.release();
    const QStringList sharpened{u"Sharper Named a.txt"_s, u"Sharper Named b.txt"_s, u"Sharper Named c.txt"_s};
    ASSERT_TRUE(QTest::qWaitFor([&] { return alone.names(alone.inbox) == sharpened; }, test::patience()));
    EXPECT_EQ(alone.pages->state(alone.inbox).closerLeft, 0);
    EXPECT_TRUE(std::none_of(alone.pages->state(alone.inbox).proposals.cbegin(),
                             alone.pages->state(alone.inbox).proposals.cend(),
                             [](const Proposal &proposal) { return proposal.sharpens; }));
    EXPECT_TRUE(alone.springs.contains(u"snap"_s));
}

// The open viewer holds every look back; once it closes, an easy-going computer looks at the shown folder alone, one
// file at a time.
TEST(CloserLooksAlone, TheViewerHoldsLooksBackAndEasyGoingServesTheShownFolderAlone)
{
    Alone alone;
    alone.easyGoing = true;
    alone.script.holdsLooks = true;
    alone.navigation.setSelection(SidebarItem::folderPage(alone.desk));
    alone.show(alone.inbox, {u"a.txt"_s});
    alone.show(alone.desk, {u"b.txt"_s, u"c.txt"_s});
    QSignalSpy previewing(alone.looks.get(), &CloserLooks::previewingChanged);

    alone.looks->preview(alone.desk.appending(u"b.txt"_s));
    alone.looks->lookCloser(alone.inbox);
    alone.looks->lookCloser(alone.desk);
    EXPECT_EQ(alone.looks->lookingNow(), 0);

    alone.looks->closePreview();
    EXPECT_EQ(previewing.size(), 2);
    EXPECT_EQ(alone.springs.mid(0, 2), (QStringList{u"float"_s, u"settle"_s}));
    EXPECT_EQ(alone.looks->lookingNow(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alone.script.sharpened.isEmpty(); }, test::patience()));
    EXPECT_EQ(alone.script.sharpened, QList<FileUrl>{alone.desk.appending(u"b.txt"_s)});
}

// The explanation shows the history's entry at once, then the answer of an engine of its own: renaming on, every
// name, no lessons.
TEST(CloserLooksAlone, ExplainWithTheHistoryAndAnEngineOfItsOwn)
{
    Alone alone;
    alone.settings.renameFiles = false;
    alone.settings.onlyUnclearNames = true;
    const FileUrl sorted = alone.desk.appending(u"bill.txt"_s);
    alone.history = {HistoryEntry{.id = QUuid::createUuid(),
                                  .batch = QUuid::createUuid(),
                                  .date = QDateTime::currentDateTimeUtc(),
                                  .from = alone.inbox.appending(u"scan.txt"_s),
                                  .to = sorted,
                                  .undone = false,
                                  .summary = {}}};
    QSignalSpy told(alone.looks.get(), &CloserLooks::explainingChanged);

    alone.looks->explain(sorted);
    ASSERT_TRUE(alone.looks->explaining());
    EXPECT_EQ(alone.looks->explaining()->entry, alone.history.constFirst());
    EXPECT_TRUE(alone.script.made.last().renameFiles);
    EXPECT_FALSE(alone.script.made.last().onlyUnclearNames);
    EXPECT_EQ(alone.script.lessonsMade.last(), Lessons());

    ASSERT_TRUE(told.size() == 2 || told.wait(test::patience()));
    ASSERT_TRUE(alone.looks->explaining()->proposal);
    EXPECT_EQ(alone.looks->explaining()->proposal->newName, u"Named bill.txt"_s);
    EXPECT_EQ(alone.springs.last(), u"snap"_s);
}
