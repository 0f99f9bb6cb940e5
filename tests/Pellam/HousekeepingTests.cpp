/*
 * Checks when a scheduled sort is due and what the weekly note says by calling those functions
 * directly, then runs a whole model through its recurring passes to check what it does with them.
 * `Model` writes preferences to a temporary profile, builds an AppModel on it and replaces its
 * clock, island and search with test ones. `passAt` sets the time and then lets one pass run. The
 * outcome is read from the dates stored in the profile and from the notes and index refreshes that
 * were recorded. The last tests cover a refresh held back on battery and thumbnails dropped when
 * memory is short.
 */
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/IndexRefreshing.h"
#include "Model/SortSchedule.h"
#include "Model/WatchedFolders.h"
#include "Model/WeeklyNote.h"

#include "FakeClock.h"
#include "NoSearch.h"

#include "Look/Thumbnails.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <unicode/simpletz.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using Timing = PellamSettings::Timing;

namespace {

QDateTime berlin(int month, int day, int hour, int minute, int second = 0)
{
    static const QTimeZone zone("Europe/Berlin");
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), zone);
}

QDateTime utc(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

// Gives every file the same small picture at once.
class PlainPictures : public ThumbnailGenerator
{
public:
    // Calls `done` before returning, so a request needs no worker thread to finish.
    void generate(const FileUrl &, int side, std::function<void(QImage)> done) override
    {
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels; filling it gives the picture defined contents.
        picture.fill(Qt::darkBlue);
        done(picture);
    }
};

// Counts the index refreshes asked for, with their delays.
class RecordingSearch : public test::NoSearch
{
public:
    void refreshIndex(std::chrono::seconds delay) override { refreshes.append(delay); }
    QList<std::chrono::seconds> refreshes;
};

// A model over a test profile whose clock, zone and island the test holds; `stored` goes into its preferences first.
struct Model
{
    explicit Model(const QDateTime &start, const QVariantMap &stored = {}) : now(start)
    {
        // The preferences must be in the file before the AppModel exists, because its start
        // already makes a first pass over them. AStoredRunThatIsNoDateCountsAsAbsent relies on
        // this and reads a result without calling `passAt`.
        UserDefaults defaults(home.filePath(u"Quillory.conf"_s));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            defaults.set(it.key(), it.value());
        auto services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        // The closure reads the member through `this`, so assigning `now` moves the model's time.
        // It also ties the services to this object's address: a Model must stay where it was
        // built.
        services.now = [this] { return now; };
        services.timeZone = u"Europe/Berlin"_s;
        services.island = island;
        services.search = search;
        model = std::make_unique<AppModel>(std::move(services));
        search->refreshes.clear(); // the start's own refresh
    }
    // The next pass, at `when`.
    void passAt(const QDateTime &when)
    {
        // The time has to be set before the tick, because the pass that the tick releases asks for
        // it.
        now = when;
        clock.tick();
    }
    std::optional<QDateTime> stored(const QString &key) const { return model->profile().defaults->date(key); }

    // Declared first and so destroyed last: the folder outlives the model that keeps its profile
    // in it.
    test::TempFolder home;
    test::FakeClock clock;
    QDateTime now;
    std::shared_ptr<RecordingIsland> island = std::make_shared<RecordingIsland>();
    // Refers into the island, which must therefore be declared above it.
    const QList<QStringList> &notes = island->notes;
    std::shared_ptr<RecordingSearch> search = std::make_shared<RecordingSearch>();
    // Declared last and so destroyed first, while the clock, the time and the folder it uses still
    // exist.
    std::unique_ptr<AppModel> model;
};

// The stored form of auto-sort switched on (or not) at `since` with the timing given.
QVariantMap autoSort(bool on, Timing timing, const QDateTime &since)
{
    // Only the two fields set here differ from the defaults, and `chosenSettings` names the same
    // two. `since` is the moment the first due time is counted from.
    PellamSettings settings;
    settings.automatic = on;
    settings.timing = timing;
    const QJsonValue encoded = json::Coder<PellamSettings>::encode(settings);
    return {{u"settings"_s, QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact)},
            {u"chosenSettings"_s, QStringList{u"automatic"_s, u"timing"_s}},
            {u"automaticSince"_s, since}};
}

