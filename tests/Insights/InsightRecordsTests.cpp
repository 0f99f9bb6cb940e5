// The insight records: the titles files are listed under, the kinds, and what makes rows and units the same.
#include "Foundation/JsonCoding.h"
#include "Insights/Insight.h"
#include "Insights/InsightFile.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a file whose title can depend only on its names: the date is null, the size zero and there
// are no details. Without a second argument there is no proposed name.
InsightFile named(const QString &fileName, std::optional<QString> suggested = std::nullopt)
{
    return InsightFile{FileUrl::fromPath(u"/home/u/Downloads/"_s + fileName),
                       FileCategory::document,
                       {},
                       0,
                       {},
                       std::nullopt,
                       std::move(suggested)};
}

// The stamp, the amount and the last extension go, and the blanks left behind close up: "Fees INR
// 9,999.5 paid" becomes "Fees paid". A range such as "2024-01-01 to 31" goes as a whole, with its
// "to". An amount stays when fewer than three characters would remain, so "Ab €5" is kept while
// "Ab-c $5" loses its amount.
TEST(InsightFileTitle, DropsExtensionStampAndAmount)
{
    const struct
    {
        // The tax-year rows match FY and AY in either case but as words of their own: "Essay" and
        // "PAYDAY" end in the same letters and still lose their stamp.
        const char *fileName;
        // A null pointer stands for a file without a proposed name.
        const char *suggested;
        const char *title;
    } rows[] = {
        {"2024-03-05 Electricity bill.pdf", nullptr, "Electricity bill"},
        // The stamp of a tax-year name stays.
        {"Form 16 FY 2023-24.pdf", nullptr, "Form 16 FY 2023-24"},
        {"ITR acknowledgement ay_2024-25.pdf", nullptr, "ITR acknowledgement ay_2024-25"},
        {"Form 16 fy 2023-24.pdf", nullptr, "Form 16 fy 2023-24"},
        {"Essay 2023-24.pdf", nullptr, "Essay"},
        {"Rent receipt 2023-24.pdf", nullptr, "Rent receipt"},
        {"PAYDAY 2024-03.pdf", nullptr, "PAYDAY"},
        {"Taxi ₹ 450.50.pdf", nullptr, "Taxi"},
        {"Hotel Rs. 12,400 2024-02-01.pdf", nullptr, "Hotel"},
        {"Fees INR 9,999.5 paid.pdf", nullptr, "Fees paid"},
        {"Lunch $12.75.png", nullptr, "Lunch"},
        // Nothing would be left: the amount stays.
        {"₹450.pdf", nullptr, "₹450"},
        {"Ab €5.pdf", nullptr, "Ab €5"},
        {"Statement 2024-01-01 to 2024-01-31.pdf", nullptr, "Statement"},
        {"Statement 2024-01-01 to 31.pdf", nullptr, "Statement"},
        {"2024-01 to 2024-01-31 Payslip.pdf", nullptr, "Payslip"},
        {"Archive.tar.gz", nullptr, "Archive.tar"},
        {".profile", nullptr, ".profile"},
        {"Notes", nullptr, "Notes"},
        // Characters counted as a reader sees them: two accented letters are under three.
        {"e\u0301e\u0301 $5.pdf", nullptr, "e\u0301e\u0301 $5"},
        {"e\u0301e\u0301e\u0301 $5.pdf", nullptr, "e\u0301e\u0301e\u0301"},
        {"Ab-c $5.pdf", nullptr, "Ab-c"},
        // The proposed name wins over the file's own.
        {"scan0001.pdf", "2024-05-02 Airtel bill ₹ 1,499.00.pdf", "Airtel bill"},
        {"scan0002.pdf", "Lease agreement", "Lease agreement"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fileName);
        // The null pointer has to become an empty optional here. QString::fromUtf8 would turn it
        // into a null string, and an optional holding that counts as a proposed name.
        const auto suggested =
            row.suggested ? std::optional<QString>(QString::fromUtf8(row.suggested)) : std::optional<QString>();
        // The rows hold rupee and euro signs and combining accents as UTF-8, so Latin-1 decoding,
        // as used for plain ASCII tables, would garble them.
        EXPECT_EQ(named(QString::fromUtf8(row.fileName), suggested).title(), QString::fromUtf8(row.title));
    }
}

