/*
 * Runs the search against a real index of files in a temporary folder and checks what the search
 * entry shows from the first key typed to the final hits and the answer. A fixture joins the
 * model, the search, a clock moved by hand and a content search whose result each test sets, so
 * that a test can stop between the quick pass and the content search. Files must be written and
 * indexed before a text is searched. Other tests call the merging of index, history and proposals
 * directly, and the rest follow a refresh: its delay, progress, battery rule and early end.
 */
#include "Model/IndexRefreshing.h"
#include "Model/IndexedSearch.h"

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/WatchedFolders.h"

#include "FakeClock.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::FakeClock;

// The hits' file names, in alphabetical order.
QStringList names(const QList<SearchHit> &hits)
{
    QStringList found;
    for (const SearchHit &hit : hits)
        found.append(hit.id().fileName());
    // Sorting takes the rank out of every comparison made through this helper, so these tests say
    // which files are hit, not in what order.
    found.sort();
    return found;
}

// Sentence vectors that each wait until the test lets them go, so that a refresh can be held while it reads.
class HeldEmbedder final : public SentenceEmbedder
{
public:
    // The count goes up before the wait, so a test that sees asked() above zero knows that a
    // reader is held in here. The text makes no difference to the vector.
    std::optional<QList<double>> vector(const QString &) const override
    {
        ++m_asked;
        m_open.wait();
        return QList<double>{1.0, 0.0};
    }
    // The texts asked for so far, held or not.
    int asked() const { return m_asked; }
    // A promise throws when its value is set a second time. The test lets go in its body and again
    // from its scope guard, so the once flag lets the second call pass without effect.
    void letGo()
    {
        std::call_once(m_once, [this] { m_letGo.set_value(); });
    }

private:
    // Mutable because vector() is const, and atomic because several files can be read at once
    // while the test reads the count from its own thread.
    mutable std::atomic<int> m_asked = 0;
    std::promise<void> m_letGo;
    // Built from m_letGo, so it must stay declared after it. It is shared because one set_value()
    // has to release every reader waiting here, and later readers then pass straight through.
    std::shared_future<void> m_open = m_letGo.get_future().share();
    std::once_flag m_once;
};

// A model over a test profile whose clock the test moves, with the real search over a real index of `Files/`, a
// ranker with the given sentence vectors (none by default) and a content search the test answers.
struct Searching
{
    // The content search given to the body captures this object, so a Searching must stay where it
    // was built. The body is held both here and by the model, which lets a test call it directly
    // or drop its own share.
    explicit Searching(ModelStatus status = ModelStatus::unavailable,
                       std::shared_ptr<const SentenceEmbedder> embedding = nullptr)
        : body(std::make_shared<IndexedSearch>(
              std::make_shared<MeaningSearch>(std::move(embedding)),
              [this](QStringList words, QList<FileUrl>) { return contents(std::move(words)); }))
    {
        auto services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        services.modelStatus = [status] { return status; };
        services.watchesAtStart = false;
        services.search = body;
        model = std::make_unique<AppModel>(std::move(services));
    }

    FileUrl folder() const { return FileUrl::fromPath(home.filePath(u"Files"_s)); }
    FileUrl file(const QString &name) const { return folder().appending(name); }
    void write(const QStringList &files) const
    {
        for (const QString &name : files)
            home.write(u"Files/"_s + name, name.toUtf8());
    }
    // The files written and read into the index by the refresh the folders' change asks for.
    void index(const QStringList &files)
    {
        // The files go in before the folders are set, so that the refresh this change asks for
        // finds them.
        write(files);
        // The spy exists before the refresh can start, so the signal cannot be missed.
        QSignalSpy counted(body.get(), &IndexedSearch::indexedFilesChanged);
        model->watchedFolders().setFolders({folder()});
        // The refresh pauses on the fake clock first and would not go on without this tick.
        clock.tick();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and reports its own failures as well.
        ASSERT_TRUE(counted.wait(test::patience()));
    }
    SearchEntry &entry() const { return model->searchEntry(); }
    // Types `text` and lets it rest until its hits are final.
    void search(const QString &text)
    {
        // The wait below counts only signals sent after it begins. The change to searching that
        // setSearchText() itself causes is already over by then and cannot be taken for the end of
        // the search.
        QSignalSpy done(&entry(), &SearchEntry::searchingChanged);
        entry().setSearchText(text);
        clock.tick();
        // A blank text is done at once, as the first test shows, and waiting for another change
        // would then run into the timeout.
        if (entry().searching())
            ASSERT_TRUE(done.wait(test::patience()));
    }
    QCoro::Task<QSet<FileUrl>> contents(QStringList words)
    {
        // Recorded before the hook runs, so a search cancelled from within the hook still counts
        // as one that asked for contents.
        contentWords.append(words);
        if (duringContents)
            duringContents();
        // Read after the hook, so a hook that changes contentMatches changes the result of the
        // very search that is running.
        co_return contentMatches;
    }

