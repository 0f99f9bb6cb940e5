// The home page's rules without a window: the side cards, the week card's words and the first steps.
#include "Screens/Home/FirstSteps.h"
#include "Screens/Home/SideCards.h"
#include "Screens/Home/WeekCard.h"

#include "Support/HistoryEntries.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

const QTimeZone newYork("America/New_York");
const Reminders::Calendar calendar{.zone = newYork, .locale = u"en_US"_s};
// A fixed Thursday afternoon, so the results don't depend on the day of the run. At 15:00 it is
// later than the entries `onDay` makes for today, which start at 9:00.
const QDateTime now(QDate(2026, 5, 14), QTime(15, 0), newYork);

// Starts from a ready-made test entry, so fields not set here keep that entry's values. The source
// path is the same for each entry; the tests tell entries apart by date, target and kind. Leaving
// out `category` gives an entry without a kind.
HistoryEntry change(const QDateTime &date, const QString &to, std::optional<FileCategory> category = std::nullopt,
                    bool undone = false)
{
    HistoryEntry entry = test::makeEntries(1).first();
    entry.date = date;
    entry.from = FileUrl::fromPath(u"/home/ann/Downloads/x"_s);
    entry.to = FileUrl::fromPath(to);
    entry.undone = undone;
    entry.category = category;
    return entry;
}

// `count` entries of one kind on the day `back` days before now, an hour apart from 9:00.
QList<HistoryEntry> onDay(int back, int count, FileCategory kind, const QString &stem = u"f"_s)
{
    QList<HistoryEntry> entries;
    // Entry n lies 60 * n seconds after 9:00, so 80 entries run from 9:00 to 10:19 and the list is
    // oldest first. Stem, day and number make up the file name, as in p-3-79.pdf for the last of
    // 80 entries three days back; two calls for one day need different stems to keep their names
    // apart.
    for (int n = 0; n < count; ++n)
        entries.append(change(QDateTime(now.date().addDays(-back), QTime(9, 0).addSecs(60 * n), newYork),
                              u"/home/ann/Sorted/%1-%2-%3.pdf"_s.arg(stem).arg(back).arg(n), kind));
    return entries;
}

TEST(WhatCameIn, SixKindsListFiveAndFoldTheRestFiveKindsFoldNothing)
{
    const struct
    {
        int kinds;
        QStringList names;
        int folded;
    } cases[] = {
        {5, {u"Invoices"_s, u"Receipts"_s, u"Tickets and bookings"_s, u"Photos"_s, u"Audio"_s}, 0},
        {6,
         {u"Invoices"_s, u"Receipts"_s, u"Tickets and bookings"_s, u"Photos"_s, u"Audio"_s, u"Everything else"_s},
         1},
    };
    // The kinds are handed out in this order, and because the counts fall along it, the expected
    // rows come in the same order. Code is the sixth and smallest, so it is the one that gets
    // folded.
    const FileCategory order[] = {FileCategory::invoice, FileCategory::receipt, FileCategory::ticket,
                                  FileCategory::photo,   FileCategory::audio,   FileCategory::code};
    for (const auto &each : cases) {
        QList<HistoryEntry> history;
        // Counts 6, 5, 4, 3, 2, 1: a clear order.
        for (int k = 0; k < each.kinds; ++k)
            history += onDay(0, 6 - k, order[k], u"k%1"_s.arg(k));
        // An entry without a kind gets no row of its own but still counts in the total the
        // percentages are taken from: 20 + 1 = 21 files with five kinds, 21 + 1 = 22 with six.
        history.append(change(now.addSecs(-60), u"/home/ann/Sorted/none.bin"_s));
        const QList<SideCards::Share> rows = SideCards::shares(Digest::of(history, 7, now, calendar));
        QStringList names;
        for (const auto &row : rows)
            names.append(row.name);
        EXPECT_EQ(names, each.names) << each.kinds;
        const double total = history.size();
        // `percent` is a share of the whole between 0 and 1, here 6/22 with six kinds. `fraction`
        // is measured against the largest row instead, so the first row is 1 and the second 5/6,
        // whatever the total.
        EXPECT_DOUBLE_EQ(rows.first().percent, 6 / total);
        EXPECT_DOUBLE_EQ(rows.first().fraction, 1.0);
        EXPECT_DOUBLE_EQ(rows[1].fraction, 5 / 6.0);
        // Even a single surplus kind is folded: the sixth row stands for one code file, yet is
        // named "Everything else" and has the ellipsis symbol. Its share is 1/22, since the file
        // without a kind isn't added to it.
        if (each.folded > 0) {
            EXPECT_EQ(rows.last().symbol, u"ellipsis.circle.fill"_s);
            EXPECT_EQ(rows.last().count, each.folded);
            EXPECT_DOUBLE_EQ(rows.last().percent, 1 / total);
        }
    }
}

