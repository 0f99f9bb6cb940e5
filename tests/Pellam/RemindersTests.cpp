// Reminders from a paper's key details: their titles, 9:00 on their day (clock changes included), adding them to
// the list behind the user's yes, and the key-details card that offers them.
#include "Model/AppModel.h"
#include "Model/DetailsCardModel.h"
#include "Model/Reminders.h"
#include "Model/WidgetFeed.h"

#include "PersonalFixture.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Zone and locale are fixed, so the expected texts ("Jun 7, 2025") and moments don't depend on the
// machine: 9:00 is 08:00 UTC in winter and 07:00 UTC in summer.
const Reminders::Calendar american{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s};
// Clocks go forward at 8:30 on the last Sunday of March (9:00 is skipped) and back at 9:30 on the last Sunday of
// October (9:00 comes twice).
const Reminders::Calendar shifted{.zone = QTimeZone("XST-1XDT,M3.5.0/8:30,M10.5.0/9:30"), .locale = u"en_US"_s};
// Clocks go forward at 9:00 itself on the last Sunday of March: 10:00 is the first moment of that morning.
const Reminders::Calendar jumpAtNine{.zone = QTimeZone("XST-1XDT,M3.5.0/9,M10.5.0/10"), .locale = u"en_US"_s};

// A trailing Z in the text makes the result a UTC time.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

TEST(Reminders, TitlesAtTheirEdges)
{
    const QDateTime now = at("2025-02-10T12:00:00Z");
    struct Case
    {
        const char *name;
        const char *file;
        KeyDetails details;
        std::optional<Reminders::Reminder> expected;
    };
    using Kind = Reminders::Reminder::Kind;
    // A due date later than now makes a bill to pay, with the reminder at the due date itself.
    // Otherwise an expiry makes a renewal one month earlier: May 20 gives April 20, and March 31
    // gives February 28, as there is no February 31. In the third case the due date equals now,
    // which doesn't count as later. Without a vendor the file's name stands in, and with neither
    // date there is no reminder.
    const Case cases[] = {
        {"vendor and amount",
         "/p/x.pdf",
         {.vendor = u"Stadtwerke"_s, .amount = u"84,20 €"_s, .due = at("2025-03-01T00:00:00Z")},
         Reminders::Reminder{Kind::pay, u"Pay Stadtwerke, 84,20 €"_s, at("2025-03-01T00:00:00Z")}},
        {"a name with several dots loses only its extension",
         "/p/rent.2025.03.pdf",
         {.due = at("2025-03-01T00:00:00Z")},
         Reminders::Reminder{Kind::pay, u"Pay rent.2025.03"_s, at("2025-03-01T00:00:00Z")}},
        {"due now is no bill: the expiry rule",
         "/p/x.pdf",
         {.vendor = u"Gym"_s, .due = now, .expires = at("2025-05-20T10:00:00Z")},
         Reminders::Reminder{Kind::renew, u"Renew Gym (runs out May 20, 2025)"_s, at("2025-04-20T10:00:00Z")}},
        // The same wall-clock time, 12:00 in Berlin: summer time has begun by 31 March.
        {"31 March: the end of February",
         "/p/x.pdf",
         {.vendor = u"Card"_s, .expires = at("2025-03-31T10:00:00Z")},
         Reminders::Reminder{Kind::renew, u"Renew Card (runs out Mar 31, 2025)"_s, at("2025-02-28T11:00:00Z")}},
        {"only date, value and currency",
         "/p/x.pdf",
         {.value = 12.5, .currency = u"EUR"_s, .date = at("2025-01-01T00:00:00Z")},
         std::nullopt},
    };
    for (const Case &item : cases)
        EXPECT_EQ(Reminders::title(item.details, FileUrl::fromPath(QString::fromLatin1(item.file)), now, american),
                  item.expected)
            << item.name;
}