    // Members end in reverse order: the model first, then the test's share of the body, and only
    // then the hook, the clock and the folder that both of them use. A new member that the model
    // relies on belongs above it.
    test::TempFolder home;
    FakeClock clock;
    QSet<FileUrl> contentMatches;
    QList<QStringList> contentWords;
    std::function<void()> duringContents;
    std::shared_ptr<IndexedSearch> body;
    std::unique_ptr<AppModel> model;
};

// What the entry shows at one moment.
struct Seen
{
    QStringList hits;
    bool searching = false;
    bool answering = false;
    bool hasAnswer = false;
    friend bool operator==(const Seen &, const Seen &) = default;
};

// The answer is reduced to whether there is one; its text and sources need a check of their own.
Seen seen(const SearchEntry &entry)
{
    return {names(entry.searchResults()), entry.searching(), entry.answering(), entry.answer().has_value()};
}

} // namespace

TEST(IndexedSearch, TheScreenSeesTheQuickHitsThenTheFinalOnes)
{
    Searching s;
    s.index({u"zebra one.txt"_s, u"zebra two.txt"_s, u"notes.txt"_s});
    s.contentMatches = {s.file(u"notes.txt"_s)};
    // Stays empty if the content search never runs, and the comparison below then fails instead of
    // passing on a default Seen.
    std::optional<Seen> whileContents;
    s.duringContents = [&] { whileContents = seen(s.entry()); };

    // Set without a tick, so the search is still pausing when the entry is looked at on the next
    // line.
    s.entry().setSearchText(u"zebra"_s);
    EXPECT_EQ(seen(s.entry()), (Seen{{}, true, false, false})); // text changed: busy, nothing yet
    s.search(u"zebra"_s);
    EXPECT_EQ(whileContents, (Seen{{u"zebra one.txt"_s, u"zebra two.txt"_s}, true, false, false})); // quick pass
    // The same text was set twice, here directly and then through search(), yet the contents were
    // asked for once.
    EXPECT_EQ(s.contentWords, QList<QStringList>{{u"zebra"_s}});
    EXPECT_EQ(seen(s.entry()), (Seen{{u"notes.txt"_s, u"zebra one.txt"_s, u"zebra two.txt"_s}, false, false, false}));

    // Spaces and line breaks alone count as no text: the hits go and the entry is idle at once,
    // without a tick.
    s.entry().setSearchText(u" \n "_s);
    EXPECT_EQ(seen(s.entry()), (Seen{{}, false, false, false}));
    EXPECT_TRUE(s.entry().searchUnderstood().isEmpty());
}

// The language model's server is not running here: no answer is written, and the files looked at are its sources.
TEST(IndexedSearch, AQuestionIsAnsweredAfterItsHits)
{
    Searching s(ModelStatus::ready);
    s.index({u"zebra one.txt"_s});
    s.search(u"where is the zebra?"_s);
    const QStringList hits = names(s.entry().searchResults());
    EXPECT_EQ(hits, QStringList{u"zebra one.txt"_s});
    // The hits are final and searching is over, but the answer is still pausing on the clock.
    // Answering without an answer is therefore a state the screen does see.
    EXPECT_EQ(seen(s.entry()), (Seen{hits, false, true, false}));
    QSignalSpy answered(&s.entry(), &SearchEntry::answerChanged);
    s.clock.tick();
    ASSERT_TRUE(answered.wait(test::patience()));
    EXPECT_EQ(s.entry().answer(), (FileQuestions::Answer{QString(), {s.file(u"zebra one.txt"_s)}}));
    EXPECT_EQ(seen(s.entry()), (Seen{hits, false, false, true}));
}

TEST(IndexedSearch, ContentMatchesAlreadyShownRepeatTheQuickHits)
{
    // Either the content search finds nothing or it finds a file the quick pass already shows.
    // Both leave the final hits equal to the quick ones.
    for (const bool found : {false, true}) {
        Searching s;
        s.index({u"zebra one.txt"_s, u"other.txt"_s});
        if (found)
            s.contentMatches = {s.file(u"zebra one.txt"_s)};
        QList<QStringList> shown;
        QObject::connect(&s.entry(), &SearchEntry::searchResultsChanged,
                         [&] { shown.append(names(s.entry().searchResults())); });
        s.search(u"zebra"_s);
        // One list in all: the final pass must not send searchResultsChanged again for hits that
        // are the same.
        EXPECT_EQ(shown, QList<QStringList>{{u"zebra one.txt"_s}}) << found;
        EXPECT_FALSE(s.entry().searching());
    }
}

