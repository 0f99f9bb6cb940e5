// The home page's suggestions as rules over values: the papers' windows and sentences, waiting folders, auto-sort,
// clean-up, similar photos, rules and the language model, their order, and the badge's count with its settling time.
#include "Model/Nudges.h"

#include "Foundation/ByteCount.h"

#include "Support/HistoryEntries.h"
#include "Support/InLocale.h"
#include "Support/InTimeZone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Has to be defined before `now`, which uses it: globals in one source file are initialized in the
// order of their definitions.
const QTimeZone newYork("America/New_York");

// 23:30 on June 10 in New York: already June 11 in UTC and in Tokyo, so a day counted outside the calendar's zone
// shows.
const QDateTime now(QDate(2026, 6, 10), QTime(23, 30), newYork);

// A moment on the day `days` after today in New York, early in the morning.
QDateTime dayAfter(int days)
{
    // With `now` at 23:30, tomorrow's 00:30 is a single hour away. It still has to count as one
    // day, so a count of elapsed 24-hour spans would give 0 and fail. Today's 00:30 is already 23
    // hours past and still counts as day 0.
    return QDateTime(now.date().addDays(days), QTime(0, 30), newYork);
}

// The quiet starting point: nothing here gives a suggestion. Auto-sort is on so that its offer
// stays away, and each test changes just the fields it is about, which lets it expect exact
// counts.
Nudges::Inputs inputs()
{
    Nudges::Inputs made;
    made.automatic = true;
    made.now = now;
    made.calendar = {.zone = newYork, .locale = u"en_US"_s};
    return made;
}

// Inputs whose history holds the papers with those details, one entry each, oldest first.
Nudges::Inputs withPapers(const QList<KeyDetails> &papers)
{
    Nudges::Inputs made = inputs();
    made.history = test::makeEntries(int(papers.size()));
    // Details are keyed by the entry's destination, not by the entry itself, so entries sharing a
    // destination also share their details.
    for (qsizetype n = 0; n < papers.size(); ++n)
        made.details.insert(made.history.at(n).to, papers.at(n));
    return made;
}

// Passing std::nullopt as the vendor gives a paper without one, whose title then falls back to the
// file's name.
KeyDetails due(int days, std::optional<QString> vendor = u"Acme Power"_s, std::optional<QString> amount = {})
{
    KeyDetails details;
    details.vendor = std::move(vendor);
    details.amount = std::move(amount);
    details.due = dayAfter(days);
    return details;
}

// The vendor field serves as the subject here too, so the title reads "Passport runs out".
KeyDetails expires(int days)
{
    KeyDetails details;
    details.vendor = u"Passport"_s;
    details.expires = dayAfter(days);
    return details;
}

// Keeps the order of the list, so comparing the result checks the order as well as the contents.
QStringList ids(const QList<Nudge> &nudges)
{
    QStringList found;
    for (const Nudge &nudge : nudges)
        found.append(nudge.id);
    return found;
}

QList<Nudge::Kind> kinds(const QList<Nudge> &nudges)
{
    QList<Nudge::Kind> found;
    for (const Nudge &nudge : nudges)
        found.append(nudge.kind);
    return found;
}

// The text is both the rule's wording and the source of the nudge's id and title; the sentence
// after it becomes the nudge's detail line.
RuleSuggestion suggestion(const QString &text)
{
    return {Rule(text, {FileCategory::screenshot}, {}, {}, {}, Rule::Action::keepName, {}),
            u"You kept the old name of 3 screenshots."_s};
}

// In Tokyo `now` is 12:30 on June 11, a day later than in New York, so any count made in local
// time is off by one.
class NudgesTest : public testing::Test
{
    // Local time differs from the calendar's zone, so a reading of local time instead of the calendar's shows.
    test::InTimeZone zone{"Asia/Tokyo"};
    test::InLocale locale{u"en_US"_s};
};

} // namespace