TEST(WhatCameIn, AWeekWithoutKindsListsNothing)
{
    // Two files came in, but neither has a kind, so there is nothing to divide up. The list stays
    // empty instead of putting them under "Everything else".
    const QList<HistoryEntry> history{change(now.addSecs(-60), u"/home/ann/a"_s), change(now, u"/home/ann/b"_s)};
    EXPECT_TRUE(SideCards::shares(Digest::of(history, 7, now, calendar)).isEmpty());
}

TEST(WhereFrom, FilesFromTheLast30DaysNotUndoneTheNewest500)
{
    QList<HistoryEntry> history;
    // The window is open at its old end: an entry exactly `originSeconds` old is out, one a second
    // younger is in.
    history.append(change(now.addSecs(-SideCards::originSeconds), u"/old/edge"_s));
    history.append(change(now.addSecs(-SideCards::originSeconds + 1), u"/new/first"_s));
    history.append(change(now.addSecs(-60), u"/new/undone"_s, std::nullopt, true));
    // These lie a second apart within the last hour, newer than /new/first. With it, 521 files
    // qualify, so the limit of 500 drops /new/first and numbers 0 to 19. The result begins at 20
    // and keeps the history's order, oldest first.
    for (int n = 0; n < 520; ++n)
        history.append(change(now.addSecs(-3600 + n), u"/new/%1"_s.arg(n)));
    const QList<FileUrl> files = SideCards::originFiles(history, now);
    ASSERT_EQ(files.size(), 500);
    EXPECT_EQ(files.first(), FileUrl::fromPath(u"/new/20"_s));
    EXPECT_EQ(files.last(), FileUrl::fromPath(u"/new/519"_s));
    // With only the first three entries the limit plays no part, so this checks the window's edge
    // and the undone entry by themselves.
    EXPECT_EQ(SideCards::originFiles(history.first(3), now), QList{FileUrl::fromPath(u"/new/first"_s)});
}

TEST(WhereFrom, TheFirstHostWithADotAndNoSlashCountsUnderItsSite)
{
    // /b skips its first origin for the slash and localhost for the missing dot, and so counts
    // files.example.org under example.org. /c and /d have no usable host and count nowhere.
    const QHash<QString, QStringList> origins{
        // The page first, the download's host after: the page's site counts.
        {u"/a"_s, {u"github.com"_s, u"objects.githubusercontent.com"_s}},
        {u"/b"_s, {u"https://example.org/page"_s, u"localhost"_s, u"files.example.org"_s}},
        {u"/c"_s, {u"about:blank"_s, u"localhost"_s}},
        {u"/d"_s, {}},
        {u"/e"_s, {u"gist.github.com"_s}},
        {u"/f"_s, {u"example.org"_s}},
        {u"/g"_s, {u"github.com"_s}},
    };
    QList<FileUrl> files;
    for (const QString &path : {u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s, u"/e"_s, u"/f"_s, u"/g"_s})
        files.append(FileUrl::fromPath(path));
    QStringList asked;
    const QList<SideCards::Source> sources = SideCards::tally(files, [&](const FileUrl &file) {
        asked.append(file.path());
        return origins.value(file.path());
    });
    // The lookup runs once per file, also for the two that yield no site.
    EXPECT_EQ(asked.size(), 7);
    ASSERT_EQ(sources.size(), 2);
    // The three files are /a, /e and /g. Hosts are listed once each in the order first met, so
    // github.com from /g raises the count without being added again, and the second host of /a is
    // never reached.
    EXPECT_EQ(sources[0], (SideCards::Source{u"GitHub"_s, {u"github.com"_s, u"gist.github.com"_s}, 3}));
    EXPECT_EQ(sources[1], (SideCards::Source{u"example.org"_s, {u"files.example.org"_s, u"example.org"_s}, 2}));
}