TEST(IndexedSearch, ClassicStyleSplitsTheWordsAndUnderstandsNothing)
{
    Searching s;
    s.index({u"zebra photos 2024.txt"_s});
    s.model->preferences().setSearchStyle(SearchStyle::classic);
    s.search(u"zebra  photos"_s);
    // The two spaces in the text must not give an empty word between the two real ones.
    EXPECT_EQ(s.contentWords.last(), (QStringList{u"zebra"_s, u"photos"_s}));
    EXPECT_TRUE(s.entry().searchUnderstood().isEmpty());
    EXPECT_EQ(names(s.entry().searchResults()), QStringList{u"zebra photos 2024.txt"_s});
}

// Each checkpoint of a search, cancelled there: nothing after it runs and nothing comes back.
TEST(IndexedSearch, ACancelledSearchStopsAtEachCheckpoint)
{
    enum class Stop { beforeGathering, whileShowingQuickHits, duringContents };
    struct Case
    {
        Stop stop;
        // How often the callback for quick hits and the content search are expected to have run by
        // the end: 0 and 0 when cancelled before the start, 1 and 0 when cancelled from the
        // callback, 1 and 1 when cancelled during the content search.
        int quickShown;
        int contentAsked;
    };
    for (const Case c : {Case{Stop::beforeGathering, 0, 0}, Case{Stop::whileShowingQuickHits, 1, 0},
                         Case{Stop::duringContents, 1, 1}}) {
        Searching s;
        s.index({u"zebra one.txt"_s, u"notes.txt"_s});
        s.contentMatches = {s.file(u"notes.txt"_s)};
        const CancelToken stop;
        if (c.stop == Stop::beforeGathering)
            stop.cancel();
        if (c.stop == Stop::duringContents)
            s.duringContents = [&] { stop.cancel(); };
        int quickShown = 0;
        // Calls the body directly instead of through the entry, because the test needs to hold the
        // token and to see the callback for the quick hits.
        const SearchFindings found = test::await(s.body->find(u"zebra"_s, SearchStyle::smart, stop, [&](auto &) {
            ++quickShown;
            if (c.stop == Stop::whileShowingQuickHits)
                stop.cancel();
        }));
        // Quick hits already handed out are not returned either. In the last case the content
        // search even comes back with notes.txt, and the result must still be empty.
        EXPECT_TRUE(found.hits.isEmpty()) << int(c.stop);
        EXPECT_EQ(quickShown, c.quickShown) << int(c.stop);
        EXPECT_EQ(s.contentWords.size(), c.contentAsked) << int(c.stop);
    }
}

TEST(IndexedSearch, ANewTextDuringTheContentSearchHidesTheOldFindings)
{
    Searching s;
    s.index({u"zebra one.txt"_s, u"zebra okapi.txt"_s, u"notes.txt"_s});
    s.contentMatches = {s.file(u"notes.txt"_s)};
    s.duringContents = [&] {
        s.duringContents = {};
        s.contentMatches = {};
        s.entry().setSearchText(u"okapi"_s);
    };
    QList<QStringList> shown;
    QObject::connect(&s.entry(), &SearchEntry::searchResultsChanged,
                     [&] { shown.append(names(s.entry().searchResults())); });
    QSignalSpy done(&s.entry(), &SearchEntry::searchingChanged);
    QSignalSpy typed(&s.entry(), &SearchEntry::searchTextChanged);
    s.entry().setSearchText(u"zebra"_s);
    s.clock.tick(); // the first text rests; the second is typed during its content search
    // The first text is already one signal, so the second one means that the hook has run. A loop
    // is needed because wait() ends at any further signal, not at a given count.
    while (typed.size() < 2)
        ASSERT_TRUE(typed.wait(test::patience()));
    // The second text pauses on the clock like the first and needs its own tick.
    s.clock.tick();
    while (s.entry().searching())
        ASSERT_TRUE(done.wait(test::patience()));
    // The first list is the quick pass for zebra, the second the one for okapi. A list with
    // notes.txt would be the old search's final hits getting through, and an empty list would be
    // the screen flashing blank between the two.
    EXPECT_EQ(shown, (QList<QStringList>{{u"zebra okapi.txt"_s, u"zebra one.txt"_s}, {u"zebra okapi.txt"_s}}));
}

