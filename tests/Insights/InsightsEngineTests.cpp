// The insights engine: payee names, the user's own invoices left out, the builders run on one context, the order of
// the cards, and the small figures.
#include "CardFiles.h"
#include "Insights/Insights.h"
#include "Insights/Payee.h"
#include "Insights/TextRules.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::Insights;
using namespace Qt::Literals::StringLiterals;

namespace {

// Takes two different absences apart: withDetails false leaves the details themselves empty, while
// true with no vendor gives details that lack one. In the first case the vendor argument is
// ignored.
InsightFile paper(const QString &name, std::optional<FileCategory> category, std::optional<QString> vendor,
                  bool withDetails = true)
{
    std::optional<KeyDetails> details;
    if (withDetails)
        details = KeyDetails{.vendor = std::move(vendor)};
    return InsightFile{
        FileUrl::fromPath(u"/home/u/Documents/"_s + name), category, QDateTime(), 0, {}, details, std::nullopt};
}

QStringList namesOf(const QList<InsightFile> &files)
{
    QStringList names;
    for (const InsightFile &file : files)
        names.append(file.url.fileName());
    return names;
}

// The same for the pointers that Context::files() hands out, so kept and given files can be
// compared as lists of names.
QStringList namesOf(const QList<const InsightFile *> &files)
{
    QStringList names;
    for (const InsightFile *file : files)
        names.append(file->url.fileName());
    return names;
}

// Blanks at the ends go first, and fewer than two characters left means no payee. A name wholly in
// lower case gets capitals and single blanks, while one with capitals keeps its own spelling.
// Heading words refuse a name even when run together, as in "BillDesk".
TEST(InsightPayee, CleansVendorsAndRefusesHeadingsAndNumbers)
{
    const struct
    {
        // Two digits alone do not refuse a name: "Shop 24" passes, with two in seven characters,
        // but "AB12", with two in four, and "Shop 247" do not.
        std::optional<QString> vendor;
        std::optional<QString> payee;
    } rows[] = {
        {std::nullopt, std::nullopt},
        {u"A"_s, std::nullopt},
        {u"  b\t"_s, std::nullopt},
        {u"AB"_s, u"AB"_s},
        {u" \tACME Studio  "_s, u"ACME Studio"_s},
        {u"McDonald's"_s, u"McDonald's"_s},
        {u"acme  studio"_s, u"Acme Studio"_s},
        {u"école  du louvre"_s, u"École Du Louvre"_s},
        {u"Invoice"_s, std::nullopt},
        {u"Subtotal Traders"_s, std::nullopt},
        {u"TAXI Co"_s, std::nullopt},
        {u"BillDesk"_s, std::nullopt},
        {u"Order Summary"_s, std::nullopt},
        {u"Ref #12"_s, std::nullopt},
        {u"INV-2024-000123"_s, std::nullopt},
        {u"AB12"_s, std::nullopt},
        {u"Shop 24"_s, u"Shop 24"_s},
        {u"Shop 247"_s, std::nullopt},
        // Numbers of any script count.
        {u"दुकान १२३"_s, std::nullopt},
        {u"一二三商店"_s, std::nullopt},
        {u"ⅻ Ⅻ ab"_s, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.vendor.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(payee(row.vendor), row.payee);
    }
}

// The files the engine's builders see when the user's own names are `mine`.
QStringList keptFor(const QList<InsightFile> &files, const QSet<QString> &mine)
{
    // Filled by the builder below. Names are stored, not pointers, so the result does not depend
    // on how long the context lives.
    QStringList seen;
    // A builder that gives no card and merely notes what it was shown. It writes to a local by
    // reference, which works because it is run inside the call to found() below.
    const Builder looking = [&seen](const Context &context) -> std::optional<Insight> {
        seen = namesOf(context.files());
        return std::nullopt;
    };
    // The cards are ignored, as the builder gives none; the call is made for what it notes.
    found(files, mine, QDateTime::currentDateTimeUtc(), Calendar(u"UTC"_s), {looking});
    return seen;
}

// Four things must meet before a file is dropped: it is an invoice, it has details, they name a
// vendor, and that vendor is one of the user's names. The rows each miss a different one, or spell
// the vendor in another way.
TEST(InsightsOwnNames, DropOnlyInvoicesTheUserWrote)
{
    const QList<InsightFile> files{
        paper(u"mine.pdf"_s, FileCategory::invoice, u"ACME Studio"_s),
        paper(u"receipt.pdf"_s, FileCategory::receipt, u"ACME Studio"_s),
        paper(u"no details.pdf"_s, FileCategory::invoice, std::nullopt, false),
        paper(u"no vendor.pdf"_s, FileCategory::invoice, std::nullopt),
        paper(u"no kind.pdf"_s, std::nullopt, u"ACME Studio"_s),
        paper(u"lower.pdf"_s, FileCategory::invoice, u"acme   studio"_s),
        paper(u"padded.pdf"_s, FileCategory::invoice, u"  ACME Studio\t"_s),
        paper(u"other.pdf"_s, FileCategory::invoice, u"Airtel"_s),
        // A heading, not a name: tested as written, in lower case.
        paper(u"heading.pdf"_s, FileCategory::invoice, u"Invoice from ACME"_s),
        paper(u"padded heading.pdf"_s, FileCategory::invoice, u" Invoice from ACME"_s),
    };
    // With no own names nothing is dropped, not even an invoice without a vendor.
    EXPECT_EQ(keptFor(files, {}), namesOf(files));
    // Three spellings go: the plain one, the one in lower case with wide gaps, and the padded one.
    // They are compared as cleaned payees in lower case, so each becomes "acme studio". The
    // receipt from the same vendor stays.
    EXPECT_EQ(keptFor(files, {u"acme studio"_s}),
              QStringList({u"receipt.pdf"_s, u"no details.pdf"_s, u"no vendor.pdf"_s, u"no kind.pdf"_s, u"other.pdf"_s,
                           u"heading.pdf"_s, u"padded heading.pdf"_s}));
    // "Invoice from ACME" yields no payee, so its text as written is lowered and compared, and
    // matches. The padded one keeps its leading blank and does not match, so it stays. Airtel's
    // invoice goes by its payee.
    EXPECT_EQ(keptFor(files, {u"invoice from acme"_s, u"airtel"_s}),
              QStringList({u"mine.pdf"_s, u"receipt.pdf"_s, u"no details.pdf"_s, u"no vendor.pdf"_s, u"no kind.pdf"_s,
                           u"lower.pdf"_s, u"padded.pdf"_s, u"padded heading.pdf"_s}));
    // Own names are kept in lower case: one with capitals matches nothing.
    EXPECT_EQ(keptFor(files, {u"ACME Studio"_s}), namesOf(files));
}

Insight card(InsightKind kind, double relevance)
{
    // The figure is filled with the kind's text so that the card has one; the order tests look at
    // the kind alone.
    return Insight{.kind = kind, .relevance = relevance, .figure = kind.rawValue()};
}

// The card is captured by value, so the builder can run after the argument is gone and gives the
// same card on every call.
Builder giving(std::optional<Insight> card)
{
    return [card](const Context &) { return card; };
}

QStringList kindsOf(const QList<Insight> &cards)
{
    QStringList kinds;
    for (const Insight &card : cards)
        kinds.append(card.kind.rawValue());
    return kinds;
}

// The comparison of relevance has no tolerance, and the kind decides only when two numbers are
// exactly equal. In the rows with sums the order of kinds would give the opposite result, so
// rounding the numbers or comparing them loosely would fail here.
TEST(InsightsOrder, HigherFirstExactTiesByKind)
{
    const double almostNine = 0.7 + 0.2;  // a hair below 0.9
    const double justOverSix = 0.4 + 0.2; // a hair above 0.6
    // Makes sure that the two sums really miss the round numbers in this build's arithmetic;
    // otherwise the rows below would be testing ties.
    ASSERT_LT(almostNine, 0.9);
    ASSERT_GT(justOverSix, 0.6);
    const struct
    {
        const char *name;
        // Where more than one card is given, the builders are listed in another order than the
        // expected cards, so leaving the results unsorted fails.
        QList<Builder> builders;
        QStringList order;
    } rows[] = {
        {"a bill due within days stands above expiring papers",
         {giving(card(InsightKind::expiring, 0.95)), giving(card(InsightKind::bills, 1.3))},
         {u"bills"_s, u"expiring"_s}},
        {"studies at 0.4 + 0.2 before expiring at 0.6",
         {giving(card(InsightKind::expiring, 0.6)), giving(card(InsightKind::studies, justOverSix))},
         {u"studies"_s, u"expiring"_s}},
        {"spending at 0.7 + 0.2 after trips at 0.9",
         {giving(card(InsightKind::spending, almostNine)), giving(card(InsightKind::trips, 0.9))},
         {u"trips"_s, u"spending"_s}},
        {"exactly equal: trips before studies, whatever ran first",
         {giving(card(InsightKind::studies, 0.7)), giving(card(InsightKind::trips, 0.7))},
         {u"trips"_s, u"studies"_s}},
        {"storage always last",
         {giving(card(InsightKind::storage, 0.15)), giving(card(InsightKind::screenshots, 0.3)), giving(std::nullopt),
          giving(card(InsightKind::memories, 0.35))},
         {u"memories"_s, u"screenshots"_s, u"storage"_s}},
        {"no builder gives a card", {giving(std::nullopt)}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // No files are needed, since these builders ignore the context.
        EXPECT_EQ(kindsOf(found({}, {}, QDateTime::currentDateTimeUtc(), Calendar(u"UTC"_s), row.builders)), row.order);
    }
}

TEST(InsightsFound, BuildersShareOneContextOfTheKeptFiles)
{
    const QDateTime now(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC);
    const QList<InsightFile> files{paper(u"mine.pdf"_s, FileCategory::invoice, u"Acme"_s),
                                   paper(u"theirs.pdf"_s, FileCategory::invoice, u"Airtel"_s),
                                   paper(u"photo.jpg"_s, FileCategory::photo, std::nullopt, false)};
    // One entry is added for each builder that runs, so the lists also show that both ran, once
    // each.
    QList<QStringList> seen;
    QList<QDateTime> seenNow;
    QStringList zones;
    // Makes a builder that records the context it is given and returns a card of the kind asked
    // for.
    const auto looking = [&](InsightKind kind) -> Builder {
        // The kind is captured by value because it is a parameter of the outer lambda and is gone
        // when the builder runs. The lists are captured by reference and outlive the call.
        return [&, kind](const Context &context) {
            seen.append(namesOf(context.files()));
            seenNow.append(context.now());
            zones.append(context.calendar().timeZoneId());
            return std::optional<Insight>(card(kind, 0.5));
        };
    };
    // Both cards have relevance 0.5, so their order at the end comes from the kinds: bills before
    // storage.
    const QList<Insight> cards = found(files, {u"acme"_s}, now, Calendar(u"Asia/Kolkata"_s),
                                       {looking(InsightKind::bills), looking(InsightKind::storage)});
    const QStringList kept{u"theirs.pdf"_s, u"photo.jpg"_s};
    // The user's own invoice is missing for both builders: it is dropped before they run and is
    // not left to them.
    EXPECT_EQ(seen, QList<QStringList>({kept, kept}));
    // Both get the instant that was passed in, not the clock at the time each one runs.
    EXPECT_EQ(seenNow, QList<QDateTime>({now, now}));
    EXPECT_EQ(zones, QStringList({u"Asia/Kolkata"_s, u"Asia/Kolkata"_s}));
    EXPECT_EQ(kindsOf(cards), QStringList({u"bills"_s, u"storage"_s}));
}

TEST(InsightsWith, ReplacesTheSmallFiguresOnly)
{
    Insight original = card(InsightKind::bills, 1.0);
    original.line = u"2 bills due this week"_s;
    // An old figure is put in so that adding to the list, instead of replacing it, would show.
    original.minis = {{u"old"_s, u"figure"_s}};
    // The changed card is the return value; the checks after the minis compare the other fields
    // with those of the card passed in.
    const Insight withTwo = with(original, {{u"₹1,499"_s, u"due"_s}, {u"3"_s, u"paid"_s}});
    EXPECT_EQ(withTwo.minis,
              QList<Insight::Mini>({Insight::Mini{u"₹1,499"_s, u"due"_s}, Insight::Mini{u"3"_s, u"paid"_s}}));
    EXPECT_EQ(withTwo.line, original.line);
    EXPECT_EQ(withTwo.relevance, original.relevance);
    EXPECT_EQ(withTwo.kind, original.kind);
    // An empty list clears the figures and does not mean that the old ones are kept.
    EXPECT_TRUE(with(original, {}).minis.isEmpty());
}

TEST(InsightsTextRules, PlainOrderIsCodePointsAfterComposition)
{
    // "e" with a combining acute composes to U+00E9, after "f".
    EXPECT_TRUE(inPlainOrder(u"f"_s, u"e\u0301"_s));
    // Left uncomposed, the text would begin with a plain "e" and sort before "f", so this fails if
    // composition is skipped.
    EXPECT_FALSE(inPlainOrder(u"e\u0301"_s, u"f"_s));
    // Code points put capitals first, Z at U+005A before a at U+0061, unlike a dictionary or the
    // user's locale.
    EXPECT_TRUE(inPlainOrder(u"Zebra"_s, u"apple"_s));
    EXPECT_TRUE(inPlainOrder(u"EUR"_s, u"INR"_s));
    // Both spellings compose to the same text, and equal texts are not in order before one
    // another, which sorting with this comparison requires.
    EXPECT_FALSE(inPlainOrder(u"\u00e9"_s, u"e\u0301"_s));
    // Blanks and tabs go from both ends, but a line break stays and stops the trimming, so the
    // blanks between words and before the break are not reached.
    EXPECT_EQ(trimmedOfBlanks(u" \t a b\n\t "_s), u"a b\n"_s);
}

class InsightsAllKinds : public test::CardTest
{
protected:
    // Makes files of one kind with the same date, folder and size, told apart by number, as in
    // "video 0.bin" and "video 1.bin". A negative number of days lies in the past.
    QList<InsightFile> made(int count, FileCategory category, int days, const QString &folder, qint64 size) const
    {
        QList<InsightFile> files;
        for (int index = 0; index < count; ++index) {
            InsightFile one =
                file(u"%1 %2.bin"_s.arg(category.rawValue()).arg(index), category, inDays(days), {}, folder);
            // Set afterwards because the call to file() above passes no size.
            one.size = size;
            files.append(one);
        }
        return files;
    }
};

TEST_F(InsightsAllKinds, EveryBuilderInKindOrderAndMixedCardsByRelevance)
{
    QStringList kinds;
    for (const InsightKind &kind : InsightKind::allCases())
        kinds.append(kind.rawValue());
    // Stops the test before the loop indexes builders() by the position of a kind; a kind without
    // a builder is caught here.
    ASSERT_EQ(builders().size(), kinds.size());
    // Every builder gives its own kind or nothing; the photos here make memories and storage cards.
    const Context photos = context(made(400, FileCategory::photo, -1, {}, 1));
    QStringList built;
    for (qsizetype index = 0; index < kinds.size(); ++index) {
        if (const std::optional<Insight> card = builders()[index](photos)) {
            // The builder at a position must give the kind at that position, which ties the two
            // lists together.
            EXPECT_EQ(card->kind.rawValue(), kinds[index]);
            built.append(card->kind.rawValue());
        }
    }
    // Builders with nothing to say about photos must return no card; an empty card would show up
    // as an extra name.
    EXPECT_EQ(built, QStringList({u"memories"_s, u"storage"_s}));

    // Studies at 0.4 + 0.2: old notes, one due soon.
    QList<InsightFile> files = made(4, FileCategory::studyMaterial, -100, {}, 10);
    // The details have to exist before the due date can be set through the arrow on the next line.
    files.first().details = KeyDetails{};
    files.first().details->due = inDays(5);
    files.append(made(300, FileCategory::photo, -400, u"Nature"_s, 10));          // memories at 0.6
    files.append(made(10, FileCategory::screenshot, -1, {}, 10));                 // screenshots at 0.325
    files.append(made(5, FileCategory::video, -1, u"Camera clips"_s, 1'000'000)); // videos a hair above 0.3
    const QList<Insight> cards = found(files, {}, now, calendar);
    QStringList order;
    for (const Insight &card : cards)
        order.append(card.kind.rawValue());
    // Studies also come before memories by kind, so this order alone would not show the small
    // difference between 0.4 + 0.2 and 0.6; the two exact checks that follow do.
    EXPECT_EQ(order, QStringList({u"studies"_s, u"memories"_s, u"screenshots"_s, u"videos"_s, u"storage"_s}));
    // Written as a sum on purpose: in doubles 0.4 + 0.2 is slightly more than 0.6, and EXPECT_EQ
    // allows no tolerance, so the literal 0.6 would fail.
    EXPECT_EQ(cards.first().relevance, 0.4 + 0.2);
    EXPECT_EQ(cards[1].relevance, 0.6);
}

} // namespace
