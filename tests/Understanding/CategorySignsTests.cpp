// The sign tables: order, sizes, the merging of the world words into the English lists, and the derived tables.
#include "Understanding/CategorySigns.h"
#include "Understanding/WorldWords.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::Classifier;

namespace {

// Checks the word lists that mark nine kinds of document. The raw English lists and the world
// words are counted first, category by category, and then the merged lists are searched for order,
// spelling and duplicates. This helper finds a merged record by its category, so those checks do
// not depend on its place in the table, while the English records are reached by index. The last
// two tests look at smaller word tables and at the pattern for numbered study work.
const Signs &merged(FileCategory category)
{
    // The search result is dereferenced without comparing it to the end, so the category asked for
    // must be in the table. The caller receives a reference into the list behind signs() and must
    // not outlive it.
    const QList<Signs> &table = signs();
    return *std::find_if(table.cbegin(), table.cend(),
                         [category](const Signs &record) { return record.category == category; });
}

} // namespace

TEST(CategorySigns, TablesHoldEveryWordInOrder)
{
    const struct
    {
        FileCategory category;
        qsizetype englishSettling, englishPointing, englishHeadings, worldSettling, worldPointing, worldHeadings;
    } cases[] = {
        {FileCategory::invoice, 25, 7, 1, 102, 32, 17},      {FileCategory::receipt, 34, 12, 1, 80, 21, 19},
        {FileCategory::bankStatement, 23, 4, 0, 72, 16, 0},  {FileCategory::taxDocument, 29, 5, 0, 38, 8, 0},
        {FileCategory::contract, 33, 7, 2, 61, 37, 7},       {FileCategory::idDocument, 15, 4, 1, 47, 18, 0},
        {FileCategory::ticket, 17, 14, 1, 78, 79, 10},       {FileCategory::resume, 1, 0, 17, 14, 0, 71},
        {FileCategory::studyMaterial, 24, 11, 4, 54, 44, 0},
    };
    // Both sizes are asserted, not just expected, because the loop below indexes these lists up to
    // 8 and must not run past a shorter one.
    ASSERT_EQ(englishSigns().size(), 9);
    ASSERT_EQ(signs().size(), 9);
    // English and merged records are matched to the rows by position, which pins their order. The
    // world words are looked up by category, so their order is left open.
    for (qsizetype at = 0; at < 9; ++at) {
        const auto &c = cases[at];
        const Signs &english = englishSigns()[at];
        // A missing category would give empty default lists here. Each row expects some settling
        // world words, so that shows up as a failed count.
        const WorldWords::Words world = WorldWords::signs().value(c.category);
        EXPECT_EQ(english.category, c.category);
        EXPECT_EQ(signs()[at].category, c.category);
        EXPECT_EQ(english.settling.size(), c.englishSettling) << at;
        EXPECT_EQ(english.pointing.size(), c.englishPointing) << at;
        EXPECT_EQ(english.headings.size(), c.englishHeadings) << at;
        EXPECT_EQ(world.settling.size(), c.worldSettling) << at;
        EXPECT_EQ(world.pointing.size(), c.worldPointing) << at;
        EXPECT_EQ(world.headings.size(), c.worldHeadings) << at;
    }
    // The loop asks for nine different categories; this size is what reveals a tenth one.
    EXPECT_EQ(WorldWords::signs().size(), 9);
}

