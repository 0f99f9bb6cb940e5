// Key details of bills, receipts, statements, tickets and policies in several languages: the amount that matters,
// issue, due and expiry dates by their labels, the reference, the vendor, and the record's JSON form.
#include "Understanding/DetailReader.h"

#include <QTimeZone>
#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Reads key details out of invented papers, first one detail at a time and then as whole records.
// Amounts, dates, reference numbers and vendors each have a table of texts with the expected
// finding, and the whole-paper test checks that they come together in one record. The calendar and
// the current time are fixed here and passed to each reading that involves dates, so results do
// not depend on the machine or the day. The end covers the record's JSON form and reading from
// many threads at once.
const LocalCalendar british(u"Europe/London"_s, u"en_GB"_s);
// Some expectations depend on this moment: 31/01/2025 must still lie ahead of it, and the issue
// dates in the whole papers behind it.
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

// Expected dates are noon in London, the zone of the calendar above. In summer that is 11:00 UTC,
// so the zone matters when moments are compared.
QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone("Europe/London"));
}

using Day = std::optional<QDateTime>;

// The value and currency are compared when an amount is expected; rows without one leave them at
// zero and empty.
struct AmountCase
{
    QString text;
    std::optional<QString> amount;
    double value = 0;
    QString currency;
};

// A failed assertion leaves this helper, not the calling test, so the remaining rows of that list
// are skipped.
void expectAmounts(const std::initializer_list<AmountCase> &cases)
{
    for (const AmountCase &c : cases) {
        const std::optional<DetailReader::Amount> found = DetailReader::amount(c.text);
        // Agreement on whether there is an amount comes first. Past the check for an empty result,
        // both optionals hold a value and can be dereferenced.
        ASSERT_EQ(found.has_value(), c.amount.has_value()) << c.text.toStdString();
        if (!found)
            continue;
        EXPECT_EQ(found->text, *c.amount) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(found->value, c.value) << c.text.toStdString();
        EXPECT_EQ(found->currency, c.currency) << c.text.toStdString();
    }
}

} // namespace

namespace pellam {
// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// KeyDetails. Without it, a failed comparison would not show the record as readable JSON.
void PrintTo(const KeyDetails &details, std::ostream *out)
{
    *out << json::compactText(json::Coder<KeyDetails>::encode(details).toObject()).toStdString();
}
} // namespace pellam

TEST(DetailReader, AmountsByRankThenValue)
{
    // The words in front outweigh the size: "Net payable" INR 1,00,000 wins over "Grand total" INR
    // 1,18,000. Between equal ranks the larger value wins, as with £4.80 over £3.20. The text is
    // returned as printed, while the value is a plain number, so 1,00,000 in Indian grouping is
    // 100000.
    expectAmounts({
        {u"Subtotal: ₹ 1,000.00\nGST 18% ₹ 180.00\nTotal: ₹ 1,180.00"_s, u"₹ 1,180.00"_s, 1180, u"INR"_s},
        {u"Amount due $40.00\nTotal $55.00"_s, u"$40.00"_s, 40, u"USD"_s},
        {u"Coffee £3.20\nCake £4.80"_s, u"£4.80"_s, 4.8, u"GBP"_s},
        {u"Seat 1 Rs. 250\nSeat 2 Rs. 250"_s, u"Rs. 250"_s, 250, u"INR"_s},
        {u"Policy premium USD 12"_s, u"USD 12"_s, 12, u"USD"_s},
        {u"Policy premium 12 USD"_s, u"12 USD"_s, 12, u"USD"_s},
        {u"Rechnung\nNetto 1.037,44 EUR\nGesamtbetrag 1.234,56 €\nVielen Dank"_s, u"1.234,56 €"_s, 1234.56, u"EUR"_s},
        {u"Facture 8812\nTotal TTC : 2 500 Euro"_s, u"2 500 Euro"_s, 2500, u"EUR"_s},
        {u"領収書\n小計 ¥1,100\n合計 ¥1,200"_s, u"¥1,200"_s, 1200, u"JPY"_s},
        {u"Net payable INR 1,00,000\nGrand total INR 1,18,000"_s, u"INR 1,00,000"_s, 100000, u"INR"_s},
        {u"Item total $20.00\nSum of charges $5.00"_s, u"$5.00"_s, 5, u"USD"_s},
        // A zero amount, a symbol glued to a word and unknown symbols are passed over.
        {u"Total $0.00\nBalance 12 EUROS\nTotal 40 CHF"_s, std::nullopt, 0, {}},
        {u"No money here"_s, std::nullopt, 0, {}},
    });
}