// The other tests rely on this: a nudge they find comes from what they added to the inputs.
TEST_F(NudgesTest, NothingNeedsYouWhenAllIsInOrder)
{
    EXPECT_TRUE(Nudges::list(inputs(), {}).isEmpty());
}

// The window is -3 to 14 days, both ends included, and a bill is urgent up to 3 days ahead,
// overdue ones included. The rows sit on each side of every limit: 15 and 14, 4 and 3, -3 and -4.
TEST_F(NudgesTest, ABillShowsFromThreeDaysLateToTwoWeeksAheadUrgentBelowFour)
{
    struct Case
    {
        int days;
        bool shown;
        bool urgent;
        QString detail;
    };
    const Case cases[] = {
        {15, false, false, {}},
        {14, true, false, u"Due in 14 days"_s},
        {4, true, false, u"Due in 4 days"_s},
        {3, true, true, u"Due in 3 days"_s},
        {2, true, true, u"Due in 2 days"_s},
        {1, true, true, u"Due tomorrow"_s},
        {0, true, true, u"Due today"_s},
        {-1, true, true, u"Due 1 day ago"_s},
        {-3, true, true, u"Due 3 days ago"_s},
        {-4, false, false, {}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.days);
        const Nudges::Inputs papers = withPapers({due(one.days)});
        const QList<Nudge> nudges = Nudges::list(papers, {});
        // An ASSERT, so that a missing nudge ends the test here and first() is never called on an
        // empty list.
        ASSERT_EQ(nudges.size(), one.shown ? 1 : 0);
        if (!one.shown)
            continue;
        const Nudge &bill = nudges.first();
        // The id joins the kind and the destination's path, so one file with both a due date and
        // an expiry gets two different ids.
        EXPECT_EQ(bill.id, u"due-"_s + papers.history.first().to.path());
        EXPECT_EQ(bill.kind, Nudge::Kind::due);
        EXPECT_EQ(bill.symbol, u"creditcard"_s);
        EXPECT_EQ(bill.title, u"Pay Acme Power"_s);
        EXPECT_EQ(bill.detail, one.detail);
        EXPECT_EQ(bill.action, u"Look"_s);
        EXPECT_EQ(bill.urgent, one.urgent);
        EXPECT_EQ(bill.url, papers.history.first().to);
        // Only a suggested rule fills this field; a paper leaves it empty.
        EXPECT_FALSE(bill.rule);
    }
}

// The window is 0 to 60 days and urgent means up to 14. Unlike a bill, a paper whose date has
// passed is no longer shown, not even one day later.
TEST_F(NudgesTest, APaperRunsOutFromTodayToTwoMonthsAheadUrgentBelowFifteen)
{
    struct Case
    {
        int days;
        bool shown;
        bool urgent;
        QString detail;
    };
    // The dates are counted from June 10: 60 days are 20 to the end of June, 31 for July and 9
    // more, which gives Aug 9.
    const Case cases[] = {
        {-1, false, false, {}},
        {0, true, true, u"On Jun 10, 2026, today"_s},
        {1, true, true, u"On Jun 11, 2026, tomorrow"_s},
        {14, true, true, u"On Jun 24, 2026, in 14 days"_s},
        {15, true, false, u"On Jun 25, 2026, in 15 days"_s},
        {60, true, false, u"On Aug 9, 2026, in 60 days"_s},
        {61, false, false, {}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.days);
        const Nudges::Inputs papers = withPapers({expires(one.days)});
        const QList<Nudge> nudges = Nudges::list(papers, {});
        ASSERT_EQ(nudges.size(), one.shown ? 1 : 0);
        if (!one.shown)
            continue;
        const Nudge &paper = nudges.first();
        EXPECT_EQ(paper.id, u"expires-"_s + papers.history.first().to.path());
        EXPECT_EQ(paper.kind, Nudge::Kind::expires);
        EXPECT_EQ(paper.symbol, u"hourglass"_s);
        EXPECT_EQ(paper.title, u"Passport runs out"_s);
        EXPECT_EQ(paper.detail, one.detail);
        EXPECT_EQ(paper.action, u"Look"_s);
        EXPECT_EQ(paper.urgent, one.urgent);
    }
}

