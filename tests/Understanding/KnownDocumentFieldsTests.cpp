// The field readers of fixed-layout papers: labelled values, company and person names, trains, stations and routes,
// sums paid and labelled dates, on Indian forms, tickets and bills.
#include "Understanding/KnownDocumentFields.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::KnownDocuments;

namespace {

using Text = std::optional<QString>;

// The date cases read 04/01/2024 as 4 January under this calendar, day first.
const LocalCalendar indian(u"Asia/Kolkata"_s, u"en_IN"_s);
// A fixed instant keeps the results independent of the day the tests run. It is 17:30 in Kolkata,
// so both zones agree on 1 June, and the expected dates all lie before it.
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

// A printed date has no time of day, so the expected value is noon in Kolkata, which is 06:30 UTC.
// A reader that used midnight or noon UTC would fail every dated case.
QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone("Asia/Kolkata"));
}

} // namespace

// Labels are passed in lower case and match the print in any case. One counts after leading spaces
// or after a translation and a slash, but not behind other English words.
TEST(KnownDocumentFields, ValueAfterALabelThatStartsItsLineOrFollowsItsTranslation)
{
    const QStringList employer = {u"name of the employer"_s, u"employer"_s};
    const struct
    {
        QString text;
        QStringList labels;
        // nullopt means that no label gave a value, which differs from an empty value.
        Text value;
    } cases[] = {
        // A label after its Hindi translation takes the next line when nothing follows it.
        {u"नियोक्ता का नाम / Name of the Employer\nACME SOFTWARE PVT LTD\nPAN AAACA1234A"_s, employer,
         u"ACME SOFTWARE PVT LTD"_s},
        {u"Employer: ACME"_s, {u"employer"_s}, u"ACME"_s},
        // English words before the label: not this label.
        {u"Address of Employer: ACME"_s, {u"employer"_s}, std::nullopt},
        // Without a translation the next line is never read.
        {u"Name of the Employer\nACME SOFTWARE PVT LTD"_s, employer, std::nullopt},
        // Marks around the value go, the value keeps its case; later lines are tried when one is empty.
        {u"Employer :- \nEmployer – Kumar Traders LLP."_s, {u"employer"_s}, u"Kumar Traders LLP"_s},
        {u"   Name: RAHUL KUMAR"_s, {u"name"_s}, u"RAHUL KUMAR"_s},
        {u"नाम / Name: Ayşe Yılmaz"_s, {u"name"_s}, u"Ayşe Yılmaz"_s},
        {QString(), {u"name"_s}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(value(c.text, c.labels), c.value) << c.text.toStdString();
}

TEST(KnownDocumentFields, CompanyJoinAndMatch)
{
    // The legal form ends the name, so the city after it goes as well.
    EXPECT_EQ(company(u"ACME SOFTWARE PRIVATE LIMITED, Pune"_s), u"ACME SOFTWARE"_s);
    EXPECT_EQ(company(u"Kumar Traders LLP"_s), u"Kumar Traders"_s);
    EXPECT_EQ(company(u"Infosys Pvt. Ltd."_s), u"Infosys"_s);
    // Without a legal form the name is cut at five words, here five of seven.
    EXPECT_EQ(company(u"One Two Three Four Five Six Seven"_s), u"One Two Three Four Five"_s);
    // Nothing stands before the comma, so the text comes back whole instead of as an empty name.
    EXPECT_EQ(company(u", Mumbai"_s), u", Mumbai"_s);

    // Parts are trimmed, and missing or blank ones are dropped before joining, so no double space
    // is left: two of these four parts survive.
    EXPECT_EQ(join({u" Form 16 "_s, std::nullopt, u" "_s, u"AY 2024-25"_s}), u"Form 16 AY 2024-25"_s);
    // QString compares a null and an empty string as equal, so this holds for either result.
    EXPECT_EQ(join({std::nullopt, u""_s}), QString());

    // With a capture group the result is the group alone. The letters stop at the line end, which
    // leaves "March".
    EXPECT_EQ(match(u"(?i)month\\s*:?\\s*([A-Za-z]+)"_s, u"Return\nMonth: March\n"_s), u"March"_s);
    // Without a group the whole match is the result.
    EXPECT_EQ(match(u"GSTR-\\d[A-Z]"_s, u"Form GSTR-3B"_s), u"GSTR-3B"_s);
    // A pattern that does not compile gives nothing, just like one that does not match.
    EXPECT_EQ(match(u"(unclosed"_s, u"unclosed"_s), std::nullopt);
    EXPECT_EQ(match(u"(x)"_s, u"abc"_s), std::nullopt);
}

// Spaced names pass here with two or three words and fail with one or five. Chinese and Korean
// names have no spaces, so three characters pass as one word, while a single character does not.
TEST(KnownDocumentFields, PersonNames)
{
    const struct
    {
        // Optional, so the result of another field reader can be passed straight in; a missing
        // field stays missing.
        Text text;
        // Case is set per word, not after each dot, hence "A.k." from "A.K.".
        Text person;
    } cases[] = {
        {u"RAHUL KUMAR SHARMA"_s, u"Rahul Kumar Sharma"_s},
        {u"  A.K.  SINGH "_s, u"A.k. Singh"_s},
        {u"王小明"_s, u"王小明"_s},
        {u"김민준"_s, u"김민준"_s},
        {u"Shri Ram Kumar Singh Yadav"_s, std::nullopt},
        {u"R2D2 Unit"_s, std::nullopt},
        {u"Sharma"_s, std::nullopt},
        {u"王"_s, std::nullopt},
        {u"Kumar, Rahul"_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(person(c.text), c.person) << c.text.value_or(u"(none)"_s).toStdString();
}

TEST(KnownDocumentFields, StationsTrainsAndRoutes)
{
    const struct
    {
        // The code in brackets and words such as JN are dropped. Shortness alone does not decide:
        // KSR goes beside BENGALURU, but NEW stays beside DELHI and NDLS stays when it stands
        // alone. Four long words are too many for a station.
        Text field;
        Text name;
    } stations[] = {
        {u"NEW DELHI (NDLS)"_s, u"New Delhi"_s},
        {u"PUNE JN"_s, u"Pune"_s},
        {u"KSR BENGALURU"_s, u"Bengaluru"_s},
        {u"MUMBAI CST"_s, u"Mumbai"_s},
        {u"NDLS"_s, u"Ndls"_s},
        {u"NEW DELHI JN"_s, u"New Delhi"_s},
        {u"(NDLS)"_s, std::nullopt},
        {u"VIJAYAWADA GUNTUR TENALI ONGOLE"_s, std::nullopt},
        {u"ONE TWO THREE FOUR"_s, u"Three"_s},
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : stations)
        EXPECT_EQ(station(c.field), c.name) << c.field.value_or(u"(none)"_s).toStdString();

    const QString ticket = u"IRCTC Electronic Reservation Slip\nPNR No: 4521789630\n"
                           "Train No./Name: 12951 / MUMBAI RAJDHANI\nFrom: PUNE JN (PUNE)\nTo: MUMBAI CST (CSTM)\n"_s;
    // The train number and the slash before the name are passed over.
    EXPECT_EQ(trainName(ticket), u"Mumbai Rajdhani"_s);
    // Both ends go through the same reduction as station(): "PUNE JN (PUNE)" becomes Pune and
    // "MUMBAI CST (CSTM)" becomes Mumbai.
    EXPECT_EQ(trainRoute(ticket), u"Pune to Mumbai"_s);
    // Both ends reduce to Pune, and a journey from a place to itself is no route.
    EXPECT_EQ(trainRoute(u"From: PUNE JN\nTo: PUNE"_s), std::nullopt);
    EXPECT_EQ(trainRoute(u"From NEW DELHI to AGRA CANTT"_s), u"New Delhi to Agra"_s);
    EXPECT_EQ(trainName(u"Train Name: 12 34 56 78"_s), std::nullopt);
    // Four words are refused as a train name, though station() finds a name in the same words.
    EXPECT_EQ(trainName(u"Train Name: ONE TWO THREE FOUR"_s), std::nullopt);

    EXPECT_EQ(route(u"redBus\nTicket 88\nBangalore to Goa\n"_s), u"Bangalore to Goa"_s);
    // The first line ends in three words and is passed over; the search goes on to the next line.
    EXPECT_EQ(route(u"Pune to New Delhi City\nHyderabad to Chennai"_s), u"Hyderabad to Chennai"_s);
    // Numbers are not places, and a line with a second "to" is ambiguous, so neither gives a
    // route.
    EXPECT_EQ(route(u"Seat 4 to 6\nfrom A to B to C"_s), std::nullopt);

    EXPECT_EQ(airportRoute(u"IndiGo 6E 204\nBLR to DEL\nGate 12"_s), u"BLR to DEL"_s);
    // Capitals are required, since any three-letter words around "to" would otherwise look like
    // airport codes.
    EXPECT_EQ(airportRoute(u"blr to del"_s), std::nullopt);
}

TEST(KnownDocumentFields, SumsPaidBeforePayableBeforeTotals)
{
    const struct
    {
        QString text;
        // The sum is text with its digits, commas and decimals as printed; only the currency
        // becomes ₹. After "Total" a bare 1180 is refused, even with INR behind it, but 1,180
        // passes by its comma. After "Amount Paid" a bare 499 is enough.
        Text sum;
    } cases[] = {
        {u"Total Amount Rs. 1,180.00"_s, u"₹1,180.00"_s},
        {u"Amount Paid 499"_s, u"₹499"_s},
        {u"Total 1180 INR"_s, std::nullopt},
        {u"Total: 1180"_s, std::nullopt},
        {u"Total: 1,180"_s, u"₹1,180"_s},
        {u"Grand Total ₹ 2,360.00\nPaid via UPI ₹2,000.00"_s, u"₹2,000.00"_s},
        {u"Total fare ₹ 245\nNet payable INR 1,20,000.50"_s, u"₹1,20,000.50"_s},
        // A line of the phrase without a readable number passes to the next line.
        {u"Amount payable on demand\nAmount payable: 2,500"_s, u"₹2,500"_s},
        {u"Thank you for riding"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sum(c.text), c.sum) << c.text.toStdString();
}

TEST(KnownDocumentFields, LabelledDatesSkipADueDateFirstOnTheLine)
{
    // In the first case the date after "zahlbar bis" (payable by) is skipped for 1 March. In the
    // second it is the only date on the line, so 20 March is taken after all.
    const QStringList bill = {u"bill date"_s};
    const struct
    {
        QString text;
        QStringList labels;
        std::optional<QDateTime> date;
    } cases[] = {
        {u"Bill date: zahlbar bis 20.03.2024, erstellt 01.03.2024"_s, bill, noon(2024, 3, 1)},
        {u"Bill date: zahlbar bis 20.03.2024"_s, bill, noon(2024, 3, 20)},
        {u"Invoice 12\n\t Bill Date 15/02/2024\nDue Date 01/03/2024"_s, bill, noon(2024, 2, 15)},
        // Only lines that begin with a label are read.
        {u"Customer bill date 15/02/2024"_s, bill, std::nullopt},
        {u"Bill date: to follow\nBill date: 2024-04-02"_s, bill, noon(2024, 4, 2)},
        // Labels are tried in order over all lines.
        {u"Date: 05/01/2024\nDate of issue: 04/01/2024"_s, {u"date of issue"_s, u"date"_s}, noon(2024, 1, 4)},
        {u"No dates here"_s, bill, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelledDate(c.text, c.labels, now, indian), c.date) << c.text.toStdString();
}