HistoryEntry sorted(const QDateTime &date, const QString &to, std::optional<FileCategory> category = std::nullopt,
                    bool undone = false)
{
    // Each entry gets its own id and batch and the same source, so what the note counts depends on
    // the date, the target's folder, the kind and the undone mark.
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = date,
                        .from = FileUrl::fromPath(u"/home/u/Downloads/a.pdf"_s),
                        .to = FileUrl::fromPath(to),
                        .undone = undone,
                        .category = category};
}

} // namespace

TEST(SortSchedule, HourlyAndEveningDueTimes)
{
    struct Case
    {
        Timing timing;
        QDateTime base;
        std::optional<QDateTime> due;
    };
    // Hourly means an hour after the base, not the next full hour: 10:15 gives 11:15, and 23:30
    // runs over into the next day. Evening is the first 18:00 strictly after the base, so a base
    // of exactly 18:00 waits until the next day. Sorting on arrival has no due time.
    const Case cases[] = {
        {Timing::hourly, berlin(6, 1, 10, 15), berlin(6, 1, 11, 15)},
        {Timing::hourly, berlin(6, 1, 23, 30), berlin(6, 2, 0, 30)},
        {Timing::evening, berlin(6, 1, 17, 0), berlin(6, 1, 18, 0)},
        {Timing::evening, berlin(6, 1, 17, 59, 59), berlin(6, 1, 18, 0)},
        {Timing::evening, berlin(6, 1, 18, 0), berlin(6, 2, 18, 0)},
        {Timing::evening, berlin(6, 1, 19, 30), berlin(6, 2, 18, 0)},
        {Timing::evening, berlin(6, 30, 19, 30), berlin(7, 1, 18, 0)},
        // Across the spring change: the next evening is 23 hours on.
        {Timing::evening, berlin(3, 28, 19, 0), berlin(3, 29, 18, 0)},
        {Timing::arrival, berlin(6, 1, 10, 15), std::nullopt},
    };
    for (const Case &c : cases) {
        const auto due = SortSchedule::due(c.timing, c.base, u"Europe/Berlin"_s);
        ASSERT_EQ(due.has_value(), c.due.has_value()) << c.base.toString(Qt::ISODate).toStdString();
        // Milliseconds since the epoch compare the moments themselves, whichever zone each value
        // is expressed in.
        if (due)
            EXPECT_EQ(due->toMSecsSinceEpoch(), c.due->toMSecsSinceEpoch())
                << c.base.toString(Qt::ISODate).toStdString() << " → " << due->toString(Qt::ISODate).toStdString();
    }
}

// A zone whose clocks jump from 18:00 to 19:00 on 10 March and fall back from 19:00 to 18:00 on 10 October.
TEST(SortSchedule, ASkippedEveningTakesTheNextValidTimeARepeatedOneTheFirst)
{
    UErrorCode status = U_ZERO_ERROR;
    // Standard time equals UTC and summer time is an hour ahead. A weekday of 0 makes the rules
    // apply to the exact day of the month. Both times are wall-clock times in force before the
    // change, hence 18:00 in March and 19:00 in October.
    const icu::SimpleTimeZone zone(0, u"Test/Evening", UCAL_MARCH, 10, 0, 18 * 3600000, UCAL_OCTOBER, 10, 0,
                                   19 * 3600000, status);
    ASSERT_TRUE(U_SUCCESS(status));
    struct Case
    {
        QDateTime base;
        QDateTime due;
    };
    // Times are in UTC, so 18:00 in summer is 17:00 here, as in the June case. On 10 October the
    // first 18:00 is at 17:00 UTC and the second at 18:00 UTC. A base of 17:30 UTC lies between
    // them and skips the second, so the evening sort can't come twice in a day.
    const Case cases[] = {
        {utc(3, 10, 12), utc(3, 10, 18)},       // 18:00 is skipped: 19:00 summer time, the first valid moment
        {utc(10, 10, 11), utc(10, 10, 17)},     // 18:00 comes twice: the first, still summer time
        {utc(10, 10, 17, 30), utc(10, 11, 18)}, // the first 18:00 has passed: the next day's
        {utc(6, 1, 12), utc(6, 1, 17)},
    };
    for (const Case &c : cases) {
        const auto due = SortSchedule::due(Timing::evening, c.base, zone);
        ASSERT_TRUE(due);
        EXPECT_EQ(due->toMSecsSinceEpoch(), c.due.toMSecsSinceEpoch())
            << c.base.toString(Qt::ISODate).toStdString() << " → " << due->toString(Qt::ISODate).toStdString();
    }
}