TEST_F(NudgesTest, APapersSubjectAndAmount)
{
    // One paper with two dates: the bill in 5 days from due() and, set on the next line, the
    // expiry in 30.
    KeyDetails both = due(5);
    both.expires = dayAfter(30);
    struct Case
    {
        const char *what;
        KeyDetails details;
        QStringList titles;
        QStringList detailLines;
    };
    // An amount goes in front of the due phrase, separated by a dot. The vendor "50%@ off"
    // contains text that looks like a format placeholder and must come through unchanged.
    const Case cases[] = {
        {"an amount", due(5, u"Acme Power"_s, u"$12.40"_s), {u"Pay Acme Power"_s}, {u"$12.40 · Due in 5 days"_s}},
        {"no vendor: the file's name without its extension",
         due(5, std::nullopt),
         {u"Pay file 1"_s},
         {u"Due in 5 days"_s}},
        {"a placeholder in the vendor stays as it is",
         due(5, u"50%@ off"_s),
         {u"Pay 50%@ off"_s},
         {u"Due in 5 days"_s}},
        {"a due and an expiry: two nudges, the due first",
         both,
         {u"Pay Acme Power"_s, u"Acme Power runs out"_s},
         {u"Due in 5 days"_s, u"On Jul 10, 2026, in 30 days"_s}},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.what);
        QStringList titles;
        QStringList details;
        // Titles and details are gathered from the whole list, so an extra, missing or misplaced
        // nudge fails the comparison too.
        for (const Nudge &nudge : Nudges::list(withPapers({one.details}), {})) {
            titles.append(nudge.title);
            details.append(nudge.detail);
        }
        EXPECT_EQ(titles, one.titles);
        EXPECT_EQ(details, one.detailLines);
    }
}

TEST_F(NudgesTest, UndoneEntriesAndFilesWithoutDetailsGiveNothing)
{
    // Both bills would show as they stand. The next lines take one away by marking its entry
    // undone and the other by removing its details.
    Nudges::Inputs papers = withPapers({due(1), due(2)});
    papers.history[0].undone = true;
    papers.details.remove(papers.history.at(1).to);
    EXPECT_TRUE(Nudges::list(papers, {}).isEmpty());
}

TEST_F(NudgesTest, OnlyTheNewestFourHundredEntriesAreRead)
{
    Nudges::Inputs papers = inputs();
    // Entries run from oldest to newest, so the newest 400 of 1000 are those at index 600 to 999.
    // Every one has a bill due tomorrow; being equally urgent, they keep the order of the history.
    papers.history = test::makeEntries(1000);
    for (const HistoryEntry &entry : std::as_const(papers.history))
        papers.details.insert(entry.to, due(1));
    const QList<Nudge> nudges = Nudges::list(papers, {});
    ASSERT_EQ(nudges.size(), 400);
    EXPECT_EQ(nudges.first().id, u"due-"_s + papers.history.at(600).to.path());
    EXPECT_EQ(nudges.last().id, u"due-"_s + papers.history.at(999).to.path());
}

TEST_F(NudgesTest, TwoEntriesWithOneDestinationGiveOneNudgeInTheNewersPlace)
{
    Nudges::Inputs papers = withPapers({due(5), due(6), due(7)});
    // The third entry now points at the first one's file, and the lookup by destination finds the
    // bill due in 5 days for both. The first entry's place is given up and the nudge stands where
    // the third entry is, after the second. None of the bills is urgent, so urgency doesn't affect
    // the order.
    papers.history[2].to = papers.history.at(0).to;
    const QList<Nudge> nudges = Nudges::list(papers, {});
    EXPECT_EQ(ids(nudges),
              (QStringList{u"due-"_s + papers.history.at(1).to.path(), u"due-"_s + papers.history.at(0).to.path()}));
}

