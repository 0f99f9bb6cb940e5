// Rule suggestions and what needs the user, through the application model over a test profile: kept names offered
// as a rule, refused or adopted, the papers read for their senders, each nudge's button, and the sidebar's badge.
#include "Look/RowList.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/NeedsYou.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/SuggestedRulesList.h"
#include "Model/Suggestions.h"
#include "Model/WatchedFolders.h"
#include "Model/WidgetFeed.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "Shell/ScreenParts.h"

#include "FakeClock.h"
#include "ScriptedEngine.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/HistoryEntries.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile whose clock the test sets and whose start-up waits never end, with a scripted engine.
struct Desk
{
    // The services are filled in completely before they move into the model. The engine's maker
    // holds the address of script and the clock function holds this, so a Desk must stay where it
    // was built.
    Desk()
    {
        auto services = AppModel::Services::test(home.path());
        services.engine = test::ScriptedEngine::maker(&script);
        services.pause = clock.pause();
        services.watchesAtStart = false;
        // Reads the member at each call, so a test moves the model's time just by assigning to
        // now.
        services.now = [this] { return now; };
        model = std::make_unique<AppModel>(std::move(services));
        // A share of its own keeps the store alive after the model is gone, for the flush in the
        // destructor.
        store = model->profile().history;
    }
    ~Desk()
    {
        // The model goes first so that it can add nothing more to the store. The flush then waits
        // for pending writes while the temporary folder still exists, as members are destroyed
        // only after this body.
        model.reset();
        test::await(store->flush());
    }

    UserDefaults &defaults() const { return *model->profile().defaults; }
    // Asks afresh at each call, so a test sees the effect of an adoption or a refusal by calling
    // it again.
    QList<RuleSuggestion> ruleSuggestions() const { return test::await(model->suggestions().ruleSuggestions()); }
    void keepNames(FileCategory kind, int times) const
    {
        for (int n = 0; n < times; ++n)
            model->suggestions().noteKeptName(kind);
    }
    // A sorted paper due tomorrow: its entry and its key details.
    HistoryEntry billDueTomorrow(const QString &name) const
    {
        // The entry is only returned, and the caller appends it to the history. No file is written
        // at its path: the details put in the cache here stand in for reading one.
        HistoryEntry entry = test::makeEntries(1).first();
        entry.to = FileUrl::fromPath(home.filePath(u"Papers/"_s + name));
        KeyDetails details;
        details.due = now.addDays(1);
        // The cache is copied, extended and set as a whole, so the details of bills made earlier
        // stay in it.
        QHash<FileUrl, KeyDetails> cache = model->widgetFeed().detailCache();
        cache.insert(entry.to, details);
        model->widgetFeed().setDetailCache(cache);
        return entry;
    }

    // Declared before the model because the model uses them: members are destroyed in reverse
    // order, so these outlive it.
    test::TempFolder home;
    test::Script script;
    test::FakeClock clock;
    QDateTime now = QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
};

// The count of the sidebar's "Today" row.
int todayCount(SidebarModel &sidebar)
{
    // Relies on the activity section being the last one. Its rows are a list model of their own,
    // carried as a QObject in the section's "rows" value.
    const auto *activity =
        qobject_cast<RowList *>(sidebar.sections()->rows().last().value(u"rows"_s).value<QObject *>());
    for (const QVariantMap &row : activity->rows())
        if (row.value(u"key"_s) == u"overview"_s)
            return row.value(u"count"_s).toInt();
    // A function that returns a value can't use the fatal assertions, so the failure is recorded
    // here and -1 returned, which matches no count a test expects.
    ADD_FAILURE() << "no Today row";
    return -1;
}

// Gives the first nudge of this kind, or nothing if there is none.
std::optional<Nudge> ruleNudge(const QList<Nudge> &nudges)
{
    for (const Nudge &nudge : nudges)
        if (nudge.kind == Nudge::Kind::rule)
            return nudge;
    return std::nullopt;
}

} // namespace