TEST(WeeklyNote, CountsTheWeeksFilesCopiesAndReceipts)
{
    const QDateTime now = utc(6, 8, 12);
    const QDateTime inWeek = now.addDays(-3);
    const QString finance = u"/home/u/Downloads/Finance/"_s;
    const QString copies = u"/home/u/Downloads/Duplicates/"_s;
    QList<HistoryEntry> twelve;
    // Numbers 0 to 2 go to the duplicates folder and number 5 is a receipt in the finance folder.
    // Copies and receipts are also part of the total, so the line reads 12, 3 and 1.
    for (int n = 0; n < 12; ++n)
        twelve.append(sorted(inWeek, (n < 3 ? copies : finance) + u"f%1.pdf"_s.arg(n),
                             n == 5 ? std::optional(FileCategory::receipt) : std::nullopt));
    struct Case
    {
        const char *what;
        QList<HistoryEntry> history;
        std::optional<QString> detail;
    };
    // Parts with a count of zero are left out of the line, and a week without files gives no note
    // at all. A copy is known by its immediate folder: Old/b.pdf inside Duplicates and a file in
    // Duplicates2 don't count. A receipt is known by its kind, wherever it lies.
    const Case cases[] = {
        {"one plain file", {sorted(inWeek, finance + u"a.pdf"_s)}, u"1 file sorted"_s},
        {"copies and a receipt", twelve, u"12 files sorted · 3 copies gathered · 1 receipt filed"_s},
        {"undone entries don't count, an invoice is a receipt",
         {sorted(inWeek, finance + u"a.pdf"_s, FileCategory::invoice),
          sorted(inWeek, copies + u"b.pdf"_s, std::nullopt, true)},
         u"1 file sorted · 1 receipt filed"_s},
        {"only the folder holding the file names a copy",
         {sorted(inWeek, copies + u"a.pdf"_s), sorted(inWeek, copies + u"Old/b.pdf"_s),
          sorted(inWeek, u"/home/u/Duplicates2/c.pdf"_s), sorted(inWeek, finance + u"x/d.pdf"_s, FileCategory::receipt),
          sorted(inWeek, finance + u"e.pdf"_s, FileCategory::receipt)},
         u"5 files sorted · 1 copy gathered · 2 receipts filed"_s},
        {"an entry exactly a week old is outside the week",
         {sorted(now.addDays(-7), finance + u"a.pdf"_s)},
         std::nullopt},
        {"nothing sorted", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto note = WeeklyNote::of(c.history, now);
        // Stops the test if only one side has a value, so the expected detail can be read below.
        ASSERT_EQ(note.has_value(), c.detail.has_value()) << c.what;
        if (note) {
            EXPECT_EQ(note->headline, u"Your week with Quillory"_s) << c.what;
            EXPECT_EQ(note->detail, *c.detail) << c.what;
        }
    }
}

// Each case: auto-sort as stored, then passes at the times given, each with the scheduled-sort date stored after it.
TEST(Housekeeping, TheScheduledSortStartsInTheFirstPassAtOrAfterItsTime)
{
    struct Pass
    {
        QDateTime at;
        std::optional<QDateTime> lastRun;
    };
    struct Case
    {
        const char *what;
        QVariantMap stored;
        QList<Pass> passes;
    };
    const QDateTime since = berlin(6, 1, 10, 15);
    // The date stored is that of the pass, not the due time, and the next hour counts from it.
    // After the run at 11:15:40 the next is due at 12:15:40, so the pass at 12:15:20 does nothing
    // and the one at 12:16:20 runs. Evenings don't shift this way: a run at 18:00:30 is followed
    // by one due at 18:00 the next day.
    const Case cases[] = {
        {"hourly",
         autoSort(true, Timing::hourly, since),
         {{berlin(6, 1, 11, 14, 59), std::nullopt},
          {berlin(6, 1, 11, 15, 40), berlin(6, 1, 11, 15, 40)},
          {berlin(6, 1, 12, 15, 20), berlin(6, 1, 11, 15, 40)},
          {berlin(6, 1, 12, 16, 20), berlin(6, 1, 12, 16, 20)}}},
        {"evening, switched on at 17:00",
         autoSort(true, Timing::evening, berlin(6, 1, 17, 0)),
         {{berlin(6, 1, 17, 59), std::nullopt},
          {berlin(6, 1, 18, 0, 30), berlin(6, 1, 18, 0, 30)},
          {berlin(6, 2, 17, 59), berlin(6, 1, 18, 0, 30)},
          {berlin(6, 2, 18, 1), berlin(6, 2, 18, 1)}}},
        {"evening, switched on at 19:30",
         autoSort(true, Timing::evening, berlin(6, 1, 19, 30)),
         {{berlin(6, 1, 23, 0), std::nullopt}, {berlin(6, 2, 18, 0), berlin(6, 2, 18, 0)}}},
        {"as files arrive", autoSort(true, Timing::arrival, since), {{berlin(6, 3, 12, 0), std::nullopt}}},
        {"auto-sort off", autoSort(false, Timing::hourly, since), {{berlin(6, 3, 12, 0), std::nullopt}}},
    };
    for (const Case &c : cases) {
        // The clock starts at the moment auto-sort was switched on, so the pass made at the start
        // is too early for any case.
        Model made(c.stored.value(u"automaticSince"_s).toDateTime(), c.stored);
        EXPECT_EQ(made.stored(u"lastScheduledRun"_s), std::nullopt) << c.what;
        for (const Pass &pass : c.passes) {
            made.passAt(pass.at);
            EXPECT_EQ(made.stored(u"lastScheduledRun"_s), pass.lastRun)
                << c.what << " at " << pass.at.toString(Qt::ISODate).toStdString();
        }
        // One wait is requested at the start and one after each pass, so the four hourly passes
        // leave five. Another number would mean that the loop had stopped or was running twice.
        EXPECT_EQ(made.clock.waits.count(60000), c.passes.size() + 1) << c.what;
    }
}

TEST(Housekeeping, AStoredRunThatIsNoDateCountsAsAbsent)
{
    QVariantMap stored = autoSort(true, Timing::hourly, berlin(6, 1, 10, 15));
    // Text that can't be read as a date must not block the schedule. The due time then counts from
    // 10:15, when auto-sort was switched on, which makes it 11:15. The model starts at 11:20, so
    // its first pass runs the sort and overwrites the text with a date.
    stored.insert(u"lastScheduledRun"_s, u"yesterday"_s);
    Model made(berlin(6, 1, 11, 20), stored);
    EXPECT_EQ(made.stored(u"lastScheduledRun"_s), berlin(6, 1, 11, 20));
}

TEST(Housekeeping, TheWeeklyNoteComesAWeekAfterItWasFirstSeenOn)
{
    const QDateTime start = utc(6, 1, 9);
    Model made(start);
    EXPECT_EQ(made.stored(u"weeklyNoteShown"_s), start); // the first check only starts the week
    made.model->historyKeeping().setHistory(
        {sorted(start.addDays(2), u"/home/u/Downloads/Finance/a.pdf"_s, FileCategory::invoice)});

    // A second short of seven days is too early; exactly seven days is enough.
    made.passAt(start.addDays(7).addSecs(-1));
    EXPECT_TRUE(made.notes.isEmpty());
    const QDateTime week = start.addDays(7);
    made.passAt(week);
    const QList<QStringList> shown{{u"Your week with Quillory"_s, u"1 file sorted · 1 receipt filed"_s}};
    EXPECT_EQ(made.notes, shown);
    EXPECT_EQ(made.stored(u"weeklyNoteShown"_s), week);

    // A week with nothing sorted renews the date and shows nothing.
    made.passAt(week.addDays(7));
    EXPECT_EQ(made.notes, shown);
    EXPECT_EQ(made.stored(u"weeklyNoteShown"_s), week.addDays(7));

    // Forced: shown at once, nothing stored.
    made.model->historyKeeping().showWeeklyNoteIfDue(start.addDays(3), true);
    EXPECT_EQ(made.notes.size(), 2);
    EXPECT_EQ(made.stored(u"weeklyNoteShown"_s), week.addDays(7));
}

TEST(Housekeeping, WithTheWeeklyNoteOffItsDateIsNeitherReadNorWritten)
{
    const QDateTime start = utc(6, 1, 9);
    // With a date 30 days old the note would be due at once, and a due check renews the date even
    // when there is nothing to show. The unchanged date at the end therefore proves that no check
    // took place.
    Model made(start, {{u"weeklyNote"_s, false}, {u"weeklyNoteShown"_s, start.addDays(-30)}});
    made.model->historyKeeping().setHistory({sorted(start, u"/home/u/Downloads/Finance/a.pdf"_s)});
    made.passAt(start.addDays(8));
    EXPECT_TRUE(made.notes.isEmpty());
    EXPECT_EQ(made.stored(u"weeklyNoteShown"_s), start.addDays(-30));
}

TEST(Housekeeping, AnIndexRefreshOwedOnBatteryGoesAheadInThePassAfterMainsReturns)
{
    const QDateTime start = utc(6, 1, 9);
    Model made(start);
    made.home.write(u"sys/power/BAT0/type"_s, "Battery\n");
    made.home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
    // Changing the folders calls for an index refresh, but the battery is discharging, so it is
    // only remembered as owed. The power files have to be written before this call.
    made.model->watchedFolders().setFolders({FileUrl::fromPath(made.home.filePath(u"W"_s))});
    EXPECT_TRUE(made.model->indexRefreshing().waitsForPower());

    // A pass on battery neither carries out the owed refresh nor forgets it.
    made.passAt(start.addSecs(60));
    EXPECT_TRUE(made.model->indexRefreshing().waitsForPower());
    EXPECT_TRUE(made.search->refreshes.isEmpty());

    made.home.write(u"sys/power/AC/type"_s, "Mains\n");
    made.home.write(u"sys/power/AC/online"_s, "1\n");
    made.home.write(u"sys/power/BAT0/status"_s, "Charging\n");
    // Mains power is noticed in a pass, not when the files change. The refresh then goes out once
    // with a delay of two seconds, and nothing is owed any more.
    made.passAt(start.addSecs(120));
    EXPECT_FALSE(made.model->indexRefreshing().waitsForPower());
    EXPECT_EQ(made.search->refreshes, QList<std::chrono::seconds>{std::chrono::seconds(2)});
}

TEST(Housekeeping, MemoryRunningShortEmptiesTheThumbnails)
{
    // Set before the first request, so the thumbnail comes from the plain picture and the file's
    // contents, which are no real image, don't matter.
    Thumbnails::useGenerator(std::make_shared<PlainPictures>());
    Model made(utc(6, 1, 9));
    const FileUrl file = FileUrl::fromPath(made.home.write(u"a.png"_s, "picture"));
    ASSERT_FALSE(test::await(Thumbnails::shared().thumbnail(file)).isNull());
    // Makes sure the cache holds the picture first; otherwise the empty result at the end would
    // prove nothing.
    ASSERT_FALSE(Thumbnails::shared().cached(file).isNull());
    // The check follows without waiting, so the thumbnails must be gone by the time the signal
    // returns.
    emit made.model->memoryShort();
    EXPECT_TRUE(Thumbnails::shared().cached(file).isNull());
}