TEST_F(NudgesTest, FoldersWithWaitingFilesInTheirOrder)
{
    Nudges::Inputs state = inputs();
    const FileUrl downloads = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    const FileUrl desktop = FileUrl::fromPath(u"/home/ann/Desktop"_s);
    const FileUrl shots = FileUrl::fromPath(u"/home/ann/Pictures/Screenshots"_s);
    // Each folder has its URL, the name to show and the number of waiting files. Desktop with 0 is
    // left out, and the others keep their given order although Screenshots has more files.
    state.folders = {{downloads, u"Downloads"_s, 1}, {desktop, u"Desktop"_s, 0}, {shots, u"Screenshots"_s, 3}};
    const QList<Nudge> nudges = Nudges::list(state, {});
    ASSERT_EQ(nudges.size(), 2);
    EXPECT_EQ(nudges.at(0).id, u"waiting-/home/ann/Downloads"_s);
    EXPECT_EQ(nudges.at(0).title, u"1 file waiting in Downloads"_s);
    EXPECT_EQ(nudges.at(0).url, downloads);
    EXPECT_EQ(nudges.at(1).title, u"3 files waiting in Screenshots"_s);
    for (const Nudge &nudge : nudges) {
        EXPECT_EQ(nudge.kind, Nudge::Kind::waiting);
        EXPECT_EQ(nudge.symbol, u"tray.full"_s);
        EXPECT_EQ(nudge.detail, u"Named and ready to go into their folders"_s);
        EXPECT_EQ(nudge.action, u"Review"_s);
        EXPECT_FALSE(nudge.urgent);
    }
}

TEST_F(NudgesTest, AutoSortIsOfferedFromTenWaitingFilesWhileItIsOff)
{
    struct Case
    {
        int pending;
        bool automatic;
        bool offered;
    };
    // Ten is the first count that brings the offer, and with auto-sort on no count does. No
    // folders are set, so the pending count by itself gives no "waiting" nudge that would disturb
    // the expected number.
    for (const Case &one :
         {Case{9, false, false}, Case{10, false, true}, Case{10, true, false}, Case{50, true, false}}) {
        SCOPED_TRACE(one.pending);
        Nudges::Inputs state = inputs();
        state.pendingCount = one.pending;
        // Replaces the `true` that inputs() sets to keep this offer quiet.
        state.automatic = one.automatic;
        const QList<Nudge> nudges = Nudges::list(state, {});
        ASSERT_EQ(nudges.size(), one.offered ? 1 : 0);
        if (!one.offered)
            continue;
        EXPECT_EQ(nudges.first().id, u"autosort"_s);
        EXPECT_EQ(nudges.first().symbol, u"bolt"_s);
        EXPECT_EQ(nudges.first().title, u"Let new files sort themselves"_s);
        EXPECT_EQ(nudges.first().detail,
                  u"With auto-sort, downloads and screenshots are filed as they arrive. Undo is always in History."_s);
        EXPECT_EQ(nudges.first().action, u"Turn On"_s);
    }
}

TEST_F(NudgesTest, CleanUpCountsItemsAndTheirSize)
{
    struct Case
    {
        QList<qint64> sizes;
        QString title;
        qint64 bytes;
    };
    // An empty file still counts as an item: 1'000'000, 2'500'000 and 0 bytes give "3 files" and a
    // total of 3'500'000.
    const Case cases[] = {
        {{1'234'567}, u"1 file you may not need"_s, 1'234'567},
        {{1'000'000, 2'500'000, 0}, u"3 files you may not need"_s, 3'500'000},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.title.toStdString());
        Nudges::Inputs state = inputs();
        state.cleanupSizes = one.sizes;
        const QList<Nudge> nudges = Nudges::list(state, {});
        ASSERT_EQ(nudges.size(), 1);
        EXPECT_EQ(nudges.first().id, u"cleanup"_s);
        EXPECT_EQ(nudges.first().symbol, u"sparkles"_s);
        EXPECT_EQ(nudges.first().title, one.title);
        // The size is formatted with the same ByteCount function, so this checks the total and the
        // sentence and not how a size is written.
        EXPECT_EQ(nudges.first().detail,
                  ByteCount::fileStyle(one.bytes) + u" of installers already installed, and old or large files"_s);
        EXPECT_EQ(nudges.first().action, u"Clean Up"_s);
    }
}

