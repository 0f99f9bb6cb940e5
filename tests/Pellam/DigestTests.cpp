/*
 * Checks how a digest sums up the history of applied changes over a number of days: which entries
 * count, the totals by kind and by day, renames and copies, and the sentence made from them. The
 * helpers build entries at New York times, and Digest::of() gets the history, the length of the
 * window, the present moment and the calendar as arguments. The fixture sets the local zone to
 * Tokyo, so a result that leaned on the machine's zone instead of the calendar's would come out on
 * another day. The last test covers the week range and the day names, which need no history.
 */
#include "Model/Digest.h"

#include "Support/HistoryEntries.h"
#include "Support/InLocale.h"
#include "Support/InTimeZone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The zone stands before the calendar because the calendar copies it at start-up, and globals in
// one source file are initialised in the order they are written.
const QTimeZone newYork("America/New_York");
const Reminders::Calendar calendar{.zone = newYork, .locale = u"en_US"_s};

// The year is fixed at 2026 and the time is New York wall-clock time, so at(6, 4, 0) is midnight
// there on 4 June.
QDateTime at(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), newYork);
}

// One applied change at `date`, from Downloads to `to` unless `from` is given.
HistoryEntry change(const QDateTime &date, const QString &to, std::optional<FileCategory> category = std::nullopt,
                    bool undone = false, const QString &from = {})
{
    HistoryEntry entry = test::makeEntries(1).first();
    entry.date = date;
    // The target is set first, since the default source borrows its file name. An entry without a
    // given source is therefore a move that keeps its name and doesn't count as a rename.
    entry.to = FileUrl::fromPath(to);
    entry.from = FileUrl::fromPath(from.isEmpty() ? u"/home/ann/Downloads/"_s + entry.to.fileName() : from);
    entry.undone = undone;
    entry.category = category;
    return entry;
}

// The files are f0.pdf, f1.pdf and so on, all at the same moment and with the same name before and
// after, so they add to the totals but not to the renames.
QList<HistoryEntry> many(int count, const QDateTime &date, FileCategory category, const QString &folder)
{
    QList<HistoryEntry> entries;
    for (int n = 0; n < count; ++n)
        entries.append(change(date, folder + u"/f%1.pdf"_s.arg(n), category));
    return entries;
}

class DigestTest : public testing::Test
{
    // Local time differs from the calendar's zone, so a reading of local time instead of the calendar's shows.
    test::InTimeZone zone{"Asia/Tokyo"};
    test::InLocale locale{u"en_US"_s};
};

} // namespace

// Seven days ending on 10 June begin on 4 June at 00:00, because today is one of the seven. The
// window has a start but no end: an entry dated 12 June still counts.
TEST_F(DigestTest, TheWindowStartsAtMidnightOfItsFirstDay)
{
    const QDateTime now = at(6, 10, 15);
    const QDateTime first = at(6, 4, 0);
    struct Case
    {
        const char *what;
        QList<HistoryEntry> history;
        qsizetype entries;
    };
    const Case cases[] = {
        {"at 00:00:00 of the first day", {change(first, u"/d/Docs/a.pdf"_s)}, 1},
        {"a second before", {change(first.addSecs(-1), u"/d/Docs/a.pdf"_s)}, 0},
        {"undone inside the window", {change(now, u"/d/Docs/a.pdf"_s, FileCategory::invoice, true)}, 0},
        {"dated after now still counts", {change(now.addDays(2), u"/d/Docs/a.pdf"_s)}, 1},
    };
    for (const Case &c : cases) {
        const Digest digest = Digest::of(c.history, 7, now, calendar);
        EXPECT_EQ(digest.entries.size(), c.entries) << c.what;
        // Kinds are empty when nothing counted or when the entry has no kind. The undone invoice
        // has one, so it also shows that undone changes stay out of the kinds.
        EXPECT_EQ(digest.kinds.isEmpty(), c.entries == 0 || !c.history.first().category) << c.what;
    }
}

