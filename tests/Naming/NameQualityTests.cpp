// Unclear current names: copy suffixes, identifiers, random pieces, default-name prefixes and the word tables.
#include "Naming/NameQuality.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

struct NameCase
{
    QString name;
    bool unclear;
};

} // namespace

TEST(NameQuality, TellsNamesThatSayNothingFromNamesThatSaySomething)
{
    const QList<NameCase> cases = {
        // Too short once trimmed.
        {u"ab"_s, true},
        {u" x1 "_s, true},
        {u"abc"_s, true},
        // Camera, phone and screenshot names.
        {u"IMG_1234"_s, true},
        {u"IMG_20230714_180322"_s, true},
        {u"DSC01234"_s, true},
        {u"SCN_0002"_s, true},
        {u"SCN_garden plans"_s, false},
        {u"PXL_20240501_101500123"_s, true},
        {u"Screenshot 2024-05-01 at 10.22.33"_s, true},
        {u"Screen Recording 2024-03-02 at 09.15.01"_s, true},
        {u"WhatsApp Image 2024-02-11 at 18.04.55"_s, true},
        {u"Untitled document"_s, true},
        {u"New Microsoft Word Document"_s, true},
        {u"Neues Textdokument (2)"_s, true},
        {u"Nouveau document texte"_s, true},
        {u"Frame 12"_s, true},
        // Copy and size suffixes go first.
        {u"document (2)"_s, true},
        {u"Report copy 2"_s, true},
        {u"logo@2x"_s, false},
        {u"Budget 2024 (3)"_s, false},
        // Identifiers, hashes and generated letters.
        {u"3f2a9c1e-77b0-4d2e-9a1b"_s, true},
        {u"d41d8cd98f00b204e9800998ecf8427e"_s, true},
        {u"xQ7vLp2Kz"_s, true},
        {u"Rhythm"_s, true},
        // Only unclear words, tool words or one-letter words.
        {u"Invoice March 2024"_s, true},
        {u"final_v2"_s, true},
        {u"compressed_ilovepdf"_s, true},
        {u"scan_merged_pages"_s, true},
        {u"Rechnung"_s, true},
        {u"facture_scannée"_s, false},
        // The names e-invoice tools give their files.
        {u"XRechnung_31238"_s, true},
        {u"factur-x_2024-117"_s, true},
        {u"Gutschrift 4711"_s, true},
        // A word that names something makes the name clear.
        {u"Invoice Acme March"_s, false},
        {u"Trip to Rome"_s, false},
        {u"ab invoice"_s, false},
        {u"Photography portfolio"_s, false},
        {u"Acme_invoice_compressed"_s, false},
        {u"Mietvertrag Berlin Mitte"_s, false},
        // A form's code typed into the name says what it is; a camera's letters and serial don't.
        {u"P60 2025-26"_s, false},
        {u"p11d_2024"_s, false},
        {u"SA302 2023-24"_s, false},
        {u"INV20416"_s, true},
        {u"D6840"_s, true},
    };
    for (const NameCase &test : cases)
        EXPECT_EQ(NameQuality::isUnclear(test.name), test.unclear) << test.name.toStdString();
}

TEST(NameQuality, PayslipLetterAndBoardingPassWordsSayNothing)
{
    const QList<NameCase> cases = {
        {u"payslip_02_2024"_s, true},
        {u"nomina (3)"_s, true},
        {u"nómina"_s, true},
        {u"bulletin_202403"_s, true},
        {u"Gehaltsabrechnung 2024"_s, true},
        {u"busta paga"_s, true},
        {u"slip gaji"_s, true},
        {u"Schreiben_766"_s, true},
        {u"brief (3)"_s, true},
        {u"courrier-20240828"_s, true},
        {u"letter"_s, true},
        {u"boardingpass (2)"_s, true},
        // A sender or subject beside the kind word makes the name clear.
        {u"Acme payslip March"_s, false},
        {u"Letter to Anna"_s, false},
        {u"Project brief"_s, false},
    };
    for (const NameCase &test : cases)
        EXPECT_EQ(NameQuality::isUnclear(test.name), test.unclear) << test.name.toStdString();
}

TEST(NameQuality, TellsGeneratedPiecesFromWrittenOnes)
{
    const QList<NameCase> cases = {
        {u"IMG20230714180322"_s, true}, // letters then a long serial number
        {u"abcde12345678"_s, true},
        {u"abcdef12345678"_s, false}, // six letters: no camera serial, and vowels enough
        {u"xQ7vLp2Kz"_s, true},       // six switches of case
        {u"McDonalds"_s, false},      // two switches only
        {u"Rhythm"_s, true},          // one vowel-like letter in six
        {u"strengths"_s, true},
        {u"Holiday"_s, false},
        {u"bcdfg"_s, false}, // fewer than six letters never look random
        {u"2024"_s, false},
    };
    for (const NameCase &test : cases)
        EXPECT_EQ(NameQuality::looksRandom(test.name), test.unclear) << test.name.toStdString();
}

TEST(NameQuality, KeepsItsTablesWhole)
{
    // The generic list holds 180 entries with "doc" and "ticket" twice; the prefix list 81 with one twice.
    EXPECT_EQ(NameQuality::genericWords().size(), 178);
    EXPECT_EQ(NameQuality::defaultNameWords().size(), 32);
    EXPECT_EQ(NameQuality::unclearWords().size(), 210);
    EXPECT_EQ(NameQuality::toolWords().size(), 56);
    EXPECT_EQ(NameQuality::defaultNamePrefixes().size(), 81);
    EXPECT_EQ(NameQuality::defaultNamePrefixes().count(u"whatsapp audio"_s), 2);
    EXPECT_FALSE(NameQuality::unclearWords().contains(u"payslip"_s)); // the paper kinds stand apart
    for (const QString &word : {u"reçu"_s, u"sözleşme"_s, u"digitalizacao"_s, u"gopr"_s})
        EXPECT_TRUE(NameQuality::genericWords().contains(word)) << word.toStdString();
    for (const auto *table : {&NameQuality::genericWords(), &NameQuality::defaultNameWords(), &NameQuality::toolWords(),
                              &NameQuality::paperKindWords()})
        for (const QString &word : *table)
            EXPECT_EQ(word, word.toLower()) << word.toStdString();
}