TEST(DetailReader, AmountWrittenBeforeItsSymbolEndsALineOrTheText)
{
    // A number on the next line does not claim the symbol: in "12,00 €" followed by "2 Artikel"
    // the euro stays with 12,00. On the same line it does, so "Seat 2 Rs. 250" is 250 rupees and
    // not 2.
    expectAmounts({
        {u"Summe 12 €"_s, u"12 €"_s, 12, u"EUR"_s},
        {u"Gesamt 12 €\nMwSt. enthalten"_s, u"12 €"_s, 12, u"EUR"_s},
        {u"Summe 12,00 €\n2 Artikel"_s, u"12,00 €"_s, 12, u"EUR"_s},
        {u"Total à payer 45,90 € TTC"_s, u"45,90 €"_s, 45.9, u"EUR"_s},
        {u"Total 7 £."_s, u"7 £"_s, 7, u"GBP"_s},
        {u"Fare 980 ₹"_s, u"980 ₹"_s, 980, u"INR"_s},
        // A symbol followed by a number belongs to that number, not to the one before it.
        {u"Seat 2 Rs. 250"_s, u"Rs. 250"_s, 250, u"INR"_s},
        {u"Row 14 € 9,90"_s, u"€ 9,90"_s, 9.9, u"EUR"_s},
        {u"Qty 3 INR 1,499"_s, u"INR 1,499"_s, 1499, u"INR"_s},
    });
}

TEST(DetailReader, NumberValues)
{
    // With two kinds of separator the last one marks the decimals, so 1,234.50 and 1.234,50 are
    // both 1234.5. A single separator groups when three digits follow, making 1.234 into 1234, and
    // marks decimals in 12,5. Spaces and no-break spaces group as well.
    const struct
    {
        QString number;
        std::optional<double> value;
    } cases[] = {
        {u"1,234.50"_s, 1234.5}, {u"1.234,50"_s, 1234.5},  {u"1,234"_s, 1234},    {u"1.234"_s, 1234},
        {u"1,00,000"_s, 100000}, {u"12,5"_s, 12.5},        {u"2 500"_s, 2500},    {u"2\u00A0500,75"_s, 2500.75},
        {u"٣٤٥"_s, 345},         {u"12a"_s, std::nullopt}, {u""_s, std::nullopt}, {u"."_s, std::nullopt},
    };
    // Exact comparison works because the fractions used here, .5 and .75, have exact binary forms.
    for (const auto &c : cases)
        EXPECT_EQ(DetailReader::value(c.number), c.value) << c.number.toStdString();
}