TEST(IndexedSearch, RankingIsLimitedBeforeFilesGoneAreDropped)
{
    QStringList files;
    for (int n = 0; n < 250; ++n)
        files.append(u"zebra %1.txt"_s.arg(n));
    struct Case
    {
        SearchStyle style;
        qsizetype all;
    };
    // All 250 files match, so the number of hits is the limit of the style: 60 for smart and 200
    // for classic.
    for (const Case c : {Case{SearchStyle::smart, 60}, Case{SearchStyle::classic, 200}}) {
        Searching s;
        s.index(files);
        s.model->preferences().setSearchStyle(c.style);
        s.search(u"zebra"_s);
        const QList<SearchHit> hits = s.entry().searchResults();
        ASSERT_EQ(hits.size(), c.all);
        // Removed behind the search's back with no refresh after it, so the index still holds
        // these ten files and they still take up places in the ranking.
        for (qsizetype n = 0; n < 10; ++n) // gone since they were indexed
            ASSERT_TRUE(QFile::remove(hits[n].id().path()));
        // Emptying the text first makes the second zebra a change of text and so a new search.
        s.search(QString());
        s.search(u"zebra"_s);
        // With smart style 60 are ranked, 10 of them are gone and 50 remain. The 190 matches below
        // the limit do not move up to fill the places.
        EXPECT_EQ(names(s.entry().searchResults()), names(hits.mid(10)));
    }
}

