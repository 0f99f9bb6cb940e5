// The desktop word search: cleaning the words, the indexer's query and scope, the limits on size and time, the own
// word index and a real indexer when one answers.
#include "Platform/TrackerSearch.h"
#include "Search/SpotlightSearch.h"
#include "Search/WordIndex.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives its paths when released; a cancel is recorded, and lets it go on as a slow indexer would.
class FakeBackend : public SpotlightSearch::Backend
{
public:
    explicit FakeBackend(QStringList answer, bool waits = false) : m_answer(std::move(answer)), m_waits(waits) {}

    // Ignores the folders and gives its paths as they are, so any narrowing to the scope seen in a
    // test was done by the search. The promises can be used once, so each fake serves a single
    // call.
    QStringList paths(const QStringList &words, const QList<FileUrl> &) override
    {
        asked = words;
        // Holds up the thread it runs on until release(). A test has to call that after its search
        // has ended, or this thread would stay blocked.
        if (m_waits)
            m_release.get_future().wait();
        // Set just before the return, so a test can wait for the late answer without sleeping.
        returned.set_value();
        return m_answer;
    }
    // Only sets a flag and does not wake paths(). The flag is atomic because the search and the
    // test may touch it from different threads.
    void cancel() override { cancelled = true; }
    void release() { m_release.set_value(); }

    QStringList asked;
    std::atomic<bool> cancelled = false;
    std::promise<void> returned;

private:
    const QStringList m_answer;
    const bool m_waits;
    std::promise<void> m_release;
};

// A clock that never waits: the time limit passes as soon as the event loop runs, and the delay is recorded.
struct FakeClock
{
    std::chrono::milliseconds asked{0};
    // The returned function keeps a pointer to this clock, so the clock must outlive the search
    // that uses it.
    SpotlightSearch::Alarm alarm()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> ring) {
            asked = delay;
            // Queued, so the ring comes from the event loop and not from inside the call that sets
            // the alarm. It needs a living QCoreApplication and a running loop.
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(ring), Qt::QueuedConnection);
        };
    }
};

// An alarm that never rings.
void never(std::chrono::milliseconds, std::function<void()>) {}

const QList<FileUrl> folders{FileUrl::fromPath(u"/home/ann/Documents"_s)};

} // namespace