TEST(WhereFrom, SixSitesShownAHostLineOnlyWhenItSaysMore)
{
    QList<SideCards::Source> sources{
        {u"GitHub"_s, {u"objects.githubusercontent.com"_s, u"github.com"_s}, 9},
        {u"example.org"_s, {u"example.org"_s}, 8},
        {u"example.net"_s, {u"files.example.net"_s}, 7},
    };
    // Adds site0.org to site3.org with counts 6, 5, 4 and 3. That makes seven sources, one more
    // than is shown, so site3.org is dropped and site2.org closes the list.
    for (int n = 0; n < 4; ++n)
        sources.append({u"site%1.org"_s.arg(n), {u"site%1.org"_s.arg(n)}, 6 - n});
    const QList<SideCards::SourceRow> rows = SideCards::sourceRows(sources);
    ASSERT_EQ(rows.size(), 6);
    // The row shows github.com although the source lists it second, and the longer text puts the
    // two hosts in that same order, one to a line.
    EXPECT_EQ(rows[0],
              (SideCards::SourceRow{u"GitHub"_s, u"github.com"_s, u"github.com\nobjects.githubusercontent.com"_s, 9}));
    // The only host equals the site's name, so repeating it would say nothing; the next row keeps
    // its host because files.example.net differs from example.net.
    EXPECT_EQ(rows[1].host, QString());
    EXPECT_EQ(rows[2].host, u"files.example.net"_s);
    EXPECT_EQ(rows[5].site, u"site2.org"_s);
}

TEST(Lately, TheNewest300EntriesFiveDaysFiveTilesNewestFirst)
{
    QList<HistoryEntry> history;
    // Seven days of 80 files each, oldest first, and an undone one today that counts nowhere.
    for (int back = 6; back >= 0; --back)
        history += onDay(back, 80, FileCategory::photo, u"p"_s);
    history.append(change(now.addSecs(-1), u"/home/ann/Sorted/undone.pdf"_s, FileCategory::invoice, true));
    const QList<SideCards::Day> days = SideCards::days(history, calendar);
    // Three full days take 240 of the 300 entries and the fourth gets the remaining 60, numbers 20
    // to 79. The undone entry uses up none of the 300, or that day would have only 59.
    ASSERT_EQ(days.size(), 4) << "300 entries reach back four days";
    EXPECT_EQ(days[0].day, now.date().startOfDay(newYork));
    EXPECT_EQ(days[0].entries.size(), 80);
    EXPECT_EQ(days[3].entries.size(), 60);
    // Days run newest first, but the entries within a day stay oldest first, so the day's newest
    // file is its last.
    EXPECT_EQ(days[3].entries.last().to.fileName(), u"p-3-79.pdf"_s);
    // `newestFiles` turns the order round: from 80 entries it takes numbers 79 down to 75.
    const QList<FileUrl> tiles = SideCards::newestFiles(days[0].entries);
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(tiles.first().fileName(), u"p-0-79.pdf"_s);
    EXPECT_EQ(tiles.last().fileName(), u"p-0-75.pdf"_s);

    // Fewer entries on more days: only the newest five days.
    QList<HistoryEntry> spread;
    // Nine entries are far below the limit of 300, so here the limit of five days decides: today
    // and the four days before it remain.
    for (int back = 8; back >= 0; --back)
        spread += onDay(back, 1, FileCategory::photo);
    const QList<SideCards::Day> five = SideCards::days(spread, calendar);
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five.last().day, now.date().addDays(-4).startOfDay(newYork));
    EXPECT_TRUE(SideCards::days({}, calendar).isEmpty());
}

TEST(Lately, TheBreakdownNamesTheThreeLargestKindsInLowerCase)
{
    // Kinds are ordered by count, not by their place in the list, so four photos come before the
    // invoice. Nouns follow the number, except that audio has no plural form. An entry without a
    // kind leaves the line empty.
    const struct
    {
        QList<HistoryEntry> entries;
        QString line;
    } cases[] = {
        {onDay(0, 1, FileCategory::invoice) + onDay(0, 4, FileCategory::photo, u"q"_s), u"4 photos \u00b7 1 invoice"_s},
        {onDay(0, 2, FileCategory::ticket) + onDay(0, 3, FileCategory::audio, u"a"_s) +
             onDay(0, 1, FileCategory::studyMaterial, u"s"_s) + onDay(0, 1, FileCategory::code, u"c"_s),
         // Only three kinds: of the two single ones, the one first in the kinds' order.
         u"3 audio \u00b7 2 tickets and bookings \u00b7 1 study material"_s},
        {QList{change(now, u"/x"_s)}, QString()},
    };
    for (const auto &each : cases)
        EXPECT_EQ(SideCards::breakdown(each.entries), each.line) << each.line.toStdString();
}