TEST(IndexedSearch, SearchableItemsTakeNewerSummariesAndKindsAndAddWaitingFiles)
{
    Searching s;
    s.index({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    // The seconds set the entries apart in time, and the history below lists them from oldest to
    // newest.
    const auto entry = [&](const QString &name, const QString &summary, FileCategory kind, int second, bool undone) {
        return HistoryEntry{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc().addSecs(second),
                            .from = FileUrl::fromPath(u"/elsewhere/"_s + name),
                            .to = s.file(name),
                            .undone = undone,
                            .summary = summary,
                            .category = kind};
    };
    s.model->historyKeeping().setHistory({entry(u"a.txt"_s, u"Older"_s, FileCategory::invoice, 0, false),
                                          entry(u"a.txt"_s, u"Newest"_s, FileCategory::receipt, 1, false),
                                          entry(u"b.txt"_s, u"Undone"_s, FileCategory::contract, 2, true)});
    // One proposal is for a file the index holds and one for a file it lacks, since the first only
    // updates an item while the second adds one.
    FolderState state;
    state.proposals = {Proposal(s.file(u"c.txt"_s), u"c.txt"_s, std::nullopt, FileCategory::ticket, u"Waiting"_s,
                                Proposal::Source::basicRules, std::nullopt),
                       Proposal(s.file(u"d.pdf"_s), u"Gas bill.pdf"_s, std::nullopt, FileCategory::invoice,
                                u"Gas for March"_s, Proposal::Source::basicRules, std::nullopt)};
    s.model->folderPages().setStates({{s.folder(), state}});

    const QList<SearchItem> items = test::await(s.body->searchableItems());
    // Three items from the index and one for d.pdf; the proposal for c.txt adds none.
    ASSERT_EQ(items.size(), 4);
    QHash<QString, SearchItem> byName;
    for (const SearchItem &item : items)
        byName.insert(item.id.fileName(), item);
    EXPECT_EQ(items.last().id, s.file(u"d.pdf"_s)); // the index's items first
    EXPECT_EQ(byName[u"a.txt"_s].summary, u"Newest"_s);
    EXPECT_EQ(byName[u"a.txt"_s].category, FileCategory::receipt);
    EXPECT_NE(byName[u"b.txt"_s].summary, u"Undone"_s);
    EXPECT_EQ(byName[u"c.txt"_s].summary, u"Waiting"_s);
    EXPECT_EQ(byName[u"c.txt"_s].category, FileCategory::ticket);
    EXPECT_EQ(byName[u"c.txt"_s].upcoming, QString());
    const SearchItem &waiting = byName[u"d.pdf"_s];
    EXPECT_EQ(waiting.summary, u"Gas for March"_s);
    EXPECT_EQ(waiting.upcoming, u"Gas bill"_s);
    // A file known only from its proposal has no time of change to show, so it gets the fixed
    // earliest one, while its date is still filled in.
    EXPECT_EQ(waiting.modified, SearchItem::distantPast());
    EXPECT_TRUE(waiting.date.isValid());

    // Hits whose file is gone are dropped, so d.pdf has to be on disk to be shown. It is not
    // indexed here: the item made from its proposal is what matches.
    s.write({u"d.pdf"_s});
    s.search(u"gas bill"_s); // a waiting file is found by the name it is about to get
    EXPECT_TRUE(names(s.entry().searchResults()).contains(u"d.pdf"_s));
}

TEST(SearchableItems, ANewerSummaryDropsOnlyThatVector)
{
    struct Case
    {
        QString summary;
        std::optional<FileCategory> kind;
        QString expectedSummary;
        bool keepsVector;
        std::optional<FileCategory> expectedKind;
    };
    const FileUrl file = FileUrl::fromPath(u"/f/a.pdf"_s);
    const FileUrl other = FileUrl::fromPath(u"/f/b.pdf"_s);
    // A new summary replaces the old one and drops the vector made for it, while the missing kind
    // leaves photo in place. The same summary with a new kind keeps the vector. A record with no
    // summary leaves Old and its vector alone and still changes the kind.
    for (const Case &c : {Case{u"New"_s, std::nullopt, u"New"_s, false, FileCategory::photo},
                          Case{u"Old"_s, FileCategory::invoice, u"Old"_s, true, FileCategory::invoice},
                          Case{QString(), FileCategory::receipt, u"Old"_s, true, FileCategory::receipt}}) {
        const auto index = IndexSnapshot::of(
            {SearchItem{.id = file, .summary = u"Old"_s, .category = FileCategory::photo, .vector = QList<float>{1}},
             SearchItem{.id = other, .summary = u"Other"_s, .vector = QList<float>{2}}});
        const QList<SearchItem> items =
            SearchableItems::merged(*index, {SearchItem{.id = other}}, {{file.path(), {c.summary, c.kind}}});
        ASSERT_EQ(items.size(), 2); // a waiting file the index holds is not added again
        EXPECT_EQ(items[0].summary, c.expectedSummary);
        EXPECT_EQ(items[0].vector.has_value(), c.keepsVector);
        EXPECT_EQ(items[0].category, c.expectedKind);
        EXPECT_EQ(items[1], index->items[1]);
    }
}

// Every record at once: the list keeps the index's order, each item takes only the newest record of its path, and the
// waiting files the index lacks follow with the name they are about to get.
TEST(SearchableItems, EachItemTakesTheNewestRecordOfItsPath)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto file = [](const QString &name) { return FileUrl::fromPath(u"/f/"_s + name); };
    const auto indexed = [&](const QString &name, const QString &summary) {
        return SearchItem{
            .id = file(name), .summary = summary, .category = FileCategory::photo, .vector = QList<float>{1}};
    };
    const auto entry = [&](const QString &name, const QString &summary, bool undone) {
        return HistoryEntry{.to = file(name), .undone = undone, .summary = summary, .category = FileCategory::receipt};
    };
    const auto proposal = [&](const QString &name, const QString &newName, const QString &summary) {
        return Proposal(file(name), newName, std::nullopt, FileCategory::ticket, summary, Proposal::Source::basicRules,
                        std::nullopt);
    };
    const auto index = IndexSnapshot::of({indexed(u"a.pdf"_s, u"A"_s), indexed(u"b.pdf"_s, u"B"_s),
                                          indexed(u"c.pdf"_s, u"C"_s), indexed(u"d.pdf"_s, u"D"_s)});
    // These entries carry no dates, so their place in the list alone says which is newer: the
    // later one wins. The entry for gone.pdf matches neither the index nor a proposal and must
    // leave no item behind.
    const QList<HistoryEntry> history = {
        entry(u"a.pdf"_s, u"A older"_s, false),  entry(u"a.pdf"_s, u"A newer"_s, false),
        entry(u"b.pdf"_s, u"B undone"_s, true),  entry(u"c.pdf"_s, u"C"_s, false),
        entry(u"d.pdf"_s, u"D sorted"_s, false), entry(u"gone.pdf"_s, u"Gone"_s, false)};
    // The upcoming name loses its folder and its last ending only: Bills/Water.tar.gz becomes
    // Water.tar.
    const QList<Proposal> waiting = {proposal(u"d.pdf"_s, u"d.pdf"_s, u"D waiting"_s),
                                     proposal(u"x.pdf"_s, u"Gas bill.pdf"_s, u"X"_s),
                                     proposal(u"y.pdf"_s, u"Bills/Water.tar.gz"_s, QString())};
    // Only x.pdf has a known arrival, a minute ago. For y.pdf nothing comes back, and its item
    // takes the time passed as now.
    const SearchableItems::DateOf added = [&](const FileUrl &url) {
        return url == file(u"x.pdf"_s) ? std::optional(now.addSecs(-60)) : std::nullopt;
    };

    const auto changed = [&](const QString &name, const QString &summary, FileCategory kind, bool keepsVector) {
        SearchItem item = indexed(name, summary);
        item.category = kind;
        if (!keepsVector)
            item.vector.reset();
        return item;
    };
    const auto fresh = [&](const QString &name, const QString &summary, const QDateTime &date,
                           const QString &upcoming) {
        return SearchItem{.id = file(name),
                          .summary = summary,
                          .category = FileCategory::ticket,
                          .date = date,
                          .modified = SearchItem::distantPast(),
                          .upcoming = upcoming};
    };
    const QList<SearchItem> expected = {
        changed(u"a.pdf"_s, u"A newer"_s, FileCategory::receipt, false),  // the newest entry wins
        indexed(u"b.pdf"_s, u"B"_s),                                      // an undone entry says nothing
        changed(u"c.pdf"_s, u"C"_s, FileCategory::receipt, true),         // the same summary keeps the vector
        changed(u"d.pdf"_s, u"D waiting"_s, FileCategory::ticket, false), // the proposal wins over the history
        fresh(u"x.pdf"_s, u"X"_s, now.addSecs(-60), u"Gas bill"_s),       // the index lacks it
        fresh(u"y.pdf"_s, QString(), now, u"Water.tar"_s)};               // into a subfolder, arrival unknown
    EXPECT_EQ(SearchableItems::of(*index, history, waiting, added, now), expected);
}

// The list shares the index's items and keeps the changed ones beside them: each case is where reading it could differ
// from the list it stands for.
TEST(SearchableItems, ReadsAsTheListItStandsFor)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto file = [](const QString &name) { return FileUrl::fromPath(u"/f/"_s + name); };
    const auto indexed = [&](const QString &name, const QString &summary) {
        return SearchItem{
            .id = file(name), .summary = summary, .category = FileCategory::photo, .vector = QList<float>{1}};
    };
    const auto entry = [&](const QString &name, const QString &summary) {
        return HistoryEntry{.to = file(name), .summary = summary, .category = FileCategory::receipt};
    };
    const auto proposal = [&](const QString &name, const QString &summary) {
        return Proposal(file(name), name, std::nullopt, FileCategory::ticket, summary, Proposal::Source::basicRules,
                        std::nullopt);
    };
    // The kind is always receipt because every history entry in this test carries it; no case here
    // changes an indexed item through a proposal.
    const auto changed = [](SearchItem item, const QString &summary, bool keepsVector) {
        item.summary = summary;
        item.category = FileCategory::receipt;
        if (!keepsVector)
            item.vector.reset();
        return item;
    };
    // It has no vector, and no upcoming name either, because the proposals in this test keep the
    // file's own name.
    const auto waitingFile = [&](const QString &name, const QString &summary) {
        return SearchItem{.id = file(name),
                          .summary = summary,
                          .category = FileCategory::ticket,
                          .date = now,
                          .modified = SearchItem::distantPast()};
    };
    const SearchItem a = indexed(u"a.pdf"_s, u"A"_s);
    const SearchItem b = indexed(u"b.pdf"_s, u"B"_s);
    const SearchItem c = indexed(u"c.pdf"_s, u"C"_s);
    // The same path as the first item with another summary, to show which of two equal paths a
    // record goes to.
    const SearchItem again = indexed(u"a.pdf"_s, u"A again"_s);
    const struct Case
    {
        const char *label;
        QList<SearchItem> index;
        QList<HistoryEntry> history;
        QList<Proposal> waiting;
        QList<SearchItem> expected;
    } cases[] = {
        {"nothing newer", {a, b}, {}, {}, {a, b}},
        {"an overridden item drops its vector",
         {a, b},
         {entry(u"b.pdf"_s, u"B sorted"_s)},
         {},
         {a, changed(b, u"B sorted"_s, false)}},
        {"the same summary keeps the vector", {a, b}, {entry(u"a.pdf"_s, u"A"_s)}, {}, {changed(a, u"A"_s, true), b}},
        {"the first and the last item",
         {a, b, c},
         {entry(u"c.pdf"_s, u"C sorted"_s), entry(u"a.pdf"_s, u"A sorted"_s)},
         {},
         {changed(a, u"A sorted"_s, false), b, changed(c, u"C sorted"_s, false)}},
        {"a proposal for a file the index lacks",
         {a},
         {},
         {proposal(u"x.pdf"_s, u"X"_s)},
         {a, waitingFile(u"x.pdf"_s, u"X"_s)}},
        {"the same path twice in the index: the later one takes the record",
         {a, again, b},
         {entry(u"a.pdf"_s, u"A sorted"_s)},
         {},
         {a, changed(again, u"A sorted"_s, false), b}},
        {"the same waiting file twice: both take the later proposal",
         {a},
         {},
         {proposal(u"x.pdf"_s, u"X"_s), proposal(u"x.pdf"_s, u"X later"_s)},
         {a, waitingFile(u"x.pdf"_s, u"X later"_s), waitingFile(u"x.pdf"_s, u"X later"_s)}},
        {"no index",
         {},
         {entry(u"a.pdf"_s, u"A sorted"_s)},
         {proposal(u"x.pdf"_s, u"X"_s)},
         {waitingFile(u"x.pdf"_s, u"X"_s)}},
    };
    // No arrival is known for any file, so each added item is dated now, as waitingFile() expects.
    const SearchableItems::DateOf unknown = [](const FileUrl &) { return std::optional<QDateTime>(); };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.label);
        const auto index = IndexSnapshot::of(one.index);
        const SearchItemList items = SearchableItems::of(*index, one.history, one.waiting, unknown, now);
        // Stops the case when the sizes differ, since the loop below reads the expected list by
        // the same positions.
        ASSERT_EQ(items.size(), one.expected.size());
        for (qsizetype position = 0; position < items.size(); ++position)
            EXPECT_EQ(items.at(position), one.expected[position]) << position;
        // Access by position, iteration and toList() are three ways to read the shared and the
        // changed items together, and each has to put a changed item in its right place.
        QList<SearchItem> iterated;
        for (const SearchItem &item : items)
            iterated.append(item);
        EXPECT_EQ(iterated, one.expected);
        EXPECT_EQ(items.toList(), one.expected);
        EXPECT_EQ(index->items, one.index); // the snapshot is never changed
    }
}

