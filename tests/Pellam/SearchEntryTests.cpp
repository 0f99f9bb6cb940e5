/*
 * Drives the search entry inside a whole application model, with a fake search behind it and a
 * fake clock in place of its pauses. A test types through setSearchText, which starts a pause; a
 * tick of the clock ends the pending pauses, and the entry then calls the fake search, which
 * records what reached it. Plain words need one tick. A question needs two, the first for the
 * files and the second for the answer, so the number of ticks in a test matters.
 */
#include "Model/SearchEntry.h"

#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/Preferences.h"

#include "FakeClock.h"

#include "Support/TempFolder.h"

#include <QCoroSignal>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::FakeClock;

// Finds one hit named after the query; "move … to …" is a command, a text ending in "?" a question.
class FakeSearch : public SearchBody
{
public:
    // "move tax papers to Finance?" loses its first five characters and is split at " to ", which
    // gives the files "tax papers" and the folder "Finance?".
    std::optional<FileCommand> readCommand(const QString &text) const override
    {
        if (!text.startsWith(u"move "_s) || !text.contains(u" to "_s))
            return std::nullopt;
        const auto parts = text.mid(5).split(u" to "_s);
        return FileCommand{parts[0], parts[1]};
    }
    // Looks at the last character alone, so a command ending in "?" counts as a question here too;
    // the entry has to settle which one wins.
    bool isQuestion(const QString &text) const override { return text.endsWith(u'?'); }
    // Records the call and finishes without suspending, so the hits are there as soon as the tick
    // returns. The quick callback is never called: results reach the entry through the returned
    // findings alone.
    QCoro::Task<SearchFindings> find(QString query, SearchStyle style, CancelToken,
                                     std::function<void(const SearchFindings &)>) override
    {
        queries.append(query);
        styles.append(style);
        co_return SearchFindings{{SearchHit{.item = SearchItem{.id = FileUrl::fromPath(u"/found/"_s + query)}}},
                                 {query}};
    }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString question) override
    {
        asked.append(question);
        co_return FileQuestions::Answer{u"Three invoices."_s, {}};
    }
    void rebuildIndex() override { ++rebuilds; }
    void refreshIndex(std::chrono::seconds) override {}

    QStringList queries;
    QList<SearchStyle> styles;
    QStringList asked;
    int rebuilds = 0;
};

// The model is declared last and so destroyed first, while the folder, clock and search it was
// given still exist.
struct Searching
{
    // The status is captured by value and stays the same for the model's whole life; a test of
    // another status builds another Searching.
    Searching(ModelStatus status = ModelStatus::ready)
    {
        auto services = AppModel::Services::test(folder.path());
        services.search = body;
        services.pause = clock.pause();
        services.modelStatus = [status] { return status; };
        model = std::make_unique<AppModel>(std::move(services));
    }

    test::TempFolder folder;
    FakeClock clock;
    std::shared_ptr<FakeSearch> body = std::make_shared<FakeSearch>();
    std::unique_ptr<AppModel> model;
};

} // namespace

TEST(SearchEntry, ATextRestsThenIsSearched)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"  invoices\n"_s);
    EXPECT_TRUE(s.model->searchEntry().searching());
    EXPECT_FALSE(s.model->searchEntry().answering());
    EXPECT_TRUE(s.body->queries.isEmpty());
    // The single wait of 60 is the rest after typing; the search has not been called yet.
    EXPECT_EQ(s.clock.waitsBesideHousekeeping(), QList<qint64>{60});

    s.clock.tick();
    EXPECT_EQ(s.body->queries, QStringList{u"invoices"_s});
    EXPECT_FALSE(s.model->searchEntry().searching());
    EXPECT_EQ(s.model->searchEntry().searchResults().size(), 1);
    EXPECT_EQ(s.model->searchEntry().searchUnderstood(), QStringList{u"invoices"_s});
}

// The wait count stays at the one left by "invoices": blank text clears the old results at once,
// without a pause or a search.
TEST(SearchEntry, BlankTextIsEmptyAndStartsNothing)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"invoices"_s);
    s.clock.tick();
    s.model->searchEntry().setSearchText(u" \n\t "_s);
    EXPECT_TRUE(s.model->searchEntry().searchResults().isEmpty());
    EXPECT_TRUE(s.model->searchEntry().searchUnderstood().isEmpty());
    EXPECT_FALSE(s.model->searchEntry().searching());
    EXPECT_FALSE(s.model->searchEntry().answering());
    EXPECT_EQ(s.model->searchEntry().answer(), std::nullopt);
    EXPECT_EQ(s.model->searchEntry().command(), std::nullopt);
    EXPECT_EQ(s.clock.waitsBesideHousekeeping().size(), 1);
}

