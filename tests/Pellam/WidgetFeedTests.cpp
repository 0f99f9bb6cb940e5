/*
 * Checks how reminder titles are formed from the details of a paper, and how the feed turns a
 * history of sorted files into a snapshot on disk. Expected values are worked out against one
 * fixed noon, except in tests where the feed takes the time from the clock. A small fixture owns a
 * temporary folder and the history; a test changes the history or the detail cache, has the feed
 * write, and compares what it reads back from the file, so saving and loading are covered along
 * with the counting.
 */
#include "Model/Reminders.h"
#include "Model/WidgetFeed.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A Wednesday noon; the week starts on Monday in Britain, on Sunday in the United States.
const QDateTime now = QDateTime::fromString(u"2024-03-06T12:00:00Z"_s, Qt::ISODate);
// Both calendars share one zone, so a difference between their results can come only from the
// locale.
const Reminders::Calendar british{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_GB"_s};
const Reminders::Calendar american{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s};

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Fresh ids keep two entries for the same place distinct, and the source takes its file name from
// the target, so a test states only what it varies.
HistoryEntry entry(const QString &to, const QDateTime &date, bool undone = false,
                   std::optional<FileCategory> category = std::nullopt)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = date,
                        .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + FileUrl::fromPath(to).fileName()),
                        .to = FileUrl::fromPath(to),
                        .undone = undone,
                        .category = category};
}

// Gives 0 when the file can't be examined, so a caller must rule out 0 before comparing two
// results.
ino_t inodeOf(const FileUrl &file)
{
    struct stat status
    {
    };
    return ::stat(file.nativePath().constData(), &status) == 0 ? status.st_ino : 0;
}

// The feed alone, over a history the test sets and no files waiting.
struct Feed
{
    // The folder and the history must stay declared before the feed: its initializer calls file(),
    // which needs the folder, and members are built in order of declaration.
    test::TempFolder folder;
    QList<HistoryEntry> history;
    // The lambda captures this, so a Feed must stay where it was built. Its spelled-out return
    // type hands out the history itself; without it the lambda would return a copy.
    WidgetFeed widgets{{[this]() -> const QList<HistoryEntry> & { return history; }, [] { return 0; }, file()}};

    FileUrl file() const { return FileUrl::fromPath(folder.filePath(u"widget.json"_s)); }
    // Goes through the file rather than the feed's memory. If loading fails, the waiting count of
    // -1 can't be mistaken for a real snapshot, whose count here is 0; a default snapshot would
    // look just like an empty history.
    WidgetSnapshot written(const Reminders::Calendar &calendar = british)
    {
        widgets.updateWidgets(now, calendar);
        return WidgetSnapshot::load(file()).value_or(WidgetSnapshot{.waiting = -1});
    }
};

} // namespace

TEST(Reminders, BillsBeforeTheirDueDateAndRenewalsAheadOfTheirExpiry)
{
    struct Case
    {
        const char *name;
        KeyDetails details;
        std::optional<Reminders::Reminder> expected;
    };
    using Kind = Reminders::Reminder::Kind;
    // A renewal is dated one month before the expiry: May 31 would give April 31, which becomes
    // April 30. For March 20 that day is February 20, already past, so the reminder falls on now.
    // A due date that has passed gives way to the expiry, and the amount appears only in titles of
    // bills.
    const Case cases[] = {
        {"bill with amount",
         {.vendor = u"Acme"_s, .amount = u"$45.00"_s, .due = at("2024-03-20T00:00:00Z")},
         Reminders::Reminder{Kind::pay, u"Pay Acme, $45.00"_s, at("2024-03-20T00:00:00Z")}},
        {"bill of a file without vendor",
         {.due = at("2024-03-20T00:00:00Z")},
         Reminders::Reminder{Kind::pay, u"Pay Power bill"_s, at("2024-03-20T00:00:00Z")}},
        {"renewal a month ahead",
         {.vendor = u"Passport"_s, .expires = at("2024-05-31T10:00:00Z")},
         Reminders::Reminder{Kind::renew, u"Renew Passport (runs out May 31, 2024)"_s, at("2024-04-30T10:00:00Z")}},
        {"renewal within a month",
         {.vendor = u"Passport"_s, .expires = at("2024-03-20T10:00:00Z")},
         Reminders::Reminder{Kind::renew, u"Renew Passport (runs out Mar 20, 2024)"_s, now}},
        {"due passed, expiry ahead",
         {.vendor = u"Gym"_s,
          .amount = u"€30"_s,
          .due = at("2024-03-01T00:00:00Z"),
          .expires = at("2024-06-15T10:00:00Z")},
         Reminders::Reminder{Kind::renew, u"Renew Gym (runs out Jun 15, 2024)"_s, at("2024-05-15T10:00:00Z")}},
        {"both passed",
         {.vendor = u"Gym"_s, .due = at("2024-03-01T00:00:00Z"), .expires = at("2024-03-02T00:00:00Z")},
         std::nullopt},
        {"neither", {.vendor = u"Gym"_s, .amount = u"€30"_s}, std::nullopt},
    };
    // Supplies the title only for the row without a vendor that still has a date: its base name
    // becomes "Pay Power bill".
    const FileUrl file = FileUrl::fromPath(u"/home/ann/Documents/Power bill.pdf"_s);
    for (const Case &item : cases)
        EXPECT_EQ(Reminders::title(item.details, file, now, american), item.expected) << item.name;
}