TEST(RuleSuggestions, StoredKeptNamesOfAnotherShapeCountAsEmpty)
{
    struct Case
    {
        const char *what;
        // No value means that nothing was stored under the key, as in a new profile.
        std::optional<QByteArray> stored;
        QHash<FileCategory, int> read;
    };
    // An unknown kind costs only its own entry: the 3 screenshots survive beside the sketch. Text
    // that isn't a JSON object gives an empty result, and so does a lone count that is text, a
    // fraction or negative.
    const Case cases[] = {
        {"missing", std::nullopt, {}},
        {"counts", R"({"screenshot": 3, "invoice": 1})", {{FileCategory::screenshot, 3}, {FileCategory::invoice, 1}}},
        {"a key that is no kind is left out", R"({"screenshot": 3, "sketch": 2})", {{FileCategory::screenshot, 3}}},
        {"not JSON", "screenshot=3", {}},
        {"a list", R"(["screenshot"])", {}},
        {"a count as text", R"({"screenshot": "3"})", {}},
        {"a count with a fraction", R"({"screenshot": 2.5})", {}},
        {"a negative count", R"({"screenshot": -1})", {}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(Suggestions::keptNames(one.stored), one.read);
    }
}

TEST(RuleSuggestions, ThreeKeptNamesOfOneKindOfferTheirRuleAndAdoptingItAddsItLast)
{
    Desk desk;
    PellamSettings settings = desk.model->preferences().settings();
    // A rule of the user's own is there first, so that the test can tell adding at the end from
    // replacing or putting in front.
    const Rule own(u"Put PDFs with tax in Taxes"_s, {}, {u"tax"_s}, {u"pdf"_s}, {}, Rule::Action::move, u"Taxes"_s);
    settings.rules = {own};
    desk.model->preferences().setSettings(settings);
    // With no names kept yet nothing is offered, so the suggestion below comes from the three
    // notes alone.
    EXPECT_TRUE(desk.ruleSuggestions().isEmpty());

    desk.keepNames(FileCategory::screenshot, 3);
    // The counts are stored as JSON bytes of the shape that Suggestions::keptNames reads, one
    // number for each kind.
    EXPECT_EQ(QJsonDocument::fromJson(desk.defaults().data(u"keptNames"_s).value_or(QByteArray())).object(),
              QJsonObject({{u"screenshot"_s, 3}}));
    const QList<RuleSuggestion> rules = desk.ruleSuggestions();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.first().rule.action, Rule::Action::keepName);
    EXPECT_EQ(rules.first().rule.kinds, QSet<FileCategory>{FileCategory::screenshot});

    // On the home page the first suggestion is a nudge; its button adds the rule in one change of the settings.
    const std::optional<Nudge> nudge = ruleNudge(desk.model->needsYou().nudges(rules));
    ASSERT_TRUE(nudge);
    EXPECT_EQ(nudge->id, u"rule-"_s + rules.first().rule.text);
    QSignalSpy settingsChanged(&desk.model->preferences(), &Preferences::settingsChanged);
    desk.model->needsYou().act(*nudge);
    // Exactly one signal: adding the rule and switching it on must not reach listeners as two
    // changes.
    EXPECT_EQ(settingsChanged.size(), 1);
    const QList<Rule> now = desk.model->preferences().settings().rules;
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now.first(), own);
    EXPECT_EQ(now.last(), rules.first().rule);
    EXPECT_TRUE(now.last().isOn);

    // Adopted, it is not offered again, so the nudge is gone.
    const QList<RuleSuggestion> after = desk.ruleSuggestions();
    EXPECT_TRUE(after.isEmpty());
    EXPECT_FALSE(ruleNudge(desk.model->needsYou().nudges(after)));
}

TEST(RuleSuggestions, ARefusedRuleIsNeverOfferedAgainAndStoredRefusalsOfAnotherShapeCountAsEmpty)
{
    Desk desk;
    // A number where a list of texts belongs. It must read as no refusals, so the rule is still
    // offered below, and the first refusal replaces it with a proper list.
    desk.defaults().set(u"dismissedRules"_s, 5);
    desk.keepNames(FileCategory::screenshot, 3);
    const QList<RuleSuggestion> rules = desk.ruleSuggestions();
    ASSERT_EQ(rules.size(), 1);

    desk.model->suggestions().dismiss(rules.first());
    // A second refusal is simply appended, so the stored list holds the text twice. Whoever reads
    // it has to accept duplicates.
    desk.model->suggestions().dismiss(rules.first());
    EXPECT_EQ(desk.defaults().strings(u"dismissedRules"_s),
              (QStringList{rules.first().rule.text, rules.first().rule.text}));
    EXPECT_TRUE(desk.ruleSuggestions().isEmpty());
    // The habit grows; the refusal holds.
    desk.keepNames(FileCategory::screenshot, 1);
    EXPECT_TRUE(desk.ruleSuggestions().isEmpty());
    // Refusing must not add the rule to the settings either.
    EXPECT_TRUE(desk.model->preferences().settings().rules.isEmpty());
}