// The list is made on the pool from what the model held when it was asked for: a history changed meanwhile shows in
// the next list, not in this one.
TEST(IndexedSearch, SearchableItemsHoldWhatTheModelHeldWhenAsked)
{
    Searching s;
    s.index({u"a.txt"_s});
    const auto history = [&](const QString &summary) {
        return QList<HistoryEntry>{HistoryEntry{.id = QUuid::createUuid(),
                                                .batch = QUuid::createUuid(),
                                                .date = QDateTime::currentDateTimeUtc(),
                                                .from = FileUrl::fromPath(u"/elsewhere/a.txt"_s),
                                                .to = s.file(u"a.txt"_s),
                                                .summary = summary,
                                                .category = FileCategory::receipt}};
    };
    s.model->historyKeeping().setHistory(history(u"Before"_s));
    test::await(s.body->searchableItems()); // the index's snapshot read
    // A QCoro task runs from the call up to its first suspension, so the history is taken here,
    // before it is awaited. The call above matters: with the snapshot already read, nothing has to
    // be waited for before that point.
    QCoro::Task<SearchItemList> asked = s.body->searchableItems();
    s.model->historyKeeping().setHistory(history(u"After"_s));
    const SearchItemList before = test::await(std::move(asked));
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before.at(0).summary, u"Before"_s);
    // A new call takes the model's state afresh, so the change made meanwhile was only left out of
    // the list above, not lost.
    EXPECT_EQ(test::await(s.body->searchableItems()).at(0).summary, u"After"_s);
}

