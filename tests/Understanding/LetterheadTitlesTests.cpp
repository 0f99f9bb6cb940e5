// Titles made of sender and kind, with the sender added, the recipient taken out and names spelled as printed.
#include "Understanding/LetterheadTitles.h"
#include "Understanding/SampleFiles.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::contentOf;
using pellam::test::shown;

namespace {

// Checks the Letterhead functions that build titles and correct the names in them, by walking
// tables of input and expected output. Sender tests pass through sentBy, which sets the sender
// field over one fixed sentence, so the rows differ only in sender, category and title. Recipient
// tests give plain text instead, and the name has to be found there. Strings are compared as
// UTF-8, and each loop streams the input so that a failure names its row. The tests share no state
// and can run in any order.
FileContent sentBy(const QString &sender)
{
    FileContent content = contentOf(u"Thank you for shopping with us"_s);
    content.sender = sender;
    return content;
}

} // namespace

TEST(LetterheadTitles, TitleFromSenderAndKind)
{
    // The kind is cut down to its noun: "tax invoice" gives "invoice", and "statement of account
    // for march" gives "statement". A kind without a known noun, such as "gst", falls back to
    // "document". Words the sender already holds are not repeated, so "Acme Bank" with "bank
    // statement" has one "Bank", and "Acme Statement" with "statement" gains nothing. "electricity
    // bill" keeps its first word, and "tax invoice cum bill" keeps both nouns.
    const struct
    {
        QString sender, kind, title;
    } cases[] = {
        {u"Acme Bank"_s, u"tax invoice"_s, u"Acme Bank invoice"_s},
        {u"Acme Bank"_s, u"statement of account"_s, u"Acme Bank statement"_s},
        {u"Acme Bank"_s, u"statement of account for march"_s, u"Acme Bank statement"_s},
        {u"Acme Bank"_s, u"gst"_s, u"Acme Bank document"_s},
        {u"Acme Bank"_s, u"bank statement"_s, u"Acme Bank statement"_s},
        {u"KALPANA TRADERS"_s, u"tax invoice cum bill"_s, u"KALPANA TRADERS invoice bill"_s},
        {u"BESCOM"_s, u"electricity bill"_s, u"BESCOM electricity bill"_s},
        {u"Star Health Insurance"_s, u"insurance policy"_s, u"Star Health Insurance policy"_s},
        {u"Acme Statement"_s, u"statement"_s, u"Acme Statement"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::title(c.sender, c.kind).toStdString(), c.title.toStdString()) << c.kind.toStdString();
}

TEST(LetterheadTitles, SenderAddedToTitlesThatLackIt)
{
    // The category matters as well as the wording: the same order title gains "Orbita" as a
    // receipt and stays untouched as a contract. When the sender goes in front, the title's first
    // letter is lowered and the rest keeps its case, so "Monthly Statement" becomes "monthly
    // Statement". "The bill for June" shrinks to its noun before the sender is added. One sender
    // word can count as naming it, as "Zentel" does for "Nova Zentel Ltd", but "Stores" does not
    // for "ACME STORES".
    const struct
    {
        QString sender;
        FileCategory category;
        QString title, expected;
    } cases[] = {
        {u"Orbita"_s, FileCategory::receipt, u"Invoice for order 123"_s, u"Orbita invoice for order 123"_s},
        {u"Orbita"_s, FileCategory::contract, u"Invoice for order 123"_s, u"Invoice for order 123"_s},
        {u"ZENTEL"_s, FileCategory::invoice, u"The bill for June"_s, u"ZENTEL bill"_s},
        {u"ZENTEL"_s, FileCategory::invoice, u"The Zentel bill"_s, u"The Zentel bill"_s},
        {u"ZENTEL"_s, FileCategory::invoice, u"The end of June"_s, u"ZENTEL the end of June"_s}, // no kind noun
        {u"Nova Zentel Ltd"_s, FileCategory::invoice, u"Zentel bill"_s, u"Zentel bill"_s},
        {u"ACME STORES"_s, FileCategory::receipt, u"Stores receipt"_s, u"ACME STORES receipt"_s},
        {u"ACME BANK"_s, FileCategory::bankStatement, u"Monthly Statement"_s, u"ACME BANK monthly Statement"_s},
        {u"Acme Bank"_s, FileCategory::bankStatement, u"Payment summary"_s, u"Payment summary"_s},
        {u"BrightPath"_s, FileCategory::ticket, u"Bus ticket"_s, u"BrightPath bus ticket"_s},
        {u"BrightPath"_s, FileCategory::ticket, u"Return journey ticket"_s, u"BrightPath return journey ticket"_s},
        {u"Acme Travels"_s, FileCategory::ticket, u"Return journey ticket"_s, u"Return journey ticket"_s},
        // Sender words that begin one another make the sender no guide to sentence case.
        {u"ZEN ZENITH"_s, FileCategory::invoice, u"Power bill"_s, u"Power bill"_s},
        {u"ZEN ZENITH"_s, FileCategory::invoice, u"The bill for June"_s, u"ZEN ZENITH the bill for June"_s},
        {u"MÜLLER GMBH"_s, FileCategory::invoice, u"Rechnung März"_s, u"Rechnung März"_s},
    };
    // Several rows share a sender, so the message needs the title too to tell them apart.
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::withSender(c.title, sentBy(c.sender), c.category).toStdString(), c.expected.toStdString())
            << c.sender.toStdString() << " / " << c.title.toStdString();

    // With no sender and no text there is nothing to add, and the title must come back unchanged.
    EXPECT_EQ(Letterhead::withSender(u"Invoice"_s, contentOf(QString()), FileCategory::invoice), u"Invoice"_s);
    // No sender is set by hand here; the name stands only in the first line of the text and must
    // still reach the title.
    EXPECT_EQ(Letterhead::withSender(u"Invoice"_s, contentOf(u"KALPANA TRADERS\nTax Invoice"_s), FileCategory::invoice),
              u"KALPANA TRADERS invoice"_s);
}

