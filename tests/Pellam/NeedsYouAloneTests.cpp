// What needs the user, on its own: the suggestions read from what the test holds, what each button does or asks for,
// the gathering and the badge's held-back count; no application model.
#include "Model/CleanUp.h"
#include "Model/LaunchArguments.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The suggestions over two watched folders, "Inbox" read and "Desk" never read, with a language model switched off.
struct Alone
{
    Alone()
    {
        for (const FileUrl &folder : std::as_const(watched))
            QDir().mkpath(folder.path());
        wait(12);
    }
    // Inbox's page shows `count` files.
    void wait(int count)
    {
        FolderState state;
        for (int n = 0; n < count; ++n) {
            const FileUrl file = inbox.appending(u"f%1.txt"_s.arg(n));
            state.proposals.append(Proposal(file, file.fileName(), std::nullopt, FileCategory::other, {},
                                            Proposal::Source::basicRules, std::nullopt));
        }
        pages.insert(inbox, state);
    }
    QList<Nudge::Kind> kinds() const
    {
        QList<Nudge::Kind> found;
        for (const Nudge &nudge : needs.nudges({}))
            found.append(nudge.kind);
        return found;
    }

    test::TempFolder home;
    FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    FileUrl desk = FileUrl::fromPath(home.filePath(u"Desk"_s));
    QList<FileUrl> watched{inbox, desk};
    QHash<FileUrl, FolderState> pages;
    QHash<FileUrl, KeyDetails> details;
    QDateTime now{QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc()};
    int paperworkReads = 0;
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    Preferences preferences{defaults, LaunchArguments(), nullptr};
    Navigation navigation{defaults};
    CleanUp cleanUp{{[this] { return watched; }, [] { return std::optional<FileUrl>(); }, nullptr,
                     [](const char *, const std::function<void()> &change) { change(); }}};
    NeedsYou needs{{
        .preferences = preferences,
        .navigation = navigation,
        .cleanUp = cleanUp,
        .history = [] { return QList<HistoryEntry>(); },
        .detailCache = [this]() -> const QHash<FileUrl, KeyDetails> & { return details; },
        .watchedFolders = [this] { return watched; },
        .pages = [this]() -> const QHash<FileUrl, FolderState> & { return pages; },
        .waitingCount = [this] { return int(pages.value(inbox).proposals.size()); },
        .modelStatus = [] { return ModelStatus::notEnabled; },
        .now = [this] { return now; },
        .readRecentPaperwork = [this]() -> QCoro::Task<> {
            ++paperworkReads;
            co_return;
        },
    }};
};

Nudge nudge(Nudge::Kind kind, std::optional<FileUrl> url = std::nullopt)
{
    Nudge made;
    made.kind = kind;
    made.url = std::move(url);
    return made;
}

} // namespace

// The folders in order with their waiting files, the settings and the model's status make the suggestions; auto-sort
// switched on by its button is offered no more.
TEST(NeedsYouAlone, SuggestFromWhatTheSourcesSayAndTurnAutoSortOn)
{
    Alone alone;
    const Nudges::Inputs inputs = alone.needs.inputs();
    ASSERT_EQ(inputs.folders.size(), 2);
    EXPECT_EQ(inputs.folders[0].url, alone.inbox);
    EXPECT_EQ(inputs.folders[0].name, u"Inbox"_s);
    EXPECT_EQ(inputs.folders[0].waiting, 12);
    EXPECT_EQ(inputs.folders[1].waiting, 0);
    EXPECT_EQ(inputs.pendingCount, 12);
    EXPECT_EQ(inputs.now, alone.now);
    EXPECT_EQ(alone.kinds(),
              (QList<Nudge::Kind>{Nudge::Kind::waiting, Nudge::Kind::autoSort, Nudge::Kind::intelligence}));
    EXPECT_EQ(alone.needs.nudges({}).constFirst().url, alone.inbox);

    alone.needs.act(nudge(Nudge::Kind::autoSort));
    EXPECT_TRUE(alone.preferences.settings().automatic);
    EXPECT_EQ(alone.kinds(), (QList<Nudge::Kind>{Nudge::Kind::waiting, Nudge::Kind::intelligence}));
}

// A button shows a page or the Settings window itself, and asks the viewer and the rules for the rest; a folder no
// longer watched goes nowhere.
TEST(NeedsYouAlone, ButtonsShowPagesOrAskTheOtherParts)
{
    Alone alone;
    QSignalSpy previews(&alone.needs, &NeedsYou::previewAsked);
    QList<RuleSuggestion> adopted;
    QObject::connect(&alone.needs, &NeedsYou::adoptAsked,
                     [&adopted](const RuleSuggestion &suggestion) { adopted.append(suggestion); });
    const FileUrl bill = alone.desk.appending(u"bill.pdf"_s);

    alone.needs.act(nudge(Nudge::Kind::waiting, FileUrl::fromPath(alone.home.filePath(u"Gone"_s))));
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::page(SidebarItem::Page::history));
    alone.needs.act(nudge(Nudge::Kind::waiting, alone.inbox));
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::folderPage(alone.inbox));
    alone.needs.act(nudge(Nudge::Kind::similar));
    EXPECT_EQ(alone.navigation.selection(), SidebarItem::page(SidebarItem::Page::cleanup));
    alone.needs.act(nudge(Nudge::Kind::intelligence));
    EXPECT_EQ(alone.navigation.settingsRequests(), 1);
    EXPECT_TRUE(alone.navigation.settingsPane());

    alone.needs.act(nudge(Nudge::Kind::due, bill));
    alone.needs.act(nudge(Nudge::Kind::expires));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.constFirst().constFirst().value<FileUrl>(), bill);

    Nudge rule = nudge(Nudge::Kind::rule);
    rule.rule = RuleSuggestion{
        Rule(u"Move invoices to Bills"_s, {FileCategory::invoice}, {}, {}, {}, Rule::Action::move, u"Bills"_s),
        u"You filed three invoices there."_s};
    alone.needs.act(rule);
    EXPECT_EQ(adopted, QList<RuleSuggestion>{*rule.rule});
}

// Gathering asks for the folders never read, looks for clean-up and reads the papers, then tells once.
TEST(NeedsYouAlone, GatheringAsksForUnreadFoldersThenTells)
{
    Alone alone;
    QSignalSpy reads(&alone.needs, &NeedsYou::readAsked);
    QSignalSpy changed(&alone.needs, &NeedsYou::changed);
    QSignalSpy looking(&alone.cleanUp, &CleanUp::lookingForCleanupChanged);

    test::await(alone.needs.gather());
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads.constFirst().constFirst().value<FileUrl>(), alone.desk);
    EXPECT_FALSE(looking.isEmpty());
    EXPECT_EQ(alone.paperworkReads, 1);
    EXPECT_EQ(changed.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !alone.cleanUp.lookingForCleanup() && !alone.cleanUp.lookingForSimilar(); }, test::patience()));
}

// A change within 2 s of the last count is answered with that count; the readers are told when it may be counted
// again.
TEST(NeedsYouAlone, ACountHeldBackIsToldWhenDue)
{
    Alone alone;
    QSignalSpy changed(&alone.needs, &NeedsYou::changed);
    EXPECT_EQ(alone.needs.nudgeCount(), 3);

    alone.wait(1);
    EXPECT_EQ(alone.needs.nudgeCount(), 3);
    ASSERT_TRUE(changed.wait(test::patience()));
    alone.now = alone.now.addSecs(2);
    EXPECT_EQ(alone.needs.nudgeCount(), 2);
}
