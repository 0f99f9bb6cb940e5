// Reminders ahead of an insight row's date: lead times, 9:00 and its exceptions, the sentences.
#include "Model/Consent.h"
#include "Model/Deadlines.h"

#include "PersonalFixture.h"
#include "Support/AsyncTest.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed zone and locale, so neither moments nor sentences depend on the machine. Berlin is two
// hours ahead of UTC on the summer dates used here.
const Reminders::Calendar berlin{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s};
// One hour ahead of UTC, two in summer. The clocks jump from 8:30 to 9:30 on the last Sunday of
// March and fall back from 9:30 to 8:30 on the last Sunday of October, so 9:00 is missing on the
// one day and comes twice on the other.
const Reminders::Calendar shifted{.zone = QTimeZone("XST-1XDT,M3.5.0/8:30,M10.5.0/9:30"), .locale = u"en_US"_s};

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

const Insight::Row gas{.title = u"Gas"_s, .detail = u"Due Jun 7"_s, .value = u"€84.20"_s};

} // namespace

// A bill is planned for 9:00 local time two days ahead, an expiry for 9:00 thirty days ahead. When
// that has already passed, the moment is an hour from now.
TEST(Deadlines, MomentsAheadOfTheDate)
{
    // 8:00 in Berlin on Monday 2 June 2025.
    const QDateTime eight = at("2025-06-02T06:00:00Z");
    const QDateTime ten = at("2025-06-02T08:00:00Z");
    struct Case
    {
        const char *name;
        InsightKind kind;
        QDateTime date;
        QDateTime now;
        Reminders::Calendar calendar;
        QDateTime expected;
    };
    // The bill of 7 June gives 5 June, 9:00 in Berlin, which is 07:00 UTC. Where 9:00 is skipped,
    // the plan takes the moment of the jump, 07:30 UTC; where it comes twice, the first one, 07:00
    // UTC.
    const Case cases[] = {
        {"bill in 5 days, asked at 8:00", InsightKind::bills, at("2025-06-07T06:00:00Z"), eight, berlin,
         at("2025-06-05T07:00:00Z")},
        {"bill tomorrow", InsightKind::bills, at("2025-06-03T06:00:00Z"), eight, berlin, eight.addSecs(3600)},
        {"bill today", InsightKind::bills, eight, eight, berlin, eight.addSecs(3600)},
        {"bill yesterday", InsightKind::bills, at("2025-06-01T06:00:00Z"), eight, berlin, eight.addSecs(3600)},
        {"expiry in 30 days, before 9:00", InsightKind::expiring, at("2025-07-02T06:00:00Z"), eight, berlin,
         at("2025-06-02T07:00:00Z")},
        {"expiry in 30 days, after 9:00", InsightKind::expiring, at("2025-07-02T08:00:00Z"), ten, berlin,
         ten.addSecs(3600)},
        {"9:00 skipped by the clocks", InsightKind::bills, at("2026-03-31T10:00:00Z"), at("2026-03-01T06:00:00Z"),
         shifted, at("2026-03-29T07:30:00Z")},
        {"9:00 twice", InsightKind::expiring, at("2026-11-24T10:00:00Z"), at("2026-03-01T06:00:00Z"), shifted,
         at("2026-10-25T07:00:00Z")},
    };
    for (const Case &item : cases)
        EXPECT_EQ(Deadlines::plan(gas, item.kind, item.date, item.now, item.calendar).moment.toMSecsSinceEpoch(),
                  item.expected.toMSecsSinceEpoch())
            << item.name;
}

// With the test flag set, remind() answers with the sentence alone: nobody is asked for consent
// and no task file appears.
TEST(Deadlines, TestModeNamesTheMomentAndTouchesNothing)
{
    test::PersonalFixture personal;
    Consent consent(personal.defaults);
    personal.answer(consent);
    struct Case
    {
        Insight::Row row;
        InsightKind kind;
        QString expected;
    };
    // 7 June less two days is 5 June, less thirty is 8 May. A bill's value joins the sentence when
    // there is one; an expiry leaves it out.
    const Case cases[] = {
        {gas, InsightKind::bills, u"Would remind you: “Pay Gas €84.20”, Jun 5, 2025, 9:00\u202fAM."_s},
        {{.title = u"Gas"_s}, InsightKind::bills, u"Would remind you: “Pay Gas”, Jun 5, 2025, 9:00\u202fAM."_s},
        {{.title = u"Passport"_s, .value = u"ignored"_s},
         InsightKind::expiring,
         u"Would remind you: “Renew Passport”, May 8, 2025, 9:00\u202fAM."_s},
    };
    for (const Case &item : cases)
        EXPECT_EQ(test::await(Deadlines::remind(item.row, item.kind, at("2025-06-07T10:00:00Z"), true, consent,
                                                at("2025-04-01T06:00:00Z"), berlin)),
                  item.expected);
    EXPECT_TRUE(personal.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(personal.tasks));
}

// The steps share one consent and build on each other, so their order matters: refused, then
// allowed, then allowed but without a list.
TEST(Deadlines, AddedRefusedOrWithoutAList)
{
    test::PersonalFixture personal;
    Consent consent(personal.defaults);
    personal.answer(consent);
    const QDateTime now = at("2025-04-01T06:00:00Z");
    const QDateTime due = at("2025-06-07T10:00:00Z");

    personal.answers = {false};
    EXPECT_EQ(test::await(Deadlines::remind(gas, InsightKind::bills, due, false, consent, now, berlin)),
              u"Quillory can't add reminders. Allow it in Settings › About › Privacy."_s);
    EXPECT_FALSE(QFile::exists(personal.tasks));

    // Turned on directly, which overrides the refusal without a new question.
    consent.setAllowed(Consent::Store::reminders, true);
    // The comma in the detail is there for the file check below: iCalendar text needs it escaped
    // with a backslash.
    const Insight::Row row{.title = u"Gas"_s, .detail = u"Stadtwerke, due Jun 7"_s, .value = u"€84.20"_s};
    EXPECT_EQ(test::await(Deadlines::remind(row, InsightKind::bills, due, false, consent, now, berlin)),
              u"Added to Reminders: “Pay Gas €84.20”, Jun 5, 2025."_s);
    const QByteArray text = personal.tasksText();
    EXPECT_EQ(text.count("BEGIN:VTODO"), 1);
    EXPECT_TRUE(text.contains("DUE;TZID=Europe/Berlin:20250605T090000")) << text.constData();
    EXPECT_TRUE(text.contains("DESCRIPTION:Stadtwerke\\, due Jun 7")) << text.constData();
    // A row without files: no URL.
    EXPECT_FALSE(text.contains("URL:")) << text.constData();

    // Consent still stands, so this failure comes from the missing list alone.
    personal.defaults->remove(u"reminderFile"_s);
    EXPECT_EQ(test::await(Deadlines::remind(row, InsightKind::bills, due, false, consent, now, berlin)),
              u"Quillory couldn't add the reminder: There's no Reminders list to add it to."_s);
    // One question over three calls: the first answer was kept.
    EXPECT_EQ(personal.asked, QStringList{u"reminders"_s});
}