// The plural, "2 sets of nearly the same photo", is checked in the test of the rows at the end.
TEST_F(NudgesTest, OneSetOfSimilarPhotosTakesTheSingular)
{
    Nudges::Inputs state = inputs();
    state.similarSets = 1;
    const QList<Nudge> nudges = Nudges::list(state, {});
    ASSERT_EQ(nudges.size(), 1);
    EXPECT_EQ(nudges.first().id, u"similar"_s);
    EXPECT_EQ(nudges.first().symbol, u"photo.stack"_s);
    EXPECT_EQ(nudges.first().title, u"1 set of nearly the same photo"_s);
    EXPECT_EQ(nudges.first().detail, u"Keep the best of each; the rest are set aside, never deleted"_s);
    EXPECT_EQ(nudges.first().action, u"Choose"_s);
}

TEST_F(NudgesTest, OnlyTheFirstRuleSuggestionIsANudge)
{
    const QList<RuleSuggestion> rules = {suggestion(u"Keep the names of screenshots"_s),
                                         suggestion(u"Keep the names of photos"_s),
                                         suggestion(u"Keep the names of videos"_s)};
    // The suggestions come in as a separate argument and not as part of the inputs. Three are
    // given and just the first is used.
    const QList<Nudge> nudges = Nudges::list(inputs(), rules);
    ASSERT_EQ(nudges.size(), 1);
    EXPECT_EQ(nudges.first().id, u"rule-Keep the names of screenshots"_s);
    EXPECT_EQ(nudges.first().kind, Nudge::Kind::rule);
    EXPECT_EQ(nudges.first().symbol, u"lightbulb"_s);
    // The title puts the rule's text in curly quotes, while the id carries the bare text.
    EXPECT_EQ(nudges.first().title, u"\u201CKeep the names of screenshots\u201D"_s);
    EXPECT_EQ(nudges.first().detail, u"You kept the old name of 3 screenshots."_s);
    EXPECT_EQ(nudges.first().action, u"Add Rule"_s);
    // The nudge carries the whole suggestion, not only its wording, so the rule itself is at hand
    // when the action is taken.
    EXPECT_EQ(nudges.first().rule, rules.first());
}

// The nudge needs the model switched on and a status of notEnabled or preparing. A model that is
// ready needs nothing, and for notSupported and unavailable no nudge is given.
TEST_F(NudgesTest, TheModelNudgeOnlyWhenSwitchedOnAndSettingsCanMendIt)
{
    using Status = AppleIntelligence::Status;
    struct Case
    {
        bool useModel;
        Status status;
        bool shown;
    };
    const Case cases[] = {
        {true, Status::notEnabled, true},    {true, Status::preparing, true},    {true, Status::ready, false},
        {true, Status::notSupported, false}, {true, Status::unavailable, false}, {false, Status::notEnabled, false},
        {false, Status::preparing, false},
    };
    for (const Case &one : cases) {
        // The status is a class around an enum, so it is turned into its Value first to be printed
        // as a number.
        SCOPED_TRACE(int(Status::Value(one.status)));
        Nudges::Inputs state = inputs();
        state.useModel = one.useModel;
        state.status = one.status;
        const QList<Nudge> nudges = Nudges::list(state, {});
        ASSERT_EQ(nudges.size(), one.shown ? 1 : 0);
        if (!one.shown)
            continue;
        EXPECT_EQ(nudges.first().id, u"ai"_s);
        EXPECT_EQ(nudges.first().kind, Nudge::Kind::intelligence);
        EXPECT_EQ(nudges.first().symbol, u"apple.intelligence"_s);
        EXPECT_EQ(nudges.first().title, u"The local language model is off"_s);
        EXPECT_EQ(nudges.first().detail, one.status.explanation());
        EXPECT_EQ(nudges.first().action, u"Open Settings"_s);
    }
    Nudges::Inputs state = inputs();
    state.useModel = true;
    state.status = Status::notEnabled;
    // The loop compares the detail with the status's own explanation, which would accept any
    // wording. This check fixes the actual sentence for one status.
    EXPECT_EQ(Nudges::list(state, {}).first().detail,
              u"Turn on the local language model in Settings for smarter names. Until then Quillory uses basic "
              u"rules."_s);
}