TEST(InsightKind, KindsInOrderWithTitlesAndSymbols)
{
    // The order of the rows is checked too, since it breaks ties between cards of equal relevance
    // and the list of builders follows it.
    const struct
    {
        const char *raw;
        const char *title;
        const char *symbol;
    } rows[] = {
        {"bills", "Bills", "doc.text"},
        {"expiring", "IDs & expiry dates", "hourglass"},
        {"spending", "Spending", "chart.bar.xaxis"},
        {"trips", "Trips", "airplane"},
        {"tax", "Tax papers", "building.columns"},
        {"studies", "Studies", "book"},
        {"memories", "Memories", "photo.on.rectangle"},
        {"screenshots", "Screenshots", "camera.viewfinder"},
        {"videos", "Videos", "film"},
        {"storage", "Storage", "internaldrive"},
    };
    // Checked before the loop, which indexes both lists by the same number. A new kind therefore
    // needs a row here, in its place.
    ASSERT_EQ(std::size(rows), InsightKind::allCases().size());
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const InsightKind kind = InsightKind::allCases()[index];
        SCOPED_TRACE(rows[index].raw);
        EXPECT_EQ(kind.rawValue(), QLatin1StringView(rows[index].raw));
        EXPECT_EQ(kind.title(), QLatin1StringView(rows[index].title));
        EXPECT_EQ(kind.symbol(), QLatin1StringView(rows[index].symbol));
        // The raw text must lead back to the same kind, because it is also the form written to and
        // read from JSON just below.
        EXPECT_EQ(InsightKind::fromRawValue(kind.rawValue()), kind);
        EXPECT_EQ(json::Coder<InsightKind>::decode(kind.rawValue()), kind);
        EXPECT_EQ(json::Coder<InsightKind>::encode(kind), QJsonValue(kind.rawValue()));
        // Only the kind is set, so the card's title and symbol must come from it and not from
        // fields of their own.
        const Insight card{.kind = kind};
        EXPECT_EQ(card.title(), kind.title());
        EXPECT_EQ(card.symbol(), kind.symbol());
    }
}

// Matching is exact: a capital, a missing letter or a trailing blank is enough to be refused, and
// nothing is trimmed or folded first.
TEST(InsightKind, OtherTextsMakeNoKind)
{
    for (const QString &raw : {u"Bills"_s, u"bill"_s, u""_s, u"storage "_s}) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_FALSE(InsightKind::fromRawValue(raw));
        // Reading JSON reports an unknown kind by throwing, where fromRawValue returns an empty
        // optional.
        EXPECT_THROW(json::Coder<InsightKind>::decode(raw), DecodingError);
    }
}

TEST(InsightRow, IdentityIsTitleDetailAndValueEqualityAllFields)
{
    // Every field has a value other than its empty one, so that clearing or changing one below
    // makes a real difference.
    const Insight::Row row{u"Airtel"_s,
                           u"due in 3 days"_s,
                           u"₹1,499"_s,
                           0.5,
                           QDateTime::fromSecsSinceEpoch(0),
                           true,
                           {FileUrl::fromPath(u"/a.pdf"_s)}};
    // The parts are joined with a bar in this order, and the fraction, date, urgency and files
    // take no part.
    EXPECT_EQ(row.id(), u"Airtel|due in 3 days|₹1,499"_s);

    Insight::Row otherFiles = row;
    otherFiles.files = {FileUrl::fromPath(u"/b.pdf"_s)};
    // Two rows can share an identity and still be unequal, so code that looks for changes must
    // compare rows and not ids.
    EXPECT_EQ(otherFiles.id(), row.id());
    EXPECT_NE(otherFiles, row);

    Insight::Row same = row;
    EXPECT_EQ(same, row);
    // Equal rows must hash alike, or QSet could hold both.
    EXPECT_EQ(qHash(same), qHash(row));
    same.fraction.reset();
    EXPECT_NE(same, row);
    // Put back to the original first, so that urgency is the one field that differs in the next
    // comparison.
    same = row;
    same.urgent = false;
    EXPECT_NE(same, row);
    // The repeated row collapses, while the one with the same id but other files stays: the set
    // goes by equality, not by id.
    EXPECT_EQ(QSet<Insight::Row>({row, row, otherFiles}).size(), 2);
}

TEST(InsightSection, KnownByTitleEqualByAllFields)
{
    const Insight::Section section{u"Due soon"_s, u"Paid ones drop off"_s, {Insight::Row{.title = u"A"_s}}};
    Insight::Section other = section;
    // Without its note the section keeps its id, which is the title, but is no longer equal.
    other.note.reset();
    EXPECT_EQ(other.id(), section.id());
    EXPECT_NE(other, section);
    EXPECT_EQ(QSet<Insight::Section>({section, section}).size(), 1);
}

TEST(InsightMonthUnit, MoneyUnitsDifferByCurrency)
{
    using Unit = Insight::MonthUnit;
    // A unit made without arguments counts things, so a series that names no unit is a plain
    // count.
    EXPECT_EQ(Unit(), Unit(Unit::count));
    EXPECT_NE(Unit(Unit::count), Unit(Unit::bytes));
    EXPECT_EQ(Unit::inMoney(u"EUR"_s), Unit::inMoney(u"EUR"_s));
    // The currency is part of the unit; without it sums in euros and dollars would pass for the
    // same measure.
    EXPECT_NE(Unit::inMoney(u"EUR"_s), Unit::inMoney(u"USD"_s));
    EXPECT_NE(Unit::inMoney(u"EUR"_s), Unit(Unit::count));
    EXPECT_EQ(qHash(Unit::inMoney(u"INR"_s)), qHash(Unit::inMoney(u"INR"_s)));
    // The outer brackets are needed: the preprocessor does not treat braces as grouping and would
    // split the macro's arguments at the commas inside.
    EXPECT_EQ((Insight::Month{QDateTime::fromSecsSinceEpoch(0), 2}),
              (Insight::Month{QDateTime::fromSecsSinceEpoch(0), 2}));
    EXPECT_NE((Insight::Mini{u"3"_s, u"due"_s}), (Insight::Mini{u"3"_s, u"paid"_s}));
}

} // namespace