TEST(RuleSuggestions, TheNewestInvoicesAndReceiptsAreReadForTheirSenders)
{
    Desk desk;
    // The newest entries are at the end. With n for sendersLookedAt there are n + 4 entries, and
    // the last n have the indexes 4 to n + 3. Were n 10, that would be 4 to 13 out of 14.
    QList<HistoryEntry> history = test::makeEntries(int(Suggestions::sendersLookedAt) + 4);
    // Writes a real file, named after its index so that no two share a path, and points the entry
    // at it. It changes the local list, so each call must come before setHistory.
    const auto paper = [&](qsizetype at, std::optional<FileCategory> category, bool undone = false) {
        history[at].to = FileUrl::fromPath(desk.home.write(u"Papers/%1.txt"_s.arg(at), "Invoice from Acme Ltd\n"));
        history[at].category = category;
        history[at].undone = undone;
        return history.at(at).to;
    };
    // Index 3 lies just outside the newest entries and index 4 just inside, which pins the limit
    // to the exact entry.
    const FileUrl tooOld = paper(3, FileCategory::invoice);
    const FileUrl invoice = paper(4, FileCategory::invoice);
    const FileUrl receipt = paper(history.size() - 1, FileCategory::receipt);
    // This one and the contract lie well inside the newest entries, so only the undoing and the
    // category can keep them from being read.
    const FileUrl undone = paper(history.size() - 2, FileCategory::invoice, true);
    const FileUrl letter = paper(history.size() - 3, FileCategory::contract);
    desk.model->historyKeeping().setHistory(history);

    // Called for its side effect: the papers it reads leave their details in the cache, where the
    // checks look.
    desk.ruleSuggestions();
    const QHash<FileUrl, KeyDetails> &read = desk.model->widgetFeed().detailCache();
    EXPECT_TRUE(read.contains(invoice));
    EXPECT_TRUE(read.contains(receipt));
    EXPECT_FALSE(read.contains(tooOld));
    EXPECT_FALSE(read.contains(undone));
    EXPECT_FALSE(read.contains(letter));
}

TEST(RuleSuggestions, TheSectionsListLoadsAndEachAnswerLeavesItAtOnce)
{
    Desk desk;
    // Both kinds reach three kept names, so two rules are on offer.
    desk.keepNames(FileCategory::screenshot, 3);
    desk.keepNames(FileCategory::photo, 4);
    SuggestedRulesList list(desk.model->suggestions());
    EXPECT_EQ(list.rows()->count(), 0);
    QSignalSpy loaded(&list, &SuggestedRulesList::loaded);
    list.load();
    // The signal may come during load() or later. The spy's wait sees only signals still to come,
    // so one that has already arrived is looked for first.
    ASSERT_TRUE(loaded.size() == 1 || loaded.wait(test::patience()));
    ASSERT_EQ(list.rows()->count(), 2);
    // A copy, as the list's own suggestions shrink with each answer below.
    const QList<RuleSuggestion> offered = list.suggestions();
    const QVariantMap first = list.rows()->rows().first();
    EXPECT_EQ(first.value(u"key"_s), offered.first().rule.text);
    EXPECT_EQ(first.value(u"quoted"_s), u"\u201C"_s + offered.first().rule.text + u"\u201D"_s);
    EXPECT_EQ(first.value(u"because"_s), offered.first().because);

    list.dismiss(offered.first().rule.text);
    // The row goes without another load, and only the refused rule's text is stored.
    EXPECT_EQ(list.rows()->count(), 1);
    EXPECT_EQ(desk.defaults().strings(u"dismissedRules"_s), QStringList{offered.first().rule.text});
    list.adopt(offered.last().rule.text);
    EXPECT_EQ(list.rows()->count(), 0);
    EXPECT_EQ(desk.model->preferences().settings().rules, QList<Rule>{offered.last().rule});
    // A text that matches no row, such as one already answered, changes nothing.
    list.adopt(u"no such rule"_s);
    EXPECT_EQ(desk.model->preferences().settings().rules.size(), 1);
    EXPECT_EQ(SuggestedRulesList::texts().value(u"header"_s), u"Suggested from what you do"_s);
}