TEST(LetterheadTitles, RecipientAfterItsLabel)
{
    // The name may follow its label on the same line or on the next one. "Customer: Meera Nair, 12
    // MG Road" is passed over for the later "Invoice to Anil Rao". A label must be a whole word
    // used as a label, so "Customer Care" and "Customers" give no name. Two letters such as "AB"
    // are too short for one, and a label with nothing after it gives none. The stop in "Priya
    // Shah." is kept.
    const struct
    {
        QString text;
        std::optional<QString> recipient;
    } cases[] = {
        {u"TAX INVOICE\nKalpana Traders\nBill To:\nRavi Kumar\n12 MG Road"_s, u"Ravi Kumar"_s},
        {u"Invoice\nBilled to: Globex Pvt Ltd\nDue 5 June"_s, u"Globex Pvt Ltd"_s},
        {u"Customer: Meera Nair, 12 MG Road\nInvoice to Anil Rao"_s, u"Anil Rao"_s},
        {u"Customer Care 1800 200 300\nPhone bill"_s, std::nullopt},
        {u"Customers love us\nSold To  Priya Shah."_s, u"Priya Shah."_s},
        {u"Client\nAB"_s, std::nullopt},
        {u"Issued to:"_s, std::nullopt},
        {u"Bill to: The Board of Directors of Globex India Pvt"_s, std::nullopt}, // more than six words
    };
    // Both sides go through shown, so a missing recipient compares and prints as text like a found
    // one.
    for (const auto &c : cases)
        EXPECT_EQ(shown(Letterhead::billedTo(contentOf(c.text))), shown(c.recipient)) << c.text.toStdString();
}

