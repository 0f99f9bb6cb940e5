// The choice between the model's title and the rules' title: what the paper calls itself, its kind heading, its
// sender, its subject line and a name printed in it.
#include "Naming/NamePicker.h"

#include "Support/ScopedVariable.h"

#include <gtest/gtest.h>

using namespace pellam;
using test::ScopedVariable;
using namespace Qt::Literals::StringLiterals;

namespace {

// Without a sender the content stands for a paper whose sender was not found, which rules out the
// tests that lean on one.
FileContent paper(const QString &text, std::optional<QString> sender = std::nullopt)
{
    FileContent content;
    content.text = text;
    // The parameter is this function's own copy, so it can be moved from without touching the
    // caller's value.
    content.sender = std::move(sender);
    return content;
}

// The greeting in the last line is printed text, so a model title that copies it cannot be turned
// down for using unprinted words.
const QString martReceipt = u"ACME MART PVT LTD\nReceipt\n12 Park Street, Pune\nMilk 2.00\nBread 1.50\n"
                            u"Total 3.50\nThank you for shopping\n"_s;
// Differs from the mart receipt above by printing Grocery and by lacking the greeting, which turns
// the choice for the title "Grocery receipt".
const QString groceryReceipt = u"ACME MART PVT LTD\nReceipt\nGrocery items\nMilk 2.00\nBread 1.50\nTotal 3.50\n"_s;
const QString ticket = u"SkyJet Airways\nPassenger: Ann Lee\nFlight SJ 402 Mumbai to Goa\n"
                       u"Departure 06:40\n"_s;
// The subject line has four longer words: request, refund, security and deposit. The subject rows
// count how many of them a title keeps.
const QString refundLetter = u"To\nThe Landlord\nSubject: Request for refund of security deposit\n"
                             u"Dear Sir,\nI vacated the flat on 1 May and ask for my deposit back.\n"_s;
const QString meetingNotes = u"Meeting notes: budget review\nAttendees: Ann, Raj, Mei\nWe agreed to cut travel.\n"_s;
const QString quotation = u"Acme Interiors\nQuotation\nTo: Ann Lee\nModular kitchen fitting 2,40,000\n"_s;
const QString taxInvoice = u"Acme Power Ltd\nTax Invoice\nConsumer no 88213\nUnits used 320\nAmount due 2,310.00\n"_s;
// The sender The Store consists of common words only, while the telling name, Acme Mart, is on the
// second line.
const QString storeReceipt = u"The Store\nAcme Mart\nMilk 2.00\nBread 1.50\nTotal 3.50\n"_s;

} // namespace

// The result is one of the two titles given, unchanged; best chooses and does not mix them.
TEST(NamePicker, BestKeepsTheRulesTitleOnlyWhenATestHolds)
{
    // The value 1 changes the choice, so the variable is cleared here and a setting in the
    // surrounding shell cannot alter the rows.
    const ScopedVariable picker("QUILLORY_PICKER", std::nullopt);
    // Each row is named after the test it is meant to trigger or to pass by, and neighbouring rows
    // often differ in the model's title alone.
    const struct
    {
        const char *why;
        QString text;
        std::optional<QString> sender;
        FileCategory category;
        QString model;
        // Missing and empty are separate inputs with the same outcome: the model's title stands,
        // however poor it is.
        std::optional<QString> rules;
        QString expected;
    } cases[] = {
        {"no rules title", martReceipt, u"ACME MART PVT LTD"_s, FileCategory::receipt, u"Thank you for shopping"_s,
         std::nullopt, u"Thank you for shopping"_s},
        {"empty rules title", martReceipt, u"ACME MART PVT LTD"_s, FileCategory::receipt, u"Thank you for shopping"_s,
         u""_s, u"Thank you for shopping"_s},
        {"self description lost", meetingNotes, std::nullopt, FileCategory::document, u"Budget review discussion"_s,
         u"Meeting notes budget review"_s, u"Meeting notes budget review"_s},
        {"self description kept", meetingNotes, std::nullopt, FileCategory::document, u"Budget meeting notes"_s,
         u"Meeting notes budget review"_s, u"Budget meeting notes"_s},
        {"quotation heading", quotation, std::nullopt, FileCategory::document, u"Acme Interiors proposal"_s,
         u"Acme Interiors quotation"_s, u"Acme Interiors quotation"_s},
        {"kind heading lost", taxInvoice, std::nullopt, FileCategory::invoice, u"Electricity charges May"_s,
         u"Acme Power tax invoice"_s, u"Acme Power tax invoice"_s},
        {"greeting copied", martReceipt, u"ACME MART PVT LTD"_s, FileCategory::receipt, u"Thank you for shopping"_s,
         u"Acme Mart receipt"_s, u"Acme Mart receipt"_s},
        {"model word not printed", martReceipt, u"ACME MART PVT LTD"_s, FileCategory::receipt, u"Grocery receipt"_s,
         u"Acme Mart receipt"_s, u"Acme Mart receipt"_s},
        {"model word printed", groceryReceipt, u"ACME MART PVT LTD"_s, FileCategory::receipt, u"Grocery receipt"_s,
         u"Acme Mart receipt"_s, u"Grocery receipt"_s},
        {"ticket of kind words", ticket, u"SkyJet Airways"_s, FileCategory::ticket,
         u"Your e-ticket booking confirmation"_s, u"SkyJet ticket"_s, u"SkyJet ticket"_s},
        {"ticket with a place", ticket, u"SkyJet Airways"_s, FileCategory::ticket, u"Flight to Goa"_s,
         u"SkyJet ticket"_s, u"Flight to Goa"_s},
        {"subject kept by rules", refundLetter, std::nullopt, FileCategory::document, u"Letter to landlord"_s,
         u"Refund of security deposit"_s, u"Refund of security deposit"_s},
        {"subject half kept by model", refundLetter, std::nullopt, FileCategory::document, u"Deposit refund"_s,
         u"Refund of security deposit"_s, u"Deposit refund"_s},
        {"name printed, model said a kind", storeReceipt, u"The Store"_s, FileCategory::receipt, u"Receipt"_s,
         u"Acme Mart"_s, u"Acme Mart"_s},
        {"model has a word of its own", storeReceipt, u"The Store"_s, FileCategory::receipt, u"Grocery bill"_s,
         u"Acme Mart"_s, u"Grocery bill"_s},
    };
    // "Deposit refund" keeps two of the subject's four longer words and stands, while "Letter to
    // landlord" keeps none and loses. "Grocery bill" stands although Grocery is not printed,
    // because The Store gives no sender to hold on to; with ACME MART as sender, an unprinted
    // Grocery loses.
    for (const auto &each : cases)
        EXPECT_EQ(NamePicker::best(each.model, each.rules, paper(each.text, each.sender), each.category), each.expected)
            << each.why;
}