TEST(SearchEntry, TheSameTextStartsNothingButANewStyleSearchesAgain)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"receipts"_s);
    s.clock.tick();
    QSignalSpy told(&s.model->searchEntry(), &SearchEntry::searchTextChanged);
    s.model->searchEntry().setSearchText(u"receipts"_s);
    EXPECT_EQ(told.size(), 0);
    EXPECT_EQ(s.clock.waitsBesideHousekeeping().size(), 1);

    // The text is unchanged, so this second search comes from the preference alone; the body sees
    // "receipts" twice, the second time in the classic style.
    s.model->preferences().setSearchStyle(SearchStyle::classic);
    s.clock.tick();
    EXPECT_EQ(s.body->queries, (QStringList{u"receipts"_s, u"receipts"_s}));
    EXPECT_EQ(s.body->styles.last(), SearchStyle::classic);
    s.model->preferences().setSearchReadsInsides(true);
    EXPECT_EQ(s.body->rebuilds, 1);
}

TEST(SearchEntry, AKeystrokeCancelsTheLastSearch)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"inv"_s);
    s.model->searchEntry().setSearchText(u"invo"_s);
    s.clock.tick(); // both pauses end; only the latest goes on
    EXPECT_EQ(s.body->queries, QStringList{u"invo"_s});
    EXPECT_EQ(s.model->searchEntry().searchUnderstood(), QStringList{u"invo"_s});
}

// The trailing "?" makes this text match both readCommand and isQuestion. The command wins, and
// the search gets its files part instead of the whole sentence.
TEST(SearchEntry, ACommandIsNoQuestionAndSearchesForItsFiles)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"move tax papers to Finance?"_s);
    ASSERT_TRUE(s.model->searchEntry().command().has_value());
    EXPECT_EQ(s.model->searchEntry().command()->folder, u"Finance?"_s);
    EXPECT_FALSE(s.model->searchEntry().answering());
    s.clock.tick();
    EXPECT_EQ(s.body->queries, QStringList{u"tax papers"_s});
    // A question would be asked on this second tick, so the empty list below means that none was
    // pending.
    s.clock.tick();
    EXPECT_TRUE(s.body->asked.isEmpty());
}

TEST(SearchEntry, AQuestionShowsFilesFirstThenTheAnswer)
{
    Searching s;
    s.model->searchEntry().setSearchText(u"which invoices are due?"_s);
    EXPECT_TRUE(s.model->searchEntry().answering());
    s.clock.tick();
    EXPECT_EQ(s.model->searchEntry().searchResults().size(), 1);
    EXPECT_TRUE(s.model->searchEntry().answering());
    // The 500 is the question's own pause, begun once the files were found.
    EXPECT_EQ(s.clock.waitsBesideHousekeeping(), (QList<qint64>{60, 500}));
    // Attached after the files arrived, so the one signal counted below is the answer's.
    QSignalSpy answered(&s.model->searchEntry(), &SearchEntry::answerChanged);
    s.clock.tick();
    EXPECT_EQ(s.model->searchEntry().answer(), (FileQuestions::Answer{u"Three invoices."_s, {}}));
    EXPECT_FALSE(s.model->searchEntry().answering());
    EXPECT_EQ(answered.size(), 1);

    // Typing between the hits and the answer cancels both.
    s.model->searchEntry().setSearchText(u"which receipts?"_s);
    EXPECT_EQ(s.model->searchEntry().answer(), std::nullopt);
    s.clock.tick();
    // "which receipts?" has its files but is still in its second pause. The new text drops it, so
    // the next two ticks search and ask the newer question only.
    s.model->searchEntry().setSearchText(u"which receipts are old?"_s);
    s.clock.tick();
    s.clock.tick();
    EXPECT_EQ(s.body->asked, (QStringList{u"which invoices are due?"_s, u"which receipts are old?"_s}));
}

TEST(SearchEntry, WithoutAReadyModelAQuestionIsSearchedAsWords)
{
    Searching s(ModelStatus::preparing);
    s.model->searchEntry().setSearchText(u"which invoices are due?"_s);
    EXPECT_FALSE(s.model->searchEntry().answering());
    s.clock.tick();
    s.clock.tick();
    EXPECT_TRUE(s.body->asked.isEmpty());

    // Here the model is ready but the settings forbid it; either condition alone is enough to keep
    // the question from being asked.
    Searching off;
    PellamSettings noModel = off.model->preferences().settings();
    noModel.useAppleIntelligence = false;
    off.model->preferences().setSettings(noModel);
    off.model->searchEntry().setSearchText(u"which invoices are due?"_s);
    EXPECT_FALSE(off.model->searchEntry().answering());
    off.clock.tick();
    EXPECT_TRUE(off.body->asked.isEmpty());
}

TEST(SearchEntry, QmlReachesTheEntryThroughTheModel)
{
    Searching s;
    auto *entry = s.model->property("searchEntry").value<SearchEntry *>();
    // A missing property would convert to a null pointer and stop the test here, before the entry
    // is used.
    ASSERT_EQ(entry, &s.model->searchEntry());
    QSignalSpy told(entry, &SearchEntry::searchTextChanged);
    // QObject::setProperty returns false for a name that is not a declared property, so this also
    // checks that QML can write the text.
    ASSERT_TRUE(entry->setProperty("searchText", u"invoices"_s));
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(entry->property("searching").toBool());
    EXPECT_FALSE(entry->property("answering").toBool());
    s.clock.tick();
    EXPECT_FALSE(entry->property("searching").toBool());
    EXPECT_EQ(s.model->property("closerLooks").value<CloserLooks *>(), &s.model->closerLooks());
}