TEST(IndexedSearch, ARefreshReplacesTheOneWaiting)
{
    Searching s;
    s.index({u"zebra one.txt"_s});
    s.search(u"zebra"_s);
    const qsizetype searched = s.contentWords.size();
    s.write({u"zebra two.txt"_s});
    // Drops the waits left from indexing and searching, so that the list checked below holds just
    // the two refreshes.
    s.clock.waits.clear();
    QSignalSpy counted(s.body.get(), &IndexedSearch::indexedFilesChanged);
    s.body->refreshIndex(std::chrono::seconds(15));
    s.body->refreshIndex(std::chrono::seconds(2)); // a second later
    // Both delays were asked of the clock, 15000 and 2000 milliseconds. The second call starts a
    // wait of its own and does not join the one already running.
    EXPECT_EQ(s.clock.waitsBesideHousekeeping(), (QList<qint64>{15000, 2000}));
    s.clock.tick();
    ASSERT_TRUE(counted.wait(test::patience()));
    EXPECT_EQ(s.body->indexedFiles(), 2);
    // The finished refresh searches the text again, once, and the new file shows.
    EXPECT_TRUE(s.entry().searching());
    QSignalSpy done(&s.entry(), &SearchEntry::searchingChanged);
    s.clock.tick();
    ASSERT_TRUE(done.wait(test::patience()));
    // Two refreshes that both ran to their end would each search the text again and give two more
    // content searches instead of one.
    EXPECT_EQ(s.contentWords.size(), searched + 1);
    EXPECT_EQ(names(s.entry().searchResults()).size(), 2);
}