// A rename means that the file name differs between source and target; a new folder alone isn't
// one. A copy is a file whose immediate folder is called exactly "Duplicates", with the capital
// letter.
TEST_F(DigestTest, CountsNamesAndCopies)
{
    const QDateTime now = at(6, 10, 15);
    struct Case
    {
        const char *what;
        HistoryEntry entry;
        int renamed;
        int duplicates;
    };
    const Case cases[] = {
        {"renamed where it lies", change(now, u"/d/Docs/new.pdf"_s, {}, false, u"/d/Docs/old.pdf"_s), 1, 0},
        {"moved without a new name", change(now, u"/d/Docs/a.pdf"_s, {}, false, u"/d/Inbox/a.pdf"_s), 0, 0},
        {"into Duplicates", change(now, u"/d/x/Duplicates/a.pdf"_s), 0, 1},
        {"into duplicates", change(now, u"/d/x/duplicates/a.pdf"_s), 0, 0},
        {"into a subfolder of Duplicates", change(now, u"/d/Duplicates/Old/a.pdf"_s), 0, 0},
    };
    for (const Case &c : cases) {
        const Digest digest = Digest::of({c.entry}, 7, now, calendar);
        EXPECT_EQ(digest.renamed, c.renamed) << c.what;
        EXPECT_EQ(digest.duplicates, c.duplicates) << c.what;
    }
}

TEST_F(DigestTest, KindsLargestFirstAndOneCountPerDay)
{
    const QDateTime now = at(6, 10, 15);
    // One second before midnight in New York is already 12:59:59 on 10 June in Tokyo, so a count
    // by local time would put both photos on the wrong day.
    QList<HistoryEntry> history = many(2, at(6, 9, 23, 59, 59), FileCategory::photo, u"/d/Images"_s);
    history += many(3, at(6, 10, 0), FileCategory::invoice, u"/d/Finance"_s);
    history += many(1, at(6, 4, 0), FileCategory::audio, u"/d/Audio"_s);
    // A file without a kind counts in the entries and in its day but in no kind: the days add up
    // to 7, the kinds to 6.
    history.append(change(at(6, 8, 12), u"/d/Docs/plain.txt"_s));
    const Digest digest = Digest::of(history, 7, now, calendar);
    EXPECT_EQ(digest.entries, history);
    const QList<Digest::KindCount> kinds{
        {FileCategory::invoice, 3}, {FileCategory::photo, 2}, {FileCategory::audio, 1}};
    EXPECT_EQ(digest.kinds, kinds);
    QList<Digest::DayCount> perDay;
    // Place k stands for 4 June plus k days: one audio file on the 4th, the plain file on the 8th,
    // two photos on the 9th and three invoices on the 10th.
    const int counts[] = {1, 0, 0, 0, 1, 2, 3};
    for (int k = 0; k < 7; ++k)
        perDay.append({at(6, 4 + k, 0), counts[k]});
    EXPECT_EQ(digest.perDay, perDay);
}

TEST_F(DigestTest, AnEmptyHistoryHasEveryDayAtZero)
{
    const QDateTime now = at(6, 10, 15);
    const Digest digest = Digest::of({}, 14, now, calendar);
    EXPECT_TRUE(digest.entries.isEmpty());
    EXPECT_EQ(digest.renamed, 0);
    EXPECT_EQ(digest.duplicates, 0);
    EXPECT_TRUE(digest.kinds.isEmpty());
    ASSERT_EQ(digest.perDay.size(), 14);
    // Fourteen days with 10 June as the last go back thirteen, to 28 May. Days without files are
    // listed too, so the list has the length of the window.
    EXPECT_EQ(digest.perDay.first().day, at(5, 28, 0));
    EXPECT_EQ(digest.perDay.last().day, at(6, 10, 0));
    for (const Digest::DayCount &day : digest.perDay)
        EXPECT_EQ(day.count, 0);
    EXPECT_EQ(digest.sentence(),
              u"Nothing sorted this week yet. New files will show up here as Quillory files them."_s);
}

TEST_F(DigestTest, AWeekAcrossTheClockChangeCountsByItsMidnights)
{
    // Clocks go forward at 02:00 on 8 March 2026 in New York: that day has 23 hours.
    const QDateTime now = at(3, 10, 0, 30);
    // Six times 24 hours before midnight on 10 March is 23:00 on 3 March, which would wrongly let
    // in b.pdf. And e.pdf lies 119 hours after the window's start, so dividing by 24 would put it
    // on 8 March instead of the 9th.
    QList<HistoryEntry> history{change(at(3, 4, 0), u"/d/a.pdf"_s), change(at(3, 3, 23, 59, 59), u"/d/b.pdf"_s),
                                change(at(3, 8, 23, 30), u"/d/c.pdf"_s), change(at(3, 9, 0), u"/d/e.pdf"_s)};
    const Digest digest = Digest::of(history, 7, now, calendar);
    EXPECT_EQ(digest.entries.size(), 3);
    ASSERT_EQ(digest.perDay.size(), 7);
    const int counts[] = {1, 0, 0, 0, 1, 1, 0};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(digest.perDay[k].day, at(3, 4 + k, 0)) << k;
        EXPECT_EQ(digest.perDay[k].count, counts[k]) << k;
    }
}