TEST(LetterheadTitles, RecipientTakenOutOfTitles)
{
    // The joiner before the name goes with it, be it "to", "x" or a dash. The first words of the
    // recipient are enough: "Globex" and "Globex Pvt" both match "Globex Pvt Ltd", while
    // "Globexia" does not, since whole words are compared. "Ab for Ravi Kumar" stays whole, as
    // only "Ab" would be left. The last row has no labelled recipient in its text, so its title
    // keeps the name.
    const struct
    {
        QString text, title, expected;
    } cases[] = {
        {u"Bill To:\nRavi Kumar"_s, u"Invoice to Ravi Kumar"_s, u"Invoice"_s},
        {u"Bill To:\nRavi Kumar"_s, u"Invoice to ravi kumar."_s, u"Invoice"_s},
        {u"Client: Globex Pvt Ltd"_s, u"Acme x Globex proposal"_s, u"Acme proposal"_s},
        {u"Client: Globex Pvt Ltd"_s, u"Acme – Globex Pvt proposal"_s, u"Acme proposal"_s},
        {u"Client: Globex Pvt Ltd"_s, u"Acme and Globexia proposal"_s, u"Acme and Globexia proposal"_s},
        {u"Bill To:\nRavi Kumar"_s, u"Ab for Ravi Kumar"_s, u"Ab for Ravi Kumar"_s},
        {u"Bill To:\nRavi Kumar"_s, u"Ravi Kumar invoice"_s, u"Ravi Kumar invoice"_s}, // no joiner before it
        {u"Invoice"_s, u"Invoice to Ravi Kumar"_s, u"Invoice to Ravi Kumar"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::withoutRecipient(c.title, contentOf(c.text)).toStdString(), c.expected.toStdString())
            << c.title.toStdString();
}

TEST(LetterheadTitles, NamesSpelledAsPrinted)
{
    // A word is replaced by a near form from the text but keeps the case style of the name:
    // "KALPANA TRADRS" stays in capitals although the text prints "Traders". Each word is handled
    // alone, so "Internationl" gains a letter and "Finanse" swaps one. Words with a digit or a
    // hyphen are left as they are. "Tradrs" is one letter away from both "Traders" and "Tradors",
    // so it stays.
    const struct
    {
        QString name, text, expected;
    } cases[] = {
        {u"Kalpana Tradrs"_s, u"TAX INVOICE\nKALPANA TRADERS\nBangalore"_s, u"Kalpana Traders"_s},
        {u"KALPANA TRADRS"_s, u"Kalpana Traders"_s, u"KALPANA TRADERS"_s},
        {u"kalpana tradrs"_s, u"Kalpana Traders"_s, u"kalpana traders"_s},
        {u"Kalpana  Tradrs."_s, u"Kalpana Traders"_s, u"Kalpana  Traders."_s}, // spacing and stops stay
        {u"Müler Bäckerei"_s, u"Müller Bäckerei GmbH"_s, u"Müller Bäckerei"_s},
        {u"Internationl Finanse"_s, u"International Finance Corporation"_s, u"International Finance"_s},
        {u"Tato Motrs"_s, u"Tata Motors"_s, u"Tato Motors"_s}, // four letters are never respelled
        {u"Trad2rs Co-operativ"_s, u"Traders Co-operative"_s, u"Trad2rs Co-operativ"_s},
        {u"Tradrs"_s, u"Traders and Tradors"_s, u"Tradrs"_s}, // two near forms: no choice
        {u"Traders"_s, u"Trader"_s, u"Traders"_s},            // one begins the other
        {u"Globex"_s, u"Initech"_s, u"Globex"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::spelledAsPrinted(c.name, c.text).toStdString(), c.expected.toStdString())
            << c.name.toStdString();
}

TEST(LetterheadTitles, EditDistance)
{
    // "kitten" to "sitting" takes two swaps and one added letter, which is 3. Against an empty
    // string the distance is the length of the other, whichever side is empty. The Hindi row
    // counts characters as a reader sees them: one changed and one added make 2, where counting
    // code points would make 3.
    const struct
    {
        QString a, b;
        int distance;
    } cases[] = {
        {u"kitten"_s, u"sitting"_s, 3},
        {QString(), u"abc"_s, 3},
        {u"abc"_s, QString(), 3},
        {u"tradrs"_s, u"traders"_s, 1},
        {u"caf\u00e9"_s, u"cafe\u0301"_s, 0}, // canonically equal
        {u"नमस्ते"_s, u"नमस्कार"_s, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letterhead::distance(c.a, c.b), c.distance) << c.a.toStdString() << " / " << c.b.toStdString();
}