// best shows only the final choice, so the single tests are called here to see which one answers.
TEST(NamePicker, EachTestAnswersAlone)
{
    const FileContent mart = paper(martReceipt, u"ACME MART PVT LTD"_s);
    const FileContent store = paper(storeReceipt, u"The Store"_s);
    // Built without a sender, so only the heading is at stake.
    const FileContent power = paper(taxInvoice);
    // The model used an own word of invoices: the heading test stands aside.
    EXPECT_FALSE(
        NamePicker::keepsHeading(u"Electricity bill"_s, u"Acme Power tax invoice"_s, power, FileCategory::invoice));
    // The counterpart of the check above: charges is no word for an invoice, so the lost Tax
    // Invoice heading now counts.
    EXPECT_TRUE(NamePicker::keepsHeading(u"Electricity charges May"_s, u"Acme Power tax invoice"_s, power,
                                         FileCategory::invoice));
    // Only common paper words in the sender: no sender test, whatever the titles.
    EXPECT_FALSE(NamePicker::keepsSender(u"Receipt"_s, u"The Store receipt"_s, store, FileCategory::receipt));
    // Receipt says nothing but the kind, while the rules' title names Acme Mart as printed on the
    // paper, so the rules' title is worth keeping.
    EXPECT_TRUE(NamePicker::keepsSomeone(u"Receipt"_s, u"Acme Mart"_s, store, FileCategory::receipt));
    // The sender and someone tests are for papers named by their sender only; someone never for tickets.
    EXPECT_FALSE(NamePicker::keepsSender(u"Thank you"_s, u"Acme Mart receipt"_s, mart, FileCategory::document));
    EXPECT_FALSE(NamePicker::keepsSomeone(u"Ticket"_s, u"SkyJet ticket"_s, paper(ticket, u"SkyJet Airways"_s),
                                          FileCategory::ticket));
    // A subject line with fewer than two long words decides nothing.
    EXPECT_FALSE(NamePicker::keepsSubject(u"Letter"_s, u"Rent due"_s, paper(u"Re: rent\nPlease pay.\n"_s)));
}

// Only the exact value 1 narrows the choice; 0, yes and an unset variable all leave the full set
// of tests on.
TEST(NamePicker, PickerVariableOneAsksOnlyWhatThePaperCallsItself)
{
    // The sender is given, so with the full set of tests the copied greeting loses to the Acme
    // Mart title.
    const FileContent mart = paper(martReceipt, u"ACME MART PVT LTD"_s);
    const struct
    {
        // An empty optional stands for an unset variable, which is not the same input as the value
        // 0.
        std::optional<QByteArray> value;
        QString expected;
    } cases[] = {
        {QByteArray("1"), u"Thank you for shopping"_s},
        {QByteArray("0"), u"Acme Mart receipt"_s},
        {QByteArray("yes"), u"Acme Mart receipt"_s},
        {std::nullopt, u"Acme Mart receipt"_s},
    };
    for (const auto &each : cases) {
        // Needs a name: a temporary would be gone at the end of this line, before best reads the
        // variable. It lives for one round, so the next value starts afresh.
        const ScopedVariable picker("QUILLORY_PICKER", each.value);
        EXPECT_EQ(NamePicker::best(u"Thank you for shopping"_s, u"Acme Mart receipt"_s, mart, FileCategory::receipt),
                  each.expected)
            << each.value.value_or("unset").constData();
    }
    // Set again because the loop's variable ended with its last round. The paper calls itself
    // meeting notes and the model's title lost that, so the rules' title wins even under the value
    // 1.
    const ScopedVariable picker("QUILLORY_PICKER", QByteArray("1"));
    EXPECT_EQ(NamePicker::best(u"Budget review discussion"_s, u"Meeting notes budget review"_s, paper(meetingNotes),
                               FileCategory::document),
              u"Meeting notes budget review"_s);
}

TEST(NamePicker, WordTablesAreExact)
{
    // Guards against words slipping in or out unnoticed, as these tables decide which title words
    // count for nothing.
    EXPECT_EQ(NamePicker::vague().size(), 13);
    EXPECT_TRUE(NamePicker::vague().contains(u"untitled"_s));
    EXPECT_EQ(NamePicker::kindsOwnWords().size(), 5);
    // Lists compare in order, so ticket has to stay first. The outer brackets keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(NamePicker::kindsOwnWords().value(FileCategory::ticket),
              (QStringList{u"ticket"_s, u"pass"_s, u"booking"_s}));
}