TEST(Reminders, NineOClockThroughClockChanges)
{
    // Zones built from a rule text depend on what Qt's time zone support accepts. An invalid one
    // stops the test here, before the cases fail with misleading times.
    ASSERT_TRUE(shifted.zone.isValid());
    ASSERT_TRUE(jumpAtNine.zone.isValid());
    struct Case
    {
        const char *name;
        Reminders::Calendar calendar;
        QDate day;
        QDateTime expected;
    };
    // In the shifted zone standard time is UTC+1 and summer time UTC+2. On March 29 the clock
    // jumps from 8:30 to 9:30, so 9:00 becomes 9:30 summer time, 07:30 UTC. On October 25 the
    // first 9:00 is still summer time, 07:00 UTC; the second would be 08:00 UTC. With the jump at
    // nine, the first moment after it is 10:00 summer time, 08:00 UTC.
    const Case cases[] = {
        {"summer", american, QDate(2025, 6, 5), at("2025-06-05T07:00:00Z")},
        {"winter", american, QDate(2025, 1, 5), at("2025-01-05T08:00:00Z")},
        {"skipped: the end of the gap", shifted, QDate(2026, 3, 29), at("2026-03-29T07:30:00Z")},
        {"skipped: the jump is at nine", jumpAtNine, QDate(2026, 3, 29), at("2026-03-29T08:00:00Z")},
        {"twice: the first", shifted, QDate(2026, 10, 25), at("2026-10-25T07:00:00Z")},
        {"the day after the change", shifted, QDate(2026, 10, 26), at("2026-10-26T08:00:00Z")},
    };
    // Compared in milliseconds, so the instant alone counts and not the zone in which either side
    // is expressed.
    for (const Case &item : cases)
        EXPECT_EQ(item.calendar.at(item.day, QTime(9, 0)).toMSecsSinceEpoch(), item.expected.toMSecsSinceEpoch())
            << item.name;
}

namespace {

// The application model with a key-details card over a bill it has read already, and the stores' files chosen.
struct Card
{
    // The order of these members matters: the model lives in the home folder, the fixture uses the
    // model's defaults, and the card reads both the model and `now`. Being last, the card is made
    // after them and destroyed before them.
    test::TempFolder home;
    AppModel model{AppModel::Services::test(home.path())};
    test::PersonalFixture personal{model.profile().defaults};
    QDateTime now;
    DetailsCardModel card;

    // What a card over this model reads.
    DetailsCardModel::Reads reads()
    {
        // The function keeps `this`, so a Card has to stay where it was made for as long as a card
        // model reads through it.
        return {[this](FileUrl file) { return model.widgetFeed().details(std::move(file)); }, model.consent()};
    }

    Card(const KeyDetails &details, const QDateTime &clock, const QString &name = u"Power bill.pdf"_s)
        : now(clock), card(
                          reads(), [this] { return now; }, american)
    {
        const FileUrl file = FileUrl::fromPath(home.write(name, "bill"));
        // The details go into the cache before the card gets its URL, so it finds them without the
        // bill's content having to be read.
        model.widgetFeed().setDetailCache({{file, details}});
        personal.answer(model.consent());
        // The spy is made before setUrl because the card may load during that call. A wait started
        // after the signal would miss it and run into the timeout, hence the check for an empty
        // spy first.
        QSignalSpy loaded(&card, &DetailsCardModel::loaded);
        card.setUrl(QUrl::fromLocalFile(file.path()));
        if (loaded.isEmpty())
            EXPECT_TRUE(loaded.wait(test::patience()));
    }
};

// Holds both a due date and an expiry. The due date wins, so the reminder is to pay on June 7, not
// to renew before December 31.
const KeyDetails bill{.vendor = u"Stadtwerke"_s,
                      .number = u"4711-0815"_s,
                      .amount = u"84,20 €"_s,
                      .date = at("2025-05-20T10:00:00Z"),
                      .due = at("2025-06-07T10:00:00Z"),
                      .expires = at("2025-12-31T10:00:00Z")};

} // namespace

TEST(DetailsCard, EveryRowAndTheReminderItOffers)
{
    Card card(bill, at("2025-06-02T06:00:00Z"));
    EXPECT_TRUE(card.card.shown());
    const QVariantList rows = card.card.rows();
    const QStringList expected{u"From: Stadtwerke"_s,    u"Number: 4711-0815"_s, u"Amount: 84,20 €"_s,
                               u"Dated: May 20, 2025"_s, u"Due: Jun 7, 2025"_s,  u"Runs out: Dec 31, 2025"_s};
    QStringList shown;
    for (const QVariant &row : rows)
        shown.append(row.toMap().value(u"label"_s).toString() + u": "_s + row.toMap().value(u"value"_s).toString());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(card.card.remindable());
    EXPECT_EQ(card.card.reminderHelp(), u"“Pay Stadtwerke, 84,20 €” in Reminders, on Jun 7, 2025"_s);
}