TEST(SpotlightSearch, CleaningKeepsLettersNumbersAndHyphens)
{
    // Characters that are dropped close up and do not split a word: 2024/05 becomes 202405. A word
    // with nothing left disappears from the list, so the result can be shorter than the input.
    const struct
    {
        QStringList words;
        QStringList cleaned;
    } cases[] = {
        {{u"e-mail"_s}, {u"e-mail"_s}},
        {{u"don\u2019t"_s, u"C++"_s}, {u"dont"_s, u"C"_s}},
        {{u"!!!"_s, u"..."_s, u""_s}, {}},
        {{u"\"lease\"*"_s}, {u"lease"_s}},
        {{u"Caf\u00e9"_s, u"Cafe\u0301"_s}, {u"Caf\u00e9"_s, u"Cafe\u0301"_s}}, // a letter keeps its accent
        {{u"\u65e5\u672c\u8a9e"_s, u"\u0663\u0664"_s, u"2024/05"_s},
         {u"\u65e5\u672c\u8a9e"_s, u"\u0663\u0664"_s, u"202405"_s}},
        {{u"a\\b"_s, u"x\"y"_s}, {u"ab"_s, u"xy"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpotlightSearch::cleaned(c.words), c.cleaned) << c.words.join(u' ').toStdString();
}

TEST(SpotlightSearch, QueryBindsEveryWordAndFolder)
{
    const auto query = SpotlightSearch::indexerQuery(
        {u"uber"_s, u"receipt"_s}, {FileUrl::fromPath(u"/home/ann/My Files"_s), FileUrl::fromPath(u"/srv"_s)});
    EXPECT_EQ(query.bindings.value(u"word0"_s), u"uber"_s);
    EXPECT_EQ(query.bindings.value(u"word1"_s), u"receipt"_s);
    EXPECT_EQ(query.bindings.value(u"folder0"_s), u"file:///home/ann/My%20Files/"_s);
    EXPECT_EQ(query.bindings.value(u"folder1"_s), u"file:///srv/"_s);
    // The words never become query text: each is a parameter, and all must match.
    EXPECT_FALSE(query.sparql.contains(u"uber"_s));
    EXPECT_FALSE(query.sparql.contains(u"My%20Files"_s));
    // Two words need one join between their conditions, so the count is one less than the number
    // of words. The folders are joined by "or", since a file lies in one place.
    EXPECT_EQ(query.sparql.count(u") && ("_s), 1);
    EXPECT_TRUE(query.sparql.contains(u"~word0"_s) && query.sparql.contains(u"~word1"_s));
    EXPECT_TRUE(query.sparql.contains(u"STRSTARTS(?url, ~folder0) || STRSTARTS(?url, ~folder1)"_s));
    EXPECT_TRUE(query.sparql.endsWith(u"LIMIT 5000"_s));
}

TEST(SpotlightSearch, ScopeEndsAtASlash)
{
    // A folder counts as inside itself, while /a/bc only shares its first letters with /a/b and
    // stays out.
    const QList<FileUrl> scope{FileUrl::fromPath(u"/a/b"_s), FileUrl::fromPath(u"/c"_s)};
    const std::pair<QString, bool> cases[] = {{u"/a/b/f.pdf"_s, true}, {u"/a/b"_s, true},   {u"/a/bc/f.pdf"_s, false},
                                              {u"/a/f.pdf"_s, false},  {u"/c/d/e"_s, true}, {u"/cd"_s, false}};
    for (const auto &[path, inside] : cases)
        EXPECT_EQ(SpotlightSearch::inScope(path, scope), inside) << path.toStdString();
    // The root already ends in a slash. Adding another would look for paths that begin with two,
    // and nothing would be in scope.
    EXPECT_TRUE(SpotlightSearch::inScope(u"/x"_s, {FileUrl::fromPath(u"/"_s)}));
}

TEST(SpotlightSearch, FoundFilesAreStandardizedInScopeAndAtMost5000)
{
    // Five paths give two files: the first two name the same file once "tax/.." is resolved, the
    // third loses its "./", and the last two lie outside. DocumentsOld begins with the folder's
    // name but is another folder.
    const QSet<FileUrl> once = SpotlightSearch::found(
        {u"/home/ann/Documents/tax/../tax/a.pdf"_s, u"/home/ann/Documents/tax/a.pdf"_s,
         u"/home/ann/Documents/./b.pdf"_s, u"/home/ann/Downloads/c.pdf"_s, u"/home/ann/DocumentsOld/d.pdf"_s},
        folders);
    EXPECT_EQ(once, (QSet<FileUrl>{FileUrl::fromPath(u"/home/ann/Documents/tax/a.pdf"_s),
                                   FileUrl::fromPath(u"/home/ann/Documents/b.pdf"_s)}));
    // All 6000 paths are different and in scope, so only the limit can make the set smaller.
    QStringList many;
    for (int n = 0; n < 6000; ++n)
        many.append(u"/home/ann/Documents/%1.txt"_s.arg(n));
    EXPECT_EQ(SpotlightSearch::found(many, folders).size(), SpotlightSearch::mostResults);
}

TEST(SpotlightSearch, NothingToAskGivesTheEmptySetAtOnce)
{
    // The first case has words that clean away to nothing, the second has no folder to look in.
    // The back end holds a path that would match, so an empty answer together with no recorded
    // words shows that it was not asked.
    for (const auto &[words, scope] : {std::pair{QStringList{u"?!"_s, u"\u2026"_s}, folders},
                                       std::pair{QStringList{u"lease"_s}, QList<FileUrl>()}}) {
        const auto backend = std::make_shared<FakeBackend>(QStringList{u"/home/ann/Documents/lease.pdf"_s});
        EXPECT_TRUE(test::await(SpotlightSearch::files(words, scope, backend, never)).isEmpty());
        EXPECT_TRUE(backend->asked.isEmpty());
    }
}

TEST(SpotlightSearch, AnswerBeforeTheLimitIsGiven)
{
    // The second path lies outside the folder, yet the back end returns it: the scope is checked
    // again on the answer and not left to the indexer. With an alarm that does not ring, only this
    // answer can end the wait.
    const auto backend = std::make_shared<FakeBackend>(
        QStringList{u"/home/ann/Documents/lease.pdf"_s, u"/home/ann/Elsewhere/lease.pdf"_s});
    const auto found = test::await(SpotlightSearch::files({u"the"_s, u"lease!"_s}, folders, backend, never));
    EXPECT_EQ(found, QSet<FileUrl>{FileUrl::fromPath(u"/home/ann/Documents/lease.pdf"_s)});
    // The back end gets the cleaned words, in their order; common words such as "the" are kept.
    EXPECT_EQ(backend->asked, (QStringList{u"the"_s, u"lease"_s}));
    EXPECT_FALSE(backend->cancelled);
}

TEST(SpotlightSearch, SlowBackendGivesTheEmptySetAtTheLimitAndIsCancelled)
{
    FakeClock clock;
    const auto backend = std::make_shared<FakeBackend>(QStringList{u"/home/ann/Documents/late.pdf"_s}, true);
    // The back end is held until release() below, so only the alarm can end this wait.
    const auto found = test::await(SpotlightSearch::files({u"late"_s}, folders, backend, clock.alarm()));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(clock.asked, std::chrono::milliseconds(3000));
    EXPECT_TRUE(backend->cancelled);

    // Two seconds later the back end answers after all: nobody is waiting any more and nothing happens.
    backend->release();
    // Waits until the late answer is on its way, then runs the events that are queued by then, so
    // that a late delivery would happen inside the test.
    backend->returned.get_future().wait();
    QCoreApplication::processEvents();
    EXPECT_TRUE(found.isEmpty());
}

TEST(SpotlightSearch, OwnWordIndexAnswersWithoutAnIndexer)
{
    // Where an indexer runs, it could answer in place of the own index, and the test would not
    // show which of them found the file.
    if (TrackerSearch::endpoint())
        GTEST_SKIP() << "the desktop's indexer answers here";
    const test::TempFolder support;
    const FileUrl file = FileUrl::fromPath(support.filePath(QString::fromLatin1(WordIndex::fileName)));
    const QString inside = folders.front().path() + u"/Rent/lease.pdf"_s;
    {
        // The inner block lets go of the index before the search reaches the same file by its
        // path.
        const auto index = WordIndex::open(file);
        ASSERT_TRUE(index);
        ASSERT_TRUE(index->write({{inside, u"Lease agreement for the flat on M\u00fchlenweg"_s},
                                  {u"/tmp/outside/lease.pdf"_s, u"Lease agreement"_s}},
                                 {}));
    }
    // Both words have to be found without regard to case or accent: LEASE for Lease, and Muhlenweg
    // for Mühlenweg. The file under /tmp is in the index too but outside the folder.
    const auto found = test::await(
        SpotlightSearch::files({u"LEASE"_s, u"Muhlenweg"_s}, folders, SpotlightSearch::desktopBackend(file)));
    EXPECT_EQ(found, QSet<FileUrl>{FileUrl::fromPath(inside)});

    // No word index yet: nothing found, and none made.
    const FileUrl missing = FileUrl::fromPath(support.filePath(u"none/word-index.sqlite"_s));
    EXPECT_TRUE(
        test::await(SpotlightSearch::files({u"lease"_s}, folders, SpotlightSearch::desktopBackend(missing))).isEmpty());
    // Searching must not create the index or its folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(missing.path()));
}

TEST(SpotlightSearch, DesktopIndexerAnswersInTime)
{
    const auto endpoint = TrackerSearch::endpoint();
    if (!endpoint)
        GTEST_SKIP() << "no desktop indexer answers on the session bus";
    // The steady clock does not jump when the system time is set, so the measured span is real.
    const auto started = std::chrono::steady_clock::now();
    const QList<FileUrl> home{FileUrl::fromPath(QDir::homePath())};
    // The index path leads nowhere, so any file found here comes from the desktop's indexer.
    const auto found = test::await(SpotlightSearch::files(
        {u"the"_s}, home, SpotlightSearch::desktopBackend(FileUrl::fromPath(u"/nonexistent"_s))));
    // The limit of 3000 ms plus 500 ms of slack for a busy machine. An indexer that runs into the
    // limit gives an empty set, which passes too: the test is about time and scope, not about
    // finding something.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3500));
    EXPECT_LE(found.size(), SpotlightSearch::mostResults);
    for (const FileUrl &file : found)
        EXPECT_TRUE(SpotlightSearch::inScope(file.path(), home)) << file.path().toStdString();
}