TEST(WeekCardWords, TheChangeAgainstTheWeekBefore)
{
    // Only two empty weeks give no change at all; an empty week after a busy one still reports the
    // loss. The number beside the words is the direction, 1, -1 or 0, and not the size of the
    // difference.
    const struct
    {
        int week;
        int before;
        std::optional<WeekCard::Change> change;
    } cases[] = {
        {0, 0, std::nullopt},
        {5, 3, WeekCard::Change{u"2 more than the week before"_s, 1}},
        {0, 3, WeekCard::Change{u"3 fewer than the week before"_s, -1}},
        {4, 4, WeekCard::Change{u"The same as the week before"_s, 0}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(WeekCard::change(each.week, each.before), each.change) << each.week << " " << each.before;
}

TEST(WeekCardWords, TheBusiestDayIsTheEarliestOfATie)
{
    // Saturday and Tuesday both have three files and today has one. The tie goes to the earlier
    // day, Saturday.
    const QList<HistoryEntry> history = onDay(5, 3, FileCategory::photo) + onDay(2, 3, FileCategory::invoice, u"i"_s) +
                                        onDay(0, 1, FileCategory::receipt, u"r"_s);
    const Digest week = Digest::of(history, 7, now, calendar);
    // May 14, 2026 is a Thursday: five days before is Saturday.
    EXPECT_EQ(WeekCard::busiest(week.perDay, calendar), u"Busiest: Saturday, 3 files"_s);
    // Without files there is no busiest day, and the text is empty instead of naming a day with 0
    // files.
    EXPECT_EQ(WeekCard::busiest(Digest::of({}, 7, now, calendar).perDay, calendar), QString());
    EXPECT_EQ(WeekCard::busiest(Digest::of(onDay(0, 1, FileCategory::photo), 7, now, calendar).perDay, calendar),
              u"Busiest: Thursday, 1 file"_s);
    EXPECT_EQ(WeekCard::files(1), u"1 file"_s);
    EXPECT_EQ(WeekCard::files(12), u"12 files"_s);
}

TEST(FirstStepsCard, ThreeSituationsAndTheFolderToLookOver)
{
    using FirstSteps::Button;
    // The title follows the number of pending files, the button also needs a folder to open. So
    // three files without a target keep the title that counts them but offer to add a folder, and
    // a target with nothing pending has no button.
    const struct
    {
        int pending;
        bool target;
        QString title;
        Button first;
    } cases[] = {
        {0, false, u"Add a folder to begin"_s, Button::addFolder},
        {0, true, u"Your folders are in order"_s, Button::none},
        {1, true, u"1 file is ready to sort"_s, Button::lookThemOver},
        {3, true, u"3 files are ready to sort"_s, Button::lookThemOver},
        {3, false, u"3 files are ready to sort"_s, Button::addFolder},
    };
    for (const auto &each : cases) {
        const FirstSteps::Card card = FirstSteps::card(each.pending, each.target);
        EXPECT_EQ(card.title, each.title);
        EXPECT_EQ(card.first, each.first) << each.title.toStdString();
    }
    EXPECT_EQ(FirstSteps::buttonTitle(Button::addFolder), u"Add a Folder\u2026"_s);
    EXPECT_EQ(FirstSteps::buttonTitle(Button::lookThemOver), u"Look Them Over"_s);
    EXPECT_EQ(FirstSteps::buttonTitle(Button::none), QString());

    const FileUrl a = FileUrl::fromPath(u"/home/ann/A"_s);
    const FileUrl b = FileUrl::fromPath(u"/home/ann/B"_s);
    FolderState waiting;
    waiting.proposals.append(Proposal(b.appending(u"x.pdf"_s), u"X.pdf"_s, std::nullopt, FileCategory::other, QString(),
                                      Proposal::Source::unchanged, std::nullopt));
    // A folder with proposals wins over an earlier one without. If none has any, the first folder
    // is taken, even when no state is known for it, and without folders there is no target.
    EXPECT_EQ(FirstSteps::target({a, b}, {{a, FolderState{}}, {b, waiting}}), b);
    EXPECT_EQ(FirstSteps::target({a, b}, {}), a);
    EXPECT_EQ(FirstSteps::target({}, {}), std::nullopt);
}

} // namespace
