// Printed dates, sums and text evidence: the model's date and amount held against the text, bill-like texts,
// paper kinds borne out by their words, and excerpts.
#include "Naming/Pellamer.h"
#include "NamingFacts.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const LocalCalendar berlin(u"Europe/Berlin"_s, u"en_GB"_s);
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

QDateTime evening(int month, int day)
{
    return *berlin.at(QDate(2024, month, day), QTime(21, 30));
}

QDate dayOf(const std::optional<QDateTime> &date)
{
    return date ? berlin.dayOf(*date) : QDate();
}

} // namespace

TEST(TextEvidence, TheModelsDateStandsOnlyWhenPrinted)
{
    const FileContent invoice = withText(u"Invoice 118\nInvoice date: 3 May 2024\nDue date: 17 May 2024"_s);
    const FileCategory paper = FileCategory::invoice;
    const auto printed = [&](const std::optional<QDateTime> &date, const FileContent &content, FileCategory category) {
        return Pellamer::printedDate(date, content, category, now, berlin);
    };

    // The same day printed keeps the model's own instant, even the due date's.
    EXPECT_EQ(printed(evening(5, 17), invoice, paper), evening(5, 17));
    EXPECT_EQ(printed(evening(5, 3), invoice, paper), evening(5, 3));
    // Only other dates printed: the paper's first date (its issue date, not the due date).
    EXPECT_EQ(dayOf(printed(evening(5, 20), invoice, paper)), QDate(2024, 5, 3));
    EXPECT_EQ(dayOf(printed(std::nullopt, invoice, paper)), QDate(2024, 5, 3));
    // No date printed at all: what was given stays.
    EXPECT_EQ(printed(evening(5, 20), withText(u"Invoice 118"_s), paper), evening(5, 20));
    EXPECT_EQ(printed(std::nullopt, withText(u"Invoice 118"_s), paper), std::nullopt);
    // Files dated by when they were made keep the date whatever they print.
    for (const FileCategory category : {FileCategory::photo, FileCategory::screenshot, FileCategory::video})
        EXPECT_EQ(printed(evening(5, 20), invoice, category), evening(5, 20)) << category.rawValue().toStdString();
}

TEST(TextEvidence, TheModelsAmountStandsOnlyWhenPrinted)
{
    const QString receipt = u"Coffee House\nLatte 4.50\nCroissant 3.20\nTotal 1,250.00 EUR\nCard 7.70"_s;
    const struct
    {
        std::optional<QString> amount;
        std::optional<QString> kept;
    } cases[] = {
        {u"€1,250.00"_s, u"€1,250.00"_s}, // returned as the model wrote it
        {u"1250 EUR"_s, u"1250 EUR"_s},   {u"7.70"_s, u"7.70"_s},
        {u"EUR 7.7"_s, u"EUR 7.7"_s},     {u"7.71"_s, std::nullopt},
        {u"12.50"_s, std::nullopt},       {u"about twelve euros"_s, std::nullopt}, // no digits
        {std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pellamer::printedSum(c.amount, receipt), c.kept) << c.amount.value_or(u"(none)"_s).toStdString();
    EXPECT_EQ(Pellamer::printedSum(u"5.00"_s, QString()), std::nullopt);
}

TEST(TextEvidence, BillLikeTextsPrintMoneyOrBillWords)
{
    const struct
    {
        QString text;
        bool bill;
    } cases[] = {
        {u"Groceries\nMilk 2.49\nBread 1.99"_s, true}, // a sum with two decimals
        {u"Opening balance carried forward"_s, true},  // the word balance alone
        {u"Paid by UPI to the shop"_s, true},
        {u"₹500 for the tickets"_s, true},
        {u"Rs. 1,20,000 only"_s, true},
        {u"कुल 450"_s, true},
        {u"Dear Ann, see you on Sunday at the lake."_s, false},
        {u"Totally different story"_s, false}, // a bill word inside a longer word
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pellamer::billLike(withText(c.text)), c.bill) << c.text.toStdString();

    // A prescription is never a bill, prices or not.
    EXPECT_FALSE(Pellamer::billLike(withText(u"Rx\nAmoxicillin 500 mg, three times a day\nPrice 12.00\nTotal"_s)));
}

TEST(TextEvidence, PaperKindsBorneOutByTheirWords)
{
    const QString nineteen = u"This lease is made between the landlord and the tenant for the flat on the "
                             u"floor of the house"_s;
    ASSERT_EQ(nineteen.split(u' ').size(), 19);
    const struct
    {
        FileCategory category;
        QString text;
        bool plausible;
    } cases[] = {
        {FileCategory::invoice, u"Invoice\nAmount due $120"_s, true},
        {FileCategory::receipt, u"Thank you for shopping with us"_s, false},
        {FileCategory::bankStatement, u"Closing balance 12,500"_s, true},
        {FileCategory::taxDocument, u"Form 16 for the year"_s, true},
        {FileCategory::taxDocument, u"Assessment year 2024-25"_s, true},
        {FileCategory::taxDocument, u"A letter from the office"_s, false},
        {FileCategory::contract, nineteen, false},
        {FileCategory::contract, nineteen + u"\nsigned"_s, true},
        {FileCategory::idDocument, u"Permanent Account Number ABCDE1234F"_s, true},
        {FileCategory::idDocument, u"1234 5678 9012"_s, true},
        {FileCategory::idDocument, u"Driving licence"_s, true},
        {FileCategory::idDocument, u"Member since spring"_s, false},
        {FileCategory::ticket, u"Journey on 12/05/2024 from Pune"_s, true},
        {FileCategory::ticket, u"Departure 4 Jun 2024"_s, true},
        {FileCategory::ticket, u"PNR 4521339870"_s, true},
        {FileCategory::ticket, u"Biglietto Roma Milano"_s, true},
        {FileCategory::ticket, u"2024年5月3日 東京"_s, true},
        {FileCategory::ticket, u"A nice day out"_s, false},
        {FileCategory::resume, QString(), true},
        {FileCategory::document, QString(), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Pellamer::plausible(c.category, c.text), c.plausible)
            << c.category.rawValue().toStdString() << ": " << c.text.toStdString();
}

TEST(TextEvidence, ExcerptsEndAtAWord)
{
    QString sentence;
    while (sentence.size() < 200)
        sentence += u"lorem ipsum "_s;
    sentence.truncate(200);
    const QString cut = Pellamer::excerpt(sentence, 90);
    const qsizetype space = sentence.left(91).lastIndexOf(u' ');
    EXPECT_EQ(cut, sentence.left(space) + u"…"_s);

    const QString ninety = QString(u'a').repeated(45) + u' ' + QString(u'b').repeated(44);
    EXPECT_EQ(Pellamer::excerpt(ninety, 90), ninety);
    EXPECT_EQ(Pellamer::excerpt(QString(u'x').repeated(100), 90), QString(u'x').repeated(90) + u"…"_s);
    // Characters are what a reader counts: an accent joined to its letter is one.
    const QString accented = u"cafe\u0301 "_s.repeated(3);
    EXPECT_EQ(Pellamer::excerpt(accented, 15), accented);
    EXPECT_EQ(Pellamer::excerpt(accented, 12), u"cafe\u0301 cafe\u0301…"_s);
}