TEST(NeedsYou, EachButtonDoesItsNudgesAction)
{
    Desk desk;
    const FileUrl folder = FileUrl::fromPath(desk.home.filePath(u"Downloads"_s));
    const FileUrl bill = FileUrl::fromPath(desk.home.filePath(u"Papers/bill.pdf"_s));
    // Sets only the kind and the address, which is what act needs for the kinds tried here.
    const auto nudge = [](Nudge::Kind kind, std::optional<FileUrl> url = std::nullopt) {
        Nudge made;
        made.kind = kind;
        made.url = std::move(url);
        return made;
    };
    NeedsYou &needs = desk.model->needsYou();

    const SidebarItem before = desk.model->navigation().selection();
    needs.act(nudge(Nudge::Kind::waiting, folder));
    // A nudge can outlive its folder's watching. Its button must then leave the selection alone
    // instead of opening a page for that folder.
    EXPECT_EQ(desk.model->navigation().selection(), before) << "a folder no longer watched";
    desk.model->watchedFolders().setFolders({folder});
    needs.act(nudge(Nudge::Kind::waiting, folder));
    EXPECT_EQ(desk.model->navigation().selection(), SidebarItem::folderPage(folder));
    for (const Nudge::Kind kind : {Nudge::Kind::cleanup, Nudge::Kind::similar}) {
        // Set back in each round, or the second kind would pass on the selection the first one
        // left.
        desk.model->navigation().setSelection(SidebarItem::page(SidebarItem::Page::overview));
        needs.act(nudge(kind));
        EXPECT_EQ(desk.model->navigation().selection(), SidebarItem::page(SidebarItem::Page::cleanup));
    }
    needs.act(nudge(Nudge::Kind::due, bill));
    ASSERT_TRUE(desk.model->closerLooks().previewing());
    EXPECT_EQ(desk.model->closerLooks().previewing()->url.path(), bill.path());

    // Automatic sorting must be off to begin with, or the next check would prove nothing.
    ASSERT_FALSE(desk.model->preferences().settings().automatic);
    needs.act(nudge(Nudge::Kind::autoSort));
    EXPECT_TRUE(desk.model->preferences().settings().automatic);
    // Switching it on through the nudge also records since when sorting has been automatic.
    EXPECT_TRUE(desk.model->sortingMarks().automaticSince());

    const int requests = desk.model->navigation().settingsRequests();
    needs.act(nudge(Nudge::Kind::intelligence));
    // The requests are a running count, so the test compares with the value before instead of a
    // fixed number.
    EXPECT_EQ(desk.model->navigation().settingsRequests(), requests + 1);
    EXPECT_EQ(desk.model->navigation().settingsPane(), u"naming"_s);
}

TEST(NeedsYou, TheSidebarBadgeShowsTheCountAndCountsAgainOnceTwoSecondsHavePassed)
{
    Desk desk;
    SidebarModel::Services services;
    // The sidebar's other counts are fixed at zero, which keeps real clean-up work out of this
    // test.
    services.cleanupCount = [] { return 0; };
    services.similarSets = [] { return 0; };
    SidebarModel sidebar(ScreenParts::sidebar(*desk.model), services);
    // This first reading makes the count from which the two seconds run.
    EXPECT_EQ(todayCount(sidebar), 0);
    const QDateTime counted = desk.now;

    // A bill comes in just under 2 s after the count: the badge keeps its count, then counts again once due.
    QSignalSpy changed(&desk.model->needsYou(), &NeedsYou::changed);
    desk.now = counted.addMSecs(1999);
    // At 1999 ms the earlier count still holds, so the badge stays at 0 although the bill is
    // already in the history.
    desk.model->historyKeeping().append({desk.billDueTomorrow(u"power.pdf"_s)});
    EXPECT_EQ(todayCount(sidebar), 0);
    // Drops what the append itself signalled, so that the spy then counts only the signal of the
    // delayed recount.
    changed.clear();
    desk.now = counted.addMSecs(2000);
    // Waiting runs the event loop, which lets the recount happen without another change to the
    // history.
    ASSERT_TRUE(changed.wait(test::patience()));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(todayCount(sidebar), 1);
    EXPECT_EQ(desk.model->needsYou().nudgeCount(), int(desk.model->needsYou().nudges({}).size()));

    // Rule suggestions are the page's alone: the badge leaves them out.
    desk.keepNames(FileCategory::screenshot, 3);
    const QList<RuleSuggestion> rules = desk.ruleSuggestions();
    ASSERT_FALSE(rules.isEmpty());
    // The power bill and the suggested rule make two on the page, while the badge counts the bill
    // alone.
    EXPECT_EQ(desk.model->needsYou().nudges(rules).size(), 2);
    EXPECT_EQ(desk.model->needsYou().nudgeCount(), 1);

    // Long after, a change is counted at once.
    desk.now = counted.addSecs(60);
    desk.model->historyKeeping().append({desk.billDueTomorrow(u"water.pdf"_s)});
    EXPECT_EQ(todayCount(sidebar), 2);
}