// At most two kinds are named, largest first: of 1 photo, 3 receipts and 2 tickets the photo is
// left out, though the total is still 6. Audio and study material read the same for one and for
// many. Files in Duplicates count in the total and again as copies.
TEST_F(DigestTest, SentencesWordForWord)
{
    const QDateTime now = at(6, 10, 15);
    const QString docs = u"/d/Docs"_s;
    struct Case
    {
        const char *what;
        QList<HistoryEntry> history;
        QString sentence;
    };
    const Case cases[] = {
        {"one invoice", many(1, now, FileCategory::invoice, docs), u"1 file sorted this week, mostly invoice (1)."_s},
        {"five without kinds",
         {change(now, u"/d/a"_s), change(now, u"/d/b"_s), change(now, u"/d/c"_s), change(now, u"/d/d"_s),
          change(now, u"/d/e"_s)},
         u"5 files sorted this week."_s},
        {"two tickets", many(2, now, FileCategory::ticket, docs),
         u"2 files sorted this week, mostly tickets and bookings (2)."_s},
        {"two audio files", many(2, now, FileCategory::audio, docs), u"2 files sorted this week, mostly audio (2)."_s},
        {"two study materials", many(2, now, FileCategory::studyMaterial, docs),
         u"2 files sorted this week, mostly study material (2)."_s},
        {"the two largest of three kinds",
         many(1, now, FileCategory::photo, docs) + many(3, now, FileCategory::receipt, docs) +
             many(2, now, FileCategory::ticket, docs),
         u"6 files sorted this week, mostly receipts (3) and tickets and bookings (2)."_s},
        {"two copies", many(2, now, FileCategory::photo, u"/d/Duplicates"_s),
         u"2 files sorted this week, mostly photos (2). 2 copies gathered."_s},
        {"one copy", {change(now, u"/d/Duplicates/a.pdf"_s)}, u"1 file sorted this week. 1 copy gathered."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Digest::of(c.history, 7, now, calendar).sentence(), c.sentence) << c.what;
}

// The order of two equal kinds isn't fixed, so both sentences are accepted. The single video must
// not take the place of either.
TEST_F(DigestTest, EqualCountsNameBothKinds)
{
    const QDateTime now = at(6, 10, 15);
    const auto history = many(3, now, FileCategory::photo, u"/d"_s) + many(3, now, FileCategory::invoice, u"/d"_s) +
                         many(1, now, FileCategory::video, u"/d"_s);
    const QString sentence = Digest::of(history, 7, now, calendar).sentence();
    const QStringList either{u"7 files sorted this week, mostly photos (3) and invoices (3)."_s,
                             u"7 files sorted this week, mostly invoices (3) and photos (3)."_s};
    EXPECT_TRUE(either.contains(sentence)) << sentence.toStdString();
}

TEST_F(DigestTest, TheWeeksRangeAndDayNames)
{
    // ICU sets the interval's dash between thin spaces.
    const QString dash = u"\u2009\u2013\u2009"_s;
    // The week is the given day and the six before it, so 7 June gives 1 to 7 June. The month is
    // repeated only when the range crosses into another one.
    EXPECT_EQ(Digest::weekRange(at(6, 7, 9), calendar), u"Jun 1"_s + dash + u"7"_s);
    EXPECT_EQ(Digest::weekRange(at(6, 3, 9), calendar), u"May 28"_s + dash + u"Jun 3"_s);
    // Late in the evening in New York is already the next day in Tokyo and in UTC.
    EXPECT_EQ(Digest::weekRange(at(6, 7, 23, 30), calendar), u"Jun 1"_s + dash + u"7"_s);

    const QDateTime now = at(12, 9, 10);
    struct Case
    {
        QDateTime date;
        QString name;
    };
    // Names go by calendar days, not by hours passed: 23:59 today is later than now and still
    // "Today". In UTC the last case would fall on 8 December and be called "Yesterday".
    const Case cases[] = {
        {at(12, 9, 0), u"Today"_s},     {at(12, 9, 23, 59), u"Today"_s},         {at(12, 8, 23, 59), u"Yesterday"_s},
        {at(12, 8, 0), u"Yesterday"_s}, {at(12, 7, 23, 30), u"Monday, Dec 7"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Digest::dayName(c.date, now, calendar), c.name) << c.date.toString(Qt::ISODate).toStdString();
}
