// Kind words in names: bills, receipts, statements, tickets and bookings, contracts and CVs say what they are.
#include "Naming/NamePatterns.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Has no label of its own; title and category identify a failing row instead.
struct Case
{
    QString title;
    FileCategory category;
    // May be an empty string, for rows where the title and category alone have to settle the
    // result.
    QString text;
    QString expected;
};

// Goes through NamePatterns::apply, the complete path; withKind and the tables have tests of their
// own further down.
void expectApplied(const QList<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(NamePatterns::apply(c.title, c.category, c.text), c.expected)
            << c.title.toStdString() << " as " << c.category.rawName(c.category);
}

} // namespace

// Each category has one word that is added behind the title, unless the title already says its
// kind in some form.
TEST(NamePatterns, PapersOfMoneySayTheirKind)
{
    // Shared by the invoice rows, so that among them only the title changes.
    const QString bill = u"Acme Power Ltd\nElectricity bill for April 2024\nAmount due ₹1,240"_s;
    // The receipt rows with empty text show that the added word comes from the category. Words
    // from the title are found after a hyphen, as in tax-invoice, and in other languages, as in
    // Rechnung or quittung. The Russian and Japanese titles stay whole, while Café Léon still gets
    // its receipt, so accented Latin letters must not count as another script.
    expectApplied({
        {u"Acme Power"_s, FileCategory::invoice, bill, u"Acme Power bill"_s},
        {u"Acme Power invoice"_s, FileCategory::invoice, bill, u"Acme Power invoice"_s},
        {u"Acme Power Rechnung"_s, FileCategory::invoice, bill, u"Acme Power Rechnung"_s},
        {u"Acme Power purchase"_s, FileCategory::invoice, bill, u"Acme Power purchase"_s},
        {u"Acme Power tax-invoice"_s, FileCategory::invoice, bill, u"Acme Power tax-invoice"_s},
        {u"Acme Store order"_s, FileCategory::receipt, u"Thank you for shopping"_s, u"Acme Store order"_s},
        {u"Acme Store"_s, FileCategory::receipt, u"Thank you for shopping"_s, u"Acme Store receipt"_s},
        {u"Acme Store"_s, FileCategory::receipt, QString(), u"Acme Store receipt"_s},
        {u"Tierheim Spende quittung"_s, FileCategory::receipt, QString(), u"Tierheim Spende quittung"_s},
        {u"Acme Bank savings"_s, FileCategory::bankStatement, u"Account summary"_s, u"Acme Bank savings statement"_s},
        {u"Acme Bank passbook"_s, FileCategory::bankStatement, QString(), u"Acme Bank passbook"_s},
        {u"Квитанция"_s, FileCategory::receipt, QString(), u"Квитанция"_s},
        {u"領収書"_s, FileCategory::receipt, QString(), u"領収書"_s},
        {u"Café Léon"_s, FileCategory::receipt, QString(), u"Café Léon receipt"_s},
    });
}

// Here the text chooses between two words: signs of a hotel or a room give booking, anything else
// gives ticket.
TEST(NamePatterns, TicketsAndBookings)
{
    // "Your room is ready" is enough for a booking without the word hotel. In the Lotus Inn stay
    // row the text says Hotel, but stay in the title already tells the kind, so nothing is added.
    expectApplied({
        {u"Lotus Inn"_s, FileCategory::ticket, u"Lotus Inn\nHotel reservation\nCheck-in 12 May, 2 guests"_s,
         u"Lotus Inn booking"_s},
        {u"Lotus Inn"_s, FileCategory::ticket, u"Lotus Inn\nYour room is ready"_s, u"Lotus Inn booking"_s},
        {u"Mumbai to Pune"_s, FileCategory::ticket, u"Coach B2 Seat 41\nDeparture 07:10"_s, u"Mumbai to Pune ticket"_s},
        {u"SkyJet e-ticket"_s, FileCategory::ticket, QString(), u"SkyJet e-ticket"_s},
        {u"Lotus Inn stay"_s, FileCategory::ticket, u"Hotel"_s, u"Lotus Inn stay"_s},
        {u"Museum event"_s, FileCategory::ticket, QString(), u"Museum event"_s},
    });
}