// Without urgency the order is papers by history, waiting folders, auto-sort, clean-up, similar
// photos, rule, language model.
TEST_F(NudgesTest, UrgentOnesComeFirstThenBuildOrder)
{
    // An urgent expiry in the older entry, a bill not yet urgent in the newer one, and one of every other kind.
    Nudges::Inputs state = withPapers({expires(3), due(10)});
    state.folders = {{FileUrl::fromPath(u"/home/ann/Downloads"_s), u"Downloads"_s, 12}};
    state.pendingCount = 12;
    // Auto-sort has to be off and at least ten files pending for its offer to be among the kinds;
    // the 12 set above are enough.
    state.automatic = false;
    state.cleanupSizes = {100};
    state.similarSets = 2;
    state.useModel = true;
    state.status = AppleIntelligence::Status::preparing;
    const QList<Nudge> nudges = Nudges::list(state, {suggestion(u"Keep the names of screenshots"_s)});
    using Kind = Nudge::Kind;
    EXPECT_EQ(kinds(nudges), (QList<Kind>{Kind::expires, Kind::due, Kind::waiting, Kind::autoSort, Kind::cleanup,
                                          Kind::similar, Kind::rule, Kind::intelligence}));
    EXPECT_TRUE(nudges.first().urgent);

    // An urgent bill in the newer entry comes before a paper that runs out later in the older one.
    Nudges::Inputs two = withPapers({expires(40), due(2)});
    // By history the expiry would come first. The bill in 2 days is urgent (up to 3) and the
    // expiry in 40 is not (up to 14), so the bill moves ahead.
    EXPECT_EQ(kinds(Nudges::list(two, {})), (QList<Kind>{Kind::due, Kind::expires}));
}

// These phrases are the part after "Due" in a bill's detail and after the date in an expiry's. One
// day either way has its own form: "tomorrow" and the singular "1 day ago".
TEST_F(NudgesTest, TheDayPhrases)
{
    const std::pair<int, QString> cases[] = {{-4, u"4 days ago"_s}, {-1, u"1 day ago"_s}, {0, u"today"_s},
                                             {1, u"tomorrow"_s},    {2, u"in 2 days"_s},  {60, u"in 60 days"_s}};
    for (const auto &[days, phrase] : cases)
        EXPECT_EQ(Nudges::when(days), phrase) << days;
    // An invalid date gives 0, the same as a date of today, so a caller has to find out for itself
    // whether there is a date at all.
    EXPECT_EQ(Nudges::daysUntil(QDateTime(), now, inputs().calendar), 0);
}