TEST(CategorySigns, WorldWordsJoinTheEnglishListsPlainAndOnce)
{
    const Signs &invoice = merged(FileCategory::invoice);
    // English words come first: indexes 0 to 24 are the 25 English entries, and the world words
    // start at 25.
    EXPECT_EQ(invoice.settling.mid(0, 25), englishSigns()[0].settling);
    EXPECT_EQ(invoice.settling.mid(25, 3), (QStringList{u"rechnungsnummer"_s, u"rechnungsnr"_s, u"rechnungsdatum"_s}));
    EXPECT_EQ(invoice.settling.count(u"total a pagar"_s), 1); // Spanish and Portuguese both list it
    // Entries have a space where print has an apostrophe or hyphen: "d'électricité" becomes "d
    // électricité", and "USt-IdNr" becomes "ust idnr".
    EXPECT_TRUE(invoice.settling.contains(u"facture d électricité"_s));
    EXPECT_TRUE(invoice.pointing.contains(u"ust idnr"_s));
    EXPECT_TRUE(merged(FileCategory::resume).headings.contains(u"免許 資格"_s));
    EXPECT_EQ(merged(FileCategory::ticket).pointing.count(u"passagier"_s), 1); // German and Dutch

    // A phrase listed twice scores once: the English receipt list names two phrases twice.
    const Signs &receipt = merged(FileCategory::receipt);
    // The raw list keeps its repeats, which are part of the 34 counted above; they go in the
    // merge.
    EXPECT_EQ(englishSigns()[1].settling.count(u"payment received"_s), 2);
    EXPECT_EQ(receipt.settling.count(u"payment received"_s), 1);
    EXPECT_EQ(receipt.settling.count(u"payment successful"_s), 1);
    // A set drops repeats, so equal sizes mean that a list has none.
    for (const Signs &record : signs())
        for (const QStringList *list : {&record.settling, &record.pointing, &record.headings})
            EXPECT_EQ(QSet<QString>(list->cbegin(), list->cend()).size(), list->size())
                << record.category.rawValue().toStdString();

    // These follow from the counts above: 0 English and 0 world headings merge to an empty list,
    // and 1 and 0 leave just "passport".
    EXPECT_TRUE(merged(FileCategory::bankStatement).headings.isEmpty());
    EXPECT_TRUE(merged(FileCategory::taxDocument).headings.isEmpty());
    EXPECT_EQ(merged(FileCategory::idDocument).headings, QStringList{u"passport"_s});
    EXPECT_TRUE(merged(FileCategory::resume).pointing.isEmpty());
}

TEST(CategorySigns, SmallerTables)
{
    const struct
    {
        const char *name;
        qsizetype size, expected;
    } cases[] = {
        {"plainHeadings", plainHeadings().size(), 20},
        {"plainOpenings", plainOpenings().size(), 8},
        {"plainDocumentWords", plainDocumentWords().size(), 21},
        {"aboutWords", aboutWords().size(), 31},
        {"formatSubjects", formatSubjects().size(), 6},
        {"proseWords", proseWords().size(), 14},
        {"studyWords", studyWords().size(), 14},
        {"employmentOffer", employmentOffer().size(), 9},
        {"numberedWorkWords", numberedWorkWords().size(), 11},
        {"WorldWords::numberedWork", WorldWords::numberedWork().size(), 19},
        {"WorldWords::formWords", WorldWords::formWords().size(), 35},
        {"englishLetterClosings", englishLetterClosings().size(), 6},
        {"WorldWords::letterOpenings", WorldWords::letterOpenings().size(), 36},
        {"WorldWords::letterClosings", WorldWords::letterClosings().size(), 30},
        {"codeExtensions", codeExtensions().size(), 34},
        {"formPhrases", formPhrases().size(), 35},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.size, c.expected) << c.name;
    EXPECT_TRUE(formPhrases().contains(u"bulletin d inscription"_s));
    EXPECT_EQ(formPhrases().first(), u"formular"_s);
}

TEST(CategorySigns, NumberedWorkPatternWantsAWorkWordAndANumber)
{
    // The texts have a space at both ends. "prelecture 4" fails because the work word must start a
    // word, "lecture four" because the number must be in digits, and "unit" because no number
    // follows.
    const struct
    {
        QString text;
        bool found;
    } cases[] = {
        {u" lecture 4 "_s, true}, {u" notes kapitel 12 intro "_s, true},
        {u" bab 3 "_s, true},     {u" lecture four "_s, false},
        {u" unit "_s, false},     {u" prelecture 4 "_s, false},
    };
    ASSERT_TRUE(numberedWorkPattern().isValid());
    for (const auto &c : cases)
        EXPECT_EQ(numberedWorkPattern().contains(c.text), c.found) << c.text.toStdString();
}