// The short forms MoU and NDA go in front of the title, while the general word agreement goes
// behind it.
TEST(NamePatterns, ContractsGetTheirShortForm)
{
    // The phrase is found in any letter case. A kind word in the title comes before the text: Flat
    // lease stays although its text is a memorandum of understanding.
    expectApplied({
        {u"Acme and Zenith"_s, FileCategory::contract,
         u"This Memorandum of Understanding is made between Acme and Zenith."_s, u"MoU Acme and Zenith"_s},
        {u"Acme and Zenith"_s, FileCategory::contract, u"MUTUAL NON-DISCLOSURE AGREEMENT"_s, u"NDA Acme and Zenith"_s},
        {u"Acme and Zenith"_s, FileCategory::contract, u"The parties agree as follows."_s,
         u"Acme and Zenith agreement"_s},
        {u"Flat lease"_s, FileCategory::contract, u"memorandum of understanding"_s, u"Flat lease"_s},
        {u"Offer letter"_s, FileCategory::contract, QString(), u"Offer letter"_s},
    });
}

// A person found in the text replaces the title; without one, the title is kept behind the word
// Resume.
TEST(NamePatterns, CurriculaVitaeAreNamedAfterTheirPerson)
{
    // Blank lines before the name are skipped, and MEERA JOSHI is written as Meera Joshi.
    // Curriculum Vitae 2024 is no person, and the name below it is not looked for, so that row
    // keeps Data analyst. CV and résumé with its accents both count as said.
    expectApplied({
        {u"Data analyst"_s, FileCategory::resume, u"MEERA JOSHI\nData analyst, Pune"_s, u"Resume Meera Joshi"_s},
        {u"Data analyst"_s, FileCategory::resume, u"\n\nMEERA JOSHI\nData analyst"_s, u"Resume Meera Joshi"_s},
        {u"Data analyst"_s, FileCategory::resume, u"Curriculum Vitae 2024\nMeera Joshi"_s, u"Resume Data analyst"_s},
        {u"Meera Joshi CV"_s, FileCategory::resume, u"MEERA JOSHI"_s, u"Meera Joshi CV"_s},
        {u"Meera Joshi résumé"_s, FileCategory::resume, u"MEERA JOSHI"_s, u"Meera Joshi résumé"_s},
    });
}

// The tax form mentions a hotel room, which would make a ticket a booking, so the row shows that
// the category is asked first.
TEST(NamePatterns, OtherKindsStay)
{
    expectApplied({
        {u"Form 16"_s, FileCategory::taxDocument, u"Hotel room"_s, u"Form 16"_s},
        {u"Beach at dusk"_s, FileCategory::photo, QString(), u"Beach at dusk"_s},
        {u"Linear algebra notes"_s, FileCategory::studyMaterial, QString(), u"Linear algebra notes"_s},
    });
}

// withKind is handed the title's words and the text by its caller, so the test can let them
// disagree with the title.
TEST(NamePatterns, WithKindReadsTheGivenWords)
{
    // Lower case, as the tables are, because a set lookup compares exactly.
    const QSet<QString> words{u"acme"_s, u"power"_s};
    EXPECT_EQ(NamePatterns::withKind(u"Acme Power"_s, words, FileCategory::invoice, u" "_s), u"Acme Power bill"_s);
    // The title does not say bill but the given words do, and nothing is added: the set decides,
    // not the title.
    EXPECT_EQ(NamePatterns::withKind(u"Acme Power"_s, {u"bill"_s}, FileCategory::invoice, u" "_s), u"Acme Power"_s);
    // The text is passed in lower case with a blank at both ends, and check in with a blank
    // between its words is enough for a booking.
    EXPECT_EQ(NamePatterns::withKind(u"Acme"_s, {u"acme"_s}, FileCategory::ticket, u" check in 2 pm "_s),
              u"Acme booking"_s);
    // Contracts get no word from withKind, although apply can add agreement to one.
    EXPECT_EQ(NamePatterns::withKind(u"Acme"_s, {u"acme"_s}, FileCategory::contract, u" "_s), u"Acme"_s);
}

TEST(NamePatterns, TablesHoldTheirWords)
{
    // The counts pin the tables, so a change to a word list has to be made here too.
    EXPECT_EQ(NamePatterns::kindsSaid(FileCategory::invoice).size(), 14);
    EXPECT_EQ(NamePatterns::kindsSaid(FileCategory::receipt).size(), 24);
    EXPECT_EQ(NamePatterns::kindsSaid(FileCategory::bankStatement).size(), 11);
    EXPECT_EQ(NamePatterns::kindsSaid(FileCategory::ticket).size(), 22);
    // Contracts are the exception: their words are in agreementWords, so this lookup has to answer
    // with an empty set.
    EXPECT_TRUE(NamePatterns::kindsSaid(FileCategory::contract).isEmpty());
    EXPECT_EQ(NamePatterns::agreementWords().size(), 19);
    // Two sample members, since this table is checked without a count.
    EXPECT_TRUE(NamePatterns::otherKindWords().contains(u"summary"_s));
    EXPECT_TRUE(NamePatterns::otherKindWords().contains(u"challan"_s));
}