TEST(DetailsCard, NothingWorthShowing)
{
    // An amount known just as a number with its currency, plus the paper's own date, makes no row
    // and no reminder.
    Card card({.value = 12.5, .currency = u"EUR"_s, .date = at("2025-01-01T00:00:00Z")}, at("2025-06-02T06:00:00Z"));
    EXPECT_FALSE(card.card.shown());
    EXPECT_TRUE(card.card.rows().isEmpty());
    EXPECT_FALSE(card.card.remindable());
}

TEST(DetailsCard, RemindMeAddsOneTodoAtNine)
{
    Card card(bill, at("2025-06-02T06:00:00Z"));
    card.personal.answers = {true};
    test::await(card.card.remindNow());
    EXPECT_EQ(card.personal.asked, QStringList{u"reminders"_s});
    EXPECT_EQ(card.card.reminded(), u"In Reminders for Jun 7, 2025."_s);
    EXPECT_FALSE(card.card.remindable());
    const QByteArray text = card.personal.tasksText();
    EXPECT_EQ(text.count("BEGIN:VTODO"), 1);
    // iCalendar text escapes commas with a backslash, so both the comma after the vendor and the
    // one inside the amount carry one.
    EXPECT_TRUE(text.contains("SUMMARY:Pay Stadtwerke\\, 84\\,20 €")) << text.constData();
    // The bill is due at 10:00 UTC, noon in Berlin, but the task takes only the day from it and
    // sets 9:00. The alarm below is the same moment in UTC, two hours less in summer: 07:00.
    EXPECT_TRUE(text.contains("DUE;TZID=Europe/Berlin:20250607T090000")) << text.constData();
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20250607T070000Z")) << text.constData();
    EXPECT_TRUE(text.contains("URL:file://")) << text.constData();
}

TEST(DetailsCard, ARefusalIsToldAndNothingIsWritten)
{
    Card card(bill, at("2025-06-02T06:00:00Z"));
    card.personal.answers = {false};
    test::await(card.card.remindNow());
    EXPECT_EQ(card.card.reminded(),
              u"Quillory isn't allowed to add reminders. Turn it on in Settings › About › Privacy."_s);
    EXPECT_FALSE(QFile::exists(card.personal.tasks));
    // The refusal stays: another card asks nothing and is refused at once.
    DetailsCardModel other(
        card.reads(), [&] { return card.now; }, american);
    QSignalSpy loaded(&other, &DetailsCardModel::loaded);
    other.setUrl(card.card.url());
    if (loaded.isEmpty())
        ASSERT_TRUE(loaded.wait(test::patience()));
    test::await(other.remindNow());
    // Still a single question after two cards have tried, so the second refusal came from the
    // stored answer.
    EXPECT_EQ(card.personal.asked, QStringList{u"reminders"_s});
    EXPECT_EQ(other.reminded(), card.card.reminded());
    EXPECT_FALSE(QFile::exists(card.personal.tasks));
}

TEST(DetailsCard, AReminderWhoseNineHasPassedRingsInAnHour)
{
    // The expiry is less than a month away: the reminder's day is today, and 9:00 is gone.
    Card card({.vendor = u"Passport"_s, .expires = at("2025-06-20T10:00:00Z")}, at("2025-06-02T12:00:00Z"));
    card.personal.answers = {true};
    test::await(card.card.remindNow());
    EXPECT_EQ(card.card.reminded(), u"In Reminders for Jun 2, 2025."_s);
    const QByteArray text = card.personal.tasksText();
    // Now is 12:00 UTC, 14:00 in Berlin. An hour later is 15:00 there, and 13:00 UTC for the
    // alarm.
    EXPECT_TRUE(text.contains("DUE;TZID=Europe/Berlin:20250602T150000")) << text.constData();
    EXPECT_TRUE(text.contains("TRIGGER;VALUE=DATE-TIME:20250602T130000Z")) << text.constData();
}

TEST(DetailsCard, NoListToAddTo)
{
    Card card(bill, at("2025-06-02T06:00:00Z"));
    // The consent below is still a yes, so the sentence comes from the missing list and not from a
    // refusal.
    card.model.profile().defaults->remove(u"reminderFile"_s);
    card.personal.answers = {true};
    test::await(card.card.remindNow());
    EXPECT_EQ(card.card.reminded(), u"There's no Reminders list to add it to."_s);
}