TEST(IndexedSearch, ARefreshShowsItsProgressEveryTwentyFiveFiles)
{
    Searching s;
    QStringList files;
    for (int n = 0; n < 60; ++n)
        files.append(u"file %1.txt"_s.arg(n));
    QList<std::optional<IndexProgress>> progress;
    QObject::connect(s.body.get(), &IndexedSearch::indexingChanged, [&] { progress.append(s.body->indexing()); });
    s.index(files);
    // Of 60 files, progress shows at 25 and at 50. The last 10 do not make up a step, so the end
    // is told by the empty value and not by 60 of 60.
    EXPECT_EQ(progress,
              (QList<std::optional<IndexProgress>>{IndexProgress{25, 60}, IndexProgress{50, 60}, std::nullopt}));
    EXPECT_EQ(s.body->indexedFiles(), 60);

    s.search(u"file"_s);
    progress.clear(); // nothing new to read: no progress, the same count
    // The count stays at 60, so the repeated search of the text is what tells that this refresh
    // has ended.
    QSignalSpy searchedAgain(&s.entry(), &SearchEntry::searchingChanged);
    // A delay of zero goes ahead without a tick of the clock.
    s.body->refreshIndex(std::chrono::seconds(0));
    ASSERT_TRUE(searchedAgain.wait(test::patience()));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(s.body->indexedFiles(), 60);
}

TEST(IndexedSearch, ARebuildGoesAheadOnBattery)
{
    Searching s;
    s.index({u"a.txt"_s});
    s.write({u"b.txt"_s, u"c.txt"_s});
    // The model looks for its power supply below the test's folder. These files are written after
    // the first refresh, which therefore was not held back by them.
    s.home.write(u"sys/power/BAT0/type"_s, "Battery\n");
    s.home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
    // Setting the same folder again asks for a refresh, and this one is held because of the
    // battery.
    s.model->watchedFolders().setFolders({s.folder()});
    EXPECT_TRUE(s.model->indexRefreshing().waitsForPower());

    QSignalSpy counted(s.body.get(), &IndexedSearch::indexedFilesChanged);
    // No tick and no change of power comes before the wait below, so the rebuild alone must get
    // past the hold and bring in the two new files.
    s.model->rebuildSearchIndex();
    ASSERT_TRUE(counted.wait(test::patience()));
    EXPECT_EQ(s.body->indexedFiles(), 3);
}

// The model's end stops a refresh still reading, whether the model alone holds the search or not: the files being read
// are kept, no other is read, and the refresh ends without reaching the model, leaving nothing behind.
TEST(IndexedSearch, TheModelsEndStopsARefreshStillReading)
{
    for (const bool modelAlone : {true, false}) {
        SCOPED_TRACE(modelAlone ? "the model alone holds the search" : "the search outlives the model");
        const auto embedder = std::make_shared<HeldEmbedder>();
        Searching s(ModelStatus::unavailable, embedder);
        // A failed ASSERT leaves the test early, and readers still held would then wait for good.
        // Declared after the fixture, the guard lets them go before the fixture ends. It captures
        // by reference so as not to add to the use count checked at the end.
        const auto letGo = qScopeGuard([&embedder] { embedder->letGo(); });
        QStringList files;
        // The checks against lanes() only tell something as long as there are more files than
        // lanes.
        for (int n = 0; n < 40; ++n)
            files.append(u"file %1.txt"_s.arg(n));
        s.write(files);
        // Not done through index(), which waits for the refresh to finish; this one cannot finish
        // while its readers are held.
        s.model->watchedFolders().setFolders({s.folder()});
        s.clock.tick();
        ASSERT_TRUE(QTest::qWaitFor([&embedder] { return embedder->asked() > 0; }, test::patience()));
        if (modelAlone)
            s.body.reset();
        // Null from the start when the test has given up its share, and the checks on the search
        // are then skipped. Otherwise it watches the search without keeping it alive.
        const QPointer<IndexedSearch> body = s.body.get();
        std::optional<QSignalSpy> counted;
        if (body)
            counted.emplace(body, &IndexedSearch::indexedFilesChanged);

        // The model must end before the readers are let go. The other way round, the refresh could
        // read on and finish before there was anything to stop it.
        s.model.reset();
        embedder->letGo();
        if (body) {
            // What was read before the end is still published to the search.
            ASSERT_TRUE(counted->wait(test::patience()));
            // Each lane had one file in hand when the model ended, so as many files as there are
            // lanes are indexed and the rest of the 40 are not.
            EXPECT_EQ(body->indexedFiles(), SearchIndex::lanes());
            EXPECT_FALSE(body->indexing());
            s.body.reset();
        }
        // The refresh, its index and the search are gone once only the test holds the embedder.
        ASSERT_TRUE(QTest::qWaitFor([&embedder] { return embedder.use_count() == 1; }, test::patience()));
        // Each file read asks for one vector, so a higher count would mean that a lane took up
        // another file after the end.
        EXPECT_EQ(embedder->asked(), SearchIndex::lanes());
    }
}