TEST(WidgetFeed, AnEmptyHistoryIsWrittenOnceAndThenLeftAlone)
{
    Feed feed;
    EXPECT_EQ(feed.written(), WidgetSnapshot{});
    const ino_t first = inodeOf(feed.file());
    // Two failed lookups would both give 0 and make the next inode comparison pass without a file.
    ASSERT_NE(first, 0u);
    // A write replaces the file with a new one; an unchanged summary keeps the old.
    EXPECT_EQ(feed.written(), WidgetSnapshot{});
    EXPECT_EQ(inodeOf(feed.file()), first);
    feed.history = {entry(u"/d/a.pdf"_s, now)};
    EXPECT_EQ(feed.written().sortedToday, 1);
    EXPECT_NE(inodeOf(feed.file()), first);
}

TEST(WidgetFeed, ChangesOfTheHistoryAreWrittenAtMostOncePerSecond)
{
    Feed feed;
    QElapsedTimer elapsed;
    elapsed.start();
    const auto sortedToday = [&feed] {
        return WidgetSnapshot::load(feed.file()).value_or(WidgetSnapshot{}).sortedToday;
    };
    // These entries use the real time because updateWidgetsSoon() takes no date, and the fixed
    // noon would not count as today.
    feed.history = {entry(u"/d/a.pdf"_s, QDateTime::currentDateTimeUtc())};
    feed.widgets.updateWidgetsSoon();
    // No event loop has run yet, so the first change must have been written within the call
    // itself.
    EXPECT_EQ(sortedToday(), 1);

    // Watches the folder, not the file: a write replaces the file, and a watch on the old one
    // would end with it.
    QFileSystemWatcher watcher({feed.folder.path()});
    QSignalSpy replaced(&watcher, &QFileSystemWatcher::directoryChanged);
    feed.history.append(entry(u"/d/b.pdf"_s, QDateTime::currentDateTimeUtc()));
    feed.widgets.updateWidgetsSoon();
    feed.history.append(entry(u"/d/c.pdf"_s, QDateTime::currentDateTimeUtc()));
    feed.widgets.updateWidgetsSoon();
    // On a slow machine the second may already be over, and a further write would then be allowed.
    if (elapsed.elapsed() < 1000)
        EXPECT_EQ(sortedToday(), 1);
    // Waiting runs the event loop, which lets the delayed write happen. The folder may change more
    // than once per write, so the count is read again after each signal; a timeout ends the loop
    // and the check below fails.
    while (sortedToday() != 3 && replaced.wait(test::patience())) {
    }
    EXPECT_EQ(sortedToday(), 3);
    // The clock started before the first write, so a second write that kept its distance can't be
    // seen in under 1000 ms. Both later entries arrive with it.
    EXPECT_GE(elapsed.elapsed(), 1000);
}

TEST(WidgetFeed, CountsTodayAndThisWeekInTheUsersCalendar)
{
    Feed feed;
    // Now is Wednesday, 13:00 in Berlin, and early.pdf falls at 00:30 that same day. Today
    // therefore has early and today, 2 in all. A week from Monday, March 4 adds yesterday for 3;
    // one from Sunday, March 3 adds sunday for 4. The undone entry never counts.
    feed.history = {
        entry(u"/d/sunday.pdf"_s, at("2024-03-03T12:00:00Z")),
        entry(u"/d/last-week.pdf"_s, at("2024-02-27T12:00:00Z")),
        entry(u"/d/yesterday.pdf"_s, at("2024-03-05T12:00:00Z")),
        // Just after midnight in Berlin, still Tuesday in UTC.
        entry(u"/d/early.pdf"_s, at("2024-03-05T23:30:00Z")),
        entry(u"/d/today.pdf"_s, now),
        entry(u"/d/undone.pdf"_s, now, true),
    };
    const WidgetSnapshot britain = feed.written(british);
    EXPECT_EQ(britain.sortedToday, 2);
    EXPECT_EQ(britain.sortedThisWeek, 3);
    EXPECT_EQ(feed.written(american).sortedThisWeek, 4);
    EXPECT_EQ(feed.written().waiting, 0);
}