TEST(DetailReader, RanksOfTheWordsInFront)
{
    // Rank 5 is the strongest. Money with no telling word gets 1, which still beats a subtotal at
    // 0, and "sub-total" keeps a context at 0 even when "amount due" follows. In the last row the
    // 22 characters that count are "ill of 12 items, cost ", so "amount due" is out of reach.
    const struct
    {
        QString context;
        int rank;
    } cases[] = {
        {u"subtotal: "_s, 0},
        {u"sub-total amount due "_s, 0},
        {u"balance due "_s, 5},
        {u"grand total "_s, 4},
        {u"paid via upi "_s, 4},
        {u"total: "_s, 3},
        {u"received with thanks "_s, 2},
        {u"coffee "_s, 1},
        // Only the last 22 characters count.
        {u"amount due on the bill of 12 items, cost "_s, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailReader::rank(c.context), c.rank) << c.context.toStdString();
}

TEST(DetailReader, DatesByTheNearestLabel)
{
    // First means first in the text, not earliest: "Valid until 31 December 2025" keeps the expiry
    // although "Renew by 2025-12-01" names an earlier day. Numeric dates follow the British order,
    // so 03/04/2024 is 3 April.
    const struct
    {
        QString text;
        Day document, due, expires;
    } cases[] = {
        {u"Invoice date: 03/04/2024\nDue: 17/04/2024"_s, noon(2024, 4, 3), noon(2024, 4, 17), std::nullopt},
        // The label nearest the date wins over one further left.
        {u"Due  Invoice date: 03/04/2024"_s, noon(2024, 4, 3), std::nullopt, std::nullopt},
        // The first date of each kind stays.
        {u"Pay by 10/05/2024. Due 20/05/2024. Issued 01/05/2024. Dated 02/05/2024."_s, noon(2024, 5, 1),
         noon(2024, 5, 10), std::nullopt},
        {u"Policy 778\nValid until 31 December 2025\nRenew by 2025-12-01"_s, std::nullopt, std::nullopt,
         noon(2025, 12, 31)},
        // Unlabelled dates: the first one is the paper's.
        {u"Statement 12/03/2024 to 11/04/2024"_s, noon(2024, 3, 12), std::nullopt, std::nullopt},
        // Labels are plain substrings: "updated" holds "dated".
        {u"Page updated 05/01/2024"_s, noon(2024, 1, 5), std::nullopt, std::nullopt},
        // Relative words without a digit never count.
        {u"Due tomorrow. Expires Friday."_s, std::nullopt, std::nullopt, std::nullopt},
        {u"No dates at all"_s, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const DetailReader::Dates found = DetailReader::dates(c.text, now, british);
        EXPECT_EQ(found.document, c.document) << c.text.toStdString();
        EXPECT_EQ(found.due, c.due) << c.text.toStdString();
        EXPECT_EQ(found.expires, c.expires) << c.text.toStdString();
    }
}

TEST(DetailReader, ReferenceNumbers)
{
    // A label whose number is not accepted does not end the search: INV-1 is passed over and the
    // booking's XK7-2291 is taken. The number keeps its printed case, as in pol/2024/889.
    const struct
    {
        QString text;
        std::optional<QString> number;
    } cases[] = {
        {u"Invoice No: INV-1"_s, std::nullopt},
        {u"Order #: 40-1182-77"_s, u"40-1182-77"_s},
        {u"Invoice No: INV-1\nBooking ID: XK7-2291"_s, u"XK7-2291"_s},
        {u"PNR 4521789630"_s, u"4521789630"_s},
        {u"policy number pol/2024/889"_s, u"pol/2024/889"_s},
        {u"Account statement"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailReader::number(c.text), c.number) << c.text.toStdString();
}

TEST(DetailReader, Vendors)
{
    // Heading lines such as "Tax Invoice" are skipped, and what is not part of the name is cut
    // off: "· Bengaluru", or "Bill" after "Acme Stores". A name from the file name counts when the
    // text has it too, whatever its case, so "Dear customer" gives no vendor. The search stays
    // near the top: "Late Vendor" on the sixth line is not reached.
    const struct
    {
        QString text;
        QString name;
        std::optional<QString> vendor;
    } cases[] = {
        {u"Tax Invoice\nAcme Traders · Bengaluru\nTotal ₹500"_s, u"scan.pdf"_s, u"Acme Traders"_s},
        {u"Thank you for your order\nPixel Books Ltd.\n"_s, u"order.pdf"_s, u"Pixel Books Ltd."_s},
        {u"Acme Stores Bill\nTotal $5"_s, u"x.pdf"_s, u"Acme Stores"_s},
        {u"RENT RECEIPT\nLandlord: Mrs. Kavita Rao, Pune\nRent ₹ 18,000"_s, u"rent.pdf"_s, u"Mrs. Kavita Rao"_s},
        // A labelled vendor decides even when nothing of it is left.
        {u"Seller: --\nBig Shop"_s, u"x.pdf"_s, std::nullopt},
        {u"Invoice\nThanks for shopping at ACME STORES"_s, u"Invoice from Acme Stores.pdf"_s, u"Acme Stores"_s},
        {u"Invoice\n$ 12.00\nDear customer"_s, u"Invoice from Acme Stores.pdf"_s, std::nullopt},
        // Lines of a Windows text break at the carriage return and line feed too.
        {u"Receipt\r\nCorner Café\r\nTotal €4,50\r\n"_s, u"x.pdf"_s, u"Corner Café"_s},
        {u"Invoice\nStatement\nBill\nReceipt\nQuotation\nLate Vendor"_s, u"x.pdf"_s, std::nullopt},
        {QString(), QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailReader::vendor(c.text, c.name), c.vendor) << c.text.toStdString();

    // The ends lose spaces and quotation marks, but the full stop of "Co." stays. A single letter
    // is too little for a name, so "-A-" gives nothing.
    EXPECT_EQ(DetailReader::clean(u" «Acme & Co.» "_s), u"Acme & Co."_s);
    EXPECT_EQ(DetailReader::clean(u"-A-"_s), std::nullopt);
}

TEST(DetailReader, ReadsWholePapers)
{
    // The expected records are filled by position: vendor, number, amount, value, currency, then
    // the issue, due and expiry dates. Amount, value and currency are missing together, as on the
    // boarding pass. That paper has two references, and the PNR is the one taken.
    const struct
    {
        QString text;
        QString name;
        KeyDetails details;
    } cases[] = {
        {u"Greenfield Power Ltd\nAccount number 7788-1290\nElectricity bill\nBill date 02/03/2024\n"
         "Amount due £84.20 by 25/03/2024\nPay by 25/03/2024"_s,
         u"bill.pdf"_s,
         {u"Greenfield Power Ltd"_s, u"7788-1290"_s, u"£84.20"_s, 84.2, u"GBP"_s, noon(2024, 3, 2), noon(2024, 3, 25),
          std::nullopt}},
        {u"Stadtwerke Musterstadt\nRechnung\nRechnungsdatum 01.03.2024\nGesamtbetrag 1.234,56 €"_s,
         u"rechnung.pdf"_s,
         {u"Stadtwerke Musterstadt"_s, std::nullopt, u"1.234,56 €"_s, 1234.56, u"EUR"_s, noon(2024, 3, 1), std::nullopt,
          std::nullopt}},
        {u"Boarding pass\nIndiGo\nPNR: 6E8812\nBooking ref XK7-2291\nDate 15 March 2024"_s,
         u"pass.pdf"_s,
         {u"IndiGo"_s, u"6E8812"_s, std::nullopt, std::nullopt, std::nullopt, noon(2024, 3, 15), std::nullopt,
          std::nullopt}},
        {u"Sunrise Insurance\nPolicy number HLT/2024/55120\nPremium Rs. 12,499.00\nValid until 31/01/2025"_s,
         u"policy.pdf"_s,
         // Without another date the issue date falls back to the first date of the text, but never to one still to
         // come: a paper is not issued on its expiry date.
         {u"Sunrise Insurance"_s, u"HLT/2024/55120"_s, u"Rs. 12,499.00"_s, 12499, u"INR"_s, std::nullopt, std::nullopt,
          noon(2025, 1, 31)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DetailReader::read(c.text, c.name, now, british), c.details) << c.text.toStdString();
}

TEST(KeyDetails, EmptinessAndJson)
{
    // A date alone does not make a record count as filled.
    KeyDetails dateOnly;
    dateOnly.date = QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(dateOnly.isEmpty());
    const QJsonObject dateJson = json::Coder<KeyDetails>::encode(dateOnly).toObject();
    // Unset fields are left out of the JSON and not written as null.
    EXPECT_EQ(dateJson.keys(), QStringList{u"date"_s});
    // Dates are written as seconds since the start of 2001 in UTC, so midnight on 2 January is 24
    // × 3600 = 86400.
    EXPECT_EQ(dateJson[u"date"_s].toDouble(), 86400.0);

    // All eight fields are set, to match the eight keys expected below. The 250 milliseconds in
    // the last date show that fractions of a second survive the round trip.
    const KeyDetails full{u"Acme"_s,
                          u"INV-2024-0042"_s,
                          u"€ 12,50"_s,
                          12.5,
                          u"EUR"_s,
                          QDateTime(QDate(2024, 3, 1), QTime(11, 0), Qt::UTC),
                          QDateTime(QDate(2024, 3, 15), QTime(11, 0), Qt::UTC),
                          QDateTime(QDate(2025, 3, 1), QTime(11, 0, 0, 250), Qt::UTC)};
    EXPECT_FALSE(full.isEmpty());
    const QJsonValue encoded = json::Coder<KeyDetails>::encode(full);
    EXPECT_EQ(encoded.toObject().size(), 8);
    EXPECT_EQ(json::Coder<KeyDetails>::decode(encoded), full);

    // Nulls are absent, unknown keys are ignored; a value of the wrong type is an error.
    const QJsonObject loose{{u"vendor"_s, QJsonValue::Null}, {u"amount"_s, u"$5"_s}, {u"colour"_s, u"red"_s}};
    KeyDetails amountOnly;
    amountOnly.amount = u"$5"_s;
    // Decoding derives nothing: "$5" fills the amount, while value and currency stay unset.
    EXPECT_EQ(json::Coder<KeyDetails>::decode(loose), amountOnly);
    EXPECT_THROW(json::Coder<KeyDetails>::decode(QJsonObject{{u"value"_s, u"many"_s}}), DecodingError);
    EXPECT_THROW(json::Coder<KeyDetails>::decode(QJsonArray()), DecodingError);
}

TEST(DetailReader, SameDetailsFromManyThreadsAtOnce)
{
    const QString text = u"Acme Traders\nInvoice No: INV-2024-0042\nInvoice date 01/03/2024\nTotal: ₹ 1,180.00"_s;
    // Read once on this thread before the workers start, as the result that theirs are measured
    // against.
    const KeyDetails expected = DetailReader::read(text, u"a.pdf"_s, now, british);
    const QList<QString> texts(64, text);
    // The call returns when all 64 readings are done. The workers share the constant time and
    // calendar above, so reading must not change either.
    const QList<KeyDetails> found = QtConcurrent::blockingMapped(
        texts, [](const QString &each) { return DetailReader::read(each, u"a.pdf"_s, now, british); });
    for (const KeyDetails &details : found)
        EXPECT_EQ(details, expected);
    // Equal results could all be equally empty; this shows that the shared answer holds the real
    // number.
    EXPECT_EQ(expected.number, u"INV-2024-0042"_s);
}