TEST_F(NudgesTest, TheBadgeKeyFollowsEveryCounterAndTheDay)
{
    Nudges::Inputs state = withPapers({due(1), due(2)});
    state.pendingCount = 4;
    state.cleanupSizes = {1, 2, 3};
    state.similarSets = 5;
    state.automatic = true;
    state.status = AppleIntelligence::Status::notEnabled;
    // Clean-up enters as the number of items (3), not their bytes (6 in total). The last value is
    // the day of the month in the calendar's zone: 10 in New York, where Tokyo or UTC would
    // already give 11.
    EXPECT_EQ(Nudges::badgeKey(state), (QList<int>{2, 4, 3, 5, 2, 1, 1, 10}));
    state.status = AppleIntelligence::Status::unavailable;
    state.automatic = false;
    // 23:30 plus 3600 seconds is 00:30 on June 11, so the day in the key goes from 10 to 11 and
    // the badge is counted again although no paper was added.
    state.now = now.addSecs(3600); // past midnight in New York
    EXPECT_EQ(Nudges::badgeKey(state), (QList<int>{2, 4, 3, 5, 2, 0, 0, 11}));
}

TEST_F(NudgesTest, TheBadgeCountsAgainOnlyForAChangedKeyOnceTwoSecondsHavePassed)
{
    // One badge serves all the steps and remembers its last count between reads, so the steps
    // depend on their order.
    Nudges::Badge badge;
    int counts = 0;
    int answer = 1;
    // Captures by reference: each step sets `answer` before the read, and `counts` shows whether
    // the badge really called this or returned what it had kept.
    const auto count = [&] {
        ++counts;
        return answer;
    };
    const QDateTime start = now;
    struct Step
    {
        const char *what;
        QList<int> key;
        qint64 after; // milliseconds after the start
        int answer;   // what a count would give now
        int shown;
        int counts; // counts made so far
        std::optional<qint64> recountAfter;
    };
    // The first count is made at 0 ms for key {1}. At 1999 ms the key {2} is still too early: the
    // old count 1 is returned with a recount time of 2000 ms. At exactly 2000 ms it counts again,
    // so the limit itself is included. Key {3} was already read at 1500 ms and counts all the
    // same, because the comparison is with the key of the last count and not of the last read.
    const Step steps[] = {
        {"the first read counts", {1}, 0, 1, 1, 1, std::nullopt},
        {"the same key keeps the count", {1}, 5000, 2, 1, 1, std::nullopt},
        {"a changed key too soon keeps it and asks for a read when the 2 s are up", {2}, 1999, 2, 1, 1, 2000},
        {"asked again meanwhile: the same", {3}, 1500, 2, 1, 1, 2000},
        {"once the 2 s are up it counts", {3}, 2000, 2, 2, 2, std::nullopt},
        {"an unchanged key long after keeps it", {3}, 60000, 5, 2, 2, std::nullopt},
        {"a changed key long after counts at once", {4}, 70000, 5, 5, 3, std::nullopt},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        answer = step.answer;
        // `after` is measured from the start and not from the previous step, which is why the
        // fourth read can be earlier than the third.
        const Nudges::Badge::Read read = badge.read(step.key, start.addMSecs(step.after), count);
        EXPECT_EQ(read.count, step.shown);
        EXPECT_EQ(counts, step.counts);
        // A recount time is given only when a changed key had to wait. The caller has to read
        // again then, since the count shown is out of date until it does.
        EXPECT_EQ(read.recountAt,
                  step.recountAfter ? std::optional(start.addMSecs(*step.recountAfter)) : std::optional<QDateTime>());
    }
}

TEST_F(NudgesTest, RowsCarryWhatTheRowShows)
{
    Nudges::Inputs state = inputs();
    state.similarSets = 2;
    const QVariantMap row = Nudges::row(Nudges::list(state, {}).first());
    // The nudge's id goes into the row as "key", and its kind as text instead of an enum value.
    // For similar photos the two happen to be the same word.
    EXPECT_EQ(row.value(u"key"_s), u"similar"_s);
    EXPECT_EQ(row.value(u"kind"_s), u"similar"_s);
    EXPECT_EQ(row.value(u"symbol"_s), u"photo.stack"_s);
    EXPECT_EQ(row.value(u"title"_s), u"2 sets of nearly the same photo"_s);
    EXPECT_EQ(row.value(u"action"_s), u"Choose"_s);
    EXPECT_EQ(row.value(u"urgent"_s), false);
}