TEST(WidgetFeed, ComingUpHoldsTheEightEarliestBillsAndRenewals)
{
    Feed feed;
    QList<HistoryEntry> history;
    QHash<FileUrl, KeyDetails> details;
    // Files the details under the entry's own target, the key by which the feed finds them, so
    // none of these papers has to exist on disk.
    const auto paper = [&](const QString &name, KeyDetails found, bool undone = false) {
        history.append(entry(u"/d/"_s + name, now.addDays(-1), undone));
        details.insert(history.last().to, found);
    };
    paper(u"acme.pdf"_s, {.vendor = u"Acme (UK)"_s, .amount = u"£12"_s, .due = at("2024-03-10T00:00:00Z")});
    paper(u"figma.pdf"_s, {.vendor = u"Figma, Inc."_s, .amount = u"$45.00"_s, .due = at("2024-03-08T00:00:00Z")});
    paper(u"passport.pdf"_s, {.vendor = u"passport"_s, .expires = at("2024-09-01T10:00:00Z")});
    paper(u"gym.pdf"_s, {.vendor = u"Gym"_s,
                         .amount = u"€30"_s,
                         .due = at("2024-03-01T00:00:00Z"),
                         .expires = at("2024-04-01T10:00:00Z")});
    paper(u"old.pdf"_s, {.vendor = u"Old"_s, .due = at("2024-03-01T00:00:00Z")});
    paper(u"undone.pdf"_s, {.vendor = u"Undone"_s, .due = at("2024-03-09T00:00:00Z")}, true);
    // Never read: no item.
    history.append(entry(u"/d/unread.pdf"_s, now));
    feed.history = history;
    feed.widgets.setDetailCache(details);

    // Gym's due date has passed and a month before its expiry is March 1, also past, so it is
    // dated now and comes first, without an amount. Passport moves from September 1 to August 1.
    // Titles drop "(UK)" and ", Inc.", and amounts have a field of their own. Old has nothing
    // ahead and Undone was taken back, so neither appears.
    const QList<WidgetSnapshot::Due> expected = {
        {.title = u"Renew Gym"_s, .date = now},
        {.title = u"Pay Figma"_s, .amount = u"$45.00"_s, .date = at("2024-03-08T00:00:00Z")},
        {.title = u"Pay Acme"_s, .amount = u"£12"_s, .date = at("2024-03-10T00:00:00Z")},
        {.title = u"Renew passport"_s, .date = at("2024-08-01T10:00:00Z")},
    };
    EXPECT_EQ(feed.written().comingUp, expected);
}

TEST(WidgetFeed, KeepsTheEightEarliestInHistoryOrderOnEqualDates)
{
    Feed feed;
    QList<HistoryEntry> history;
    QHash<FileUrl, KeyDetails> details;
    for (int n = 0; n < 10; ++n) {
        // Two entries for the same place give two items.
        history.append(entry(u"/d/%1.pdf"_s.arg(n / 2), now));
        // Entries 2k and 2k+1 share a path and also n / 4, so the second insert repeats the same
        // details. V0 and V1 are due in 10 days, V2 and V3 in 9, V4 in 8.
        details.insert(history.last().to, {.vendor = u"V%1"_s.arg(n / 2), .due = now.addDays(10 - n / 4)});
    }
    feed.history = history;
    feed.widgets.setDetailCache(details);
    QStringList titles;
    for (const auto &due : feed.written().comingUp)
        titles.append(due.title);
    // Ten items compete for eight places. Sorted by date with ties in history order, both V1 items
    // come last and are cut.
    EXPECT_EQ(titles.join(u','), u"Pay V4,Pay V4,Pay V2,Pay V2,Pay V3,Pay V3,Pay V0,Pay V0"_s);
}

TEST(WidgetFeed, RecentPaperworkIsReadOnceAndCached)
{
    Feed feed;
    const FileUrl invoice = FileUrl::fromPath(feed.folder.write(u"Acme invoice.txt"_s, "Thank you"));
    const FileUrl photo = FileUrl::fromPath(feed.folder.write(u"Beach.txt"_s, "sand"));
    // No file is written here, so reading it again could not give the details set below and would
    // show up as a changed cache value.
    const FileUrl cached = FileUrl::fromPath(feed.folder.filePath(u"gone.pdf"_s));
    feed.history = {entry(invoice.path(), now, false, FileCategory::invoice),
                    entry(photo.path(), now, false, FileCategory::photo),
                    entry(cached.path(), now, false, FileCategory::receipt)};
    // Due three days from the real date, since the closing write judges what is coming up by the
    // clock and not by the fixed noon.
    const KeyDetails known{.vendor = u"Known"_s, .due = QDateTime::currentDateTimeUtc().addDays(3)};
    feed.widgets.setDetailCache({{cached, known}});

    test::await(feed.widgets.readRecentPaperwork());
    EXPECT_TRUE(feed.widgets.detailCache().contains(invoice));
    EXPECT_FALSE(feed.widgets.detailCache().contains(photo));
    EXPECT_EQ(feed.widgets.detailCache().value(cached), known);
    // It ends by writing the summary, with today's date and clock.
    const auto written = WidgetSnapshot::load(feed.file());
    ASSERT_TRUE(written);
    // Must stop the test here, because first() on an empty list is undefined.
    ASSERT_FALSE(written->comingUp.isEmpty());
    EXPECT_EQ(written->comingUp.first().title, u"Pay Known"_s);

    // A file that can't be read gives the details of its name and is cached like any other.
    const FileUrl missing = FileUrl::fromPath(feed.folder.filePath(u"missing.pdf"_s));
    const KeyDetails found = test::await(feed.widgets.details(missing));
    EXPECT_EQ(feed.widgets.detailCache().value(missing), found);
}
