// Fixed-layout papers: tax forms, GST papers, identity cards, certificates, app receipts, tickets and bills, told by
// their first lines and titled from their own fields.
#include "Understanding/KnownDocuments.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::KnownDocuments;

namespace {

const LocalCalendar indian(u"Asia/Kolkata"_s, u"en_IN"_s);
// Fixed, so that no expected title or date depends on the clock of the machine.
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

// Dates read from a paper are expected as noon in Kolkata, so 5 April 2024 stands for 06:30 UTC of
// that day.
QDateTime noon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone("Asia/Kolkata"));
}

// Builds an expected result with neither amount nor date. Tests whose papers carry them set those
// fields afterwards.
Known titled(FileCategory category, const QString &title, bool undated = false)
{
    return Known{category, title, undated, std::nullopt, std::nullopt};
}

struct Case
{
    QString text;
    // nullopt means that no layout fits the paper, so the caller gets no title at all.
    std::optional<Known> known;
    // The file name is read together with the text, so the default has to hold no word that a
    // layout looks for. A name such as "boarding pass.pdf" would change the result.
    QString name = u"scan.pdf"_s;
};

// A failure is reported at the line inside this helper, not at the case, so the first 120
// characters of the text are printed to tell which case it was.
void expectRecognized(const std::initializer_list<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(recognize(c.text, c.name, now, indian), c.known) << c.text.left(120).toStdString();
}

} // namespace

namespace pellam::KnownDocuments {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Known
// and outside the unnamed one above. Without it a failed comparison would show no readable fields.
// A missing amount or date prints as "-".
void PrintTo(const Known &known, std::ostream *out)
{
    *out << known.category.rawValue().toStdString() << " '" << known.title.toStdString() << "' undated "
         << known.undated << " amount " << known.amount.value_or(u"-"_s).toStdString() << " date "
         << (known.date ? known.date->toString(Qt::ISODate).toStdString() : "-");
}
} // namespace pellam::KnownDocuments

TEST(KnownDocuments, TaxFormsAndChallans)
{
    const FileCategory tax = FileCategory::taxDocument;
    // A title is the form, then the company without its legal form, then the year. "2024 - 25" is
    // closed up to "2024-25", while "2024-2025" keeps its long form. The Form 16A paper prints
    // both years and is titled by the financial one, FY 2023-24.
    expectRecognized({
        {u"FORM NO. 16\n[See rule 31(1)(a)]\nPART A\n"
         "Name and address of the Employer: ACME SOFTWARE PRIVATE LIMITED, Pune\nAssessment Year 2024 - 25\n"_s,
         titled(tax, u"Form 16 ACME SOFTWARE AY 2024-25"_s)},
        // The name below an untranslated label is not read.
        {u"FORM NO. 16\nName and address of the Employer\nACME SOFTWARE PRIVATE LIMITED\nAssessment Year 2024-25"_s,
         titled(tax, u"Form 16 AY 2024-25"_s)},
        // Devanagari words of a bilingual heading are passed over; Form 16A is never Form 16.
        {u"आयकर विभाग Form 16A\nName and address of the Deductor: State Bank of India, Mumbai\n"
         "Financial Year 2023-24\nAssessment Year 2024-25"_s,
         titled(tax, u"Form 16A TDS certificate State Bank of India FY 2023-24"_s)},
        {u"Form 26AS\nAnnual Tax Statement\nAssessment Year: 2024-2025"_s, titled(tax, u"Form 26AS AY 2024-2025"_s)},
        {u"INDIAN INCOME TAX RETURN ACKNOWLEDGEMENT\nAssessment Year 2023-24"_s,
         titled(tax, u"ITR acknowledgement AY 2023-24"_s)},
        {u"CHALLAN NO./ITNS 280\nTax Applicable (0021) Advance Tax (100)\nAssessment Year 2025-26"_s,
         titled(tax, u"Challan 280 advance tax AY 2025-26"_s)},
        {u"Helping Hands Trust\nThis is to certify that we received Rs 5,000 from Anil\nApproved under section 80G"_s,
         titled(tax, u"80G donation certificate"_s)},
        // A receipt heading keeps an 80G donation receipt out.
        {u"Donation receipt\nEligible under 80G\nThis is to certify"_s, std::nullopt},
    });
}

TEST(KnownDocuments, GstPapers)
{
    const FileCategory tax = FileCategory::taxDocument;
    // "GSTR - 3B" is closed up to "GSTR-3B" and takes the month when one is labelled; the year
    // beside it stays out of the title. A registration certificate is told by its form number or
    // by its heading together with the tax's name. A notice carries its form number if it prints
    // one, and is plain "GST notice" otherwise.
    expectRecognized({
        {u"Form GSTR - 3B\nSee rule 61(5)\nYear 2023-24\nMonth: March\nGSTIN 27AAACA1234A1Z5"_s,
         titled(tax, u"GSTR-3B March"_s)},
        {u"GSTR-1\nDetails of outward supplies"_s, titled(tax, u"GSTR-1"_s)},
        {u"Form GST REG-06\nRegistration Certificate\nGSTIN 27AAACA1234A1Z5"_s,
         titled(tax, u"GST registration certificate"_s)},
        {u"Government of India\nRegistration Certificate\nGoods and Services Tax"_s,
         titled(tax, u"GST registration certificate"_s)},
        {u"Office of the Commissioner\nNotice for hearing\nForm GST ASMT-10\nGSTIN 29ABCDE1234F1Z5"_s,
         titled(tax, u"GST notice GST ASMT-10"_s)},
        {u"Show cause notice under section 73 of the CGST Act"_s, titled(tax, u"GST notice"_s)},
    });
}

// The third argument of titled() marks a paper as undated, so dates printed on a card, such as a
// date of birth, are not taken as the date of the paper. The voter information slip is the one
// case here that is not undated.
TEST(KnownDocuments, IdentityPapersAreUndated)
{
    const FileCategory id = FileCategory::idDocument;
    // A PAN is five letters, four digits and a letter. "ABCDE12O4F" still passes with a letter O
    // among the four, as three real digits remain; "ABCDEOOO4F" has only one. The first card gets
    // no name because the name stands on the line below an untranslated label. Aadhaar titles
    // leave out the name even where it is printed, and a passport title puts the given name before
    // the surname.
    expectRecognized({
        {u"INCOME TAX DEPARTMENT GOVT. OF INDIA\nPermanent Account Number Card\nABCDE1234F\nName\nRAHUL SHARMA"_s,
         titled(id, u"PAN card"_s, true)},
        {u"e-Permanent Account Number Card\nName: RAHUL KUMAR SHARMA\nABCDE12O4F"_s,
         titled(id, u"PAN card Rahul Kumar Sharma"_s, true)},
        // Too few real digits among the four: not a PAN, and nothing else fits.
        {u"Permanent Account Number Card\nName: RAHUL SHARMA\nABCDEOOO4F"_s, std::nullopt},
        {u"Income Tax PAN Services Unit\nIf this card is lost, kindly inform"_s,
         titled(id, u"PAN card (back)"_s, true)},
        {u"Unique Identification Authority of India\nEnrolment No: 1234/56789/01234\nTo Rahul Sharma"_s,
         titled(id, u"Aadhaar letter"_s, true)},
        {u"Government of India\nRahul Sharma\nDOB: 01/01/1990\n1234 5678 9012\nAadhaar - Aam Aadmi ka Adhikar"_s,
         titled(id, u"Aadhaar card"_s, true)},
        {u"ELECTION COMMISSION OF INDIA\nEPIC No ABC1234567\nElector's Name: PRIYA DEVI"_s,
         titled(id, u"Voter ID card Priya Devi"_s, true)},
        {u"Election Commission of India\nVoter Information Slip\nName: PRIYA DEVI\nElector serial no 412"_s,
         titled(id, u"Voter information slip Priya Devi"_s, false)},
        {u"Union of India\nDriving Licence\nDL No MH12 20110012345\nName: ANIL KUMAR\nCOV LMV"_s,
         titled(id, u"Driving licence Anil Kumar"_s, true)},
        {u"REPUBLIC OF INDIA\nPASSPORT\nP IND K1234567\nSurname: SHARMA\nGiven Name(s): RAHUL"_s,
         titled(id, u"Passport Rahul Sharma"_s, true)},
    });
}

TEST(KnownDocuments, CertificatesCarryADate)
{
    // Certificates share the plain document category and differ in title and date. The copy from
    // titled() stays not undated, as these papers do carry a date.
    const auto certificate = [](const QString &title, const QDateTime &date) {
        Known known = titled(FileCategory::document, title);
        known.date = date;
        return known;
    };
    // The name comes from a label or from the words after "certify that", without the "Mr.". "The
    // bearer" is no name, so the last title ends at the kind of certificate. That paper prints no
    // date either, so it is expected through titled() directly.
    expectRecognized({
        // "leaving certificate" leads from the line's second word and comes first.
        {u"SCHOOL LEAVING CERTIFICATE\nName of the pupil: ANITA RAO\nDate of leaving: 31/03/2024"_s,
         certificate(u"Leaving certificate Anita Rao"_s, noon(2024, 3, 31))},
        // The longer title only when a word stands before "school".
        {u"St. Mary's High School\nZP School Leaving Certificate\nName: ANITA RAO\nDated 2024-04-02"_s,
         certificate(u"School leaving certificate Anita Rao"_s, noon(2024, 4, 2))},
        // No labelled date: the latest date of the paper.
        {u"Experience Certificate\nThis is to certify that Mr. Rohan Mehta worked with us\n"
         "from 01/07/2020 to 30/04/2024."_s,
         certificate(u"Experience certificate Rohan Mehta"_s, noon(2024, 4, 30))},
        {u"Bonafide Certificate\nThis is to certify that the bearer studies here"_s,
         titled(FileCategory::document, u"Bonafide certificate"_s)},
    });
}

TEST(KnownDocuments, AppReceiptsAndUnpaidAppBills)
{
    Known uber = titled(FileCategory::receipt, u"Uber trip receipt"_s);
    // The total and the paid line agree here, so this case does not show which of the two was
    // read.
    uber.amount = u"₹245.00"_s;
    uber.date = noon(2024, 5, 12);
    // The date stays unset: the order prints none, and none is made up from the current time.
    Known swiggy = titled(FileCategory::receipt, u"Swiggy order"_s);
    // The paper prints a bare 512 after "Amount paid". The rupee sign is added, but no decimals.
    swiggy.amount = u"₹512"_s;
    // An app receipt needs the app's word near the top and a sign that money was paid. "Amount
    // payable" alone does not count as such a sign.
    expectRecognized({
        {u"Uber\nThanks for riding, Rahul\nTotal ₹245.00\nBill date: 12 May 2024\nPaid via UPI ₹245.00"_s, uber},
        {u"Swiggy\nOrder #7788123\nAmount paid: 512"_s, swiggy},
        // Payable and nowhere paid: an unpaid bill, and no other layout fits.
        {u"Swiggy\nOrder #7788123\nAmount payable ₹512"_s, std::nullopt},
        // The app's word must stand in the first two lines.
        {u"Receipt\nThank you\nFrom Uber\nTotal ₹99"_s, std::nullopt},
    });
}

TEST(KnownDocuments, TicketsByRailRoadAndAir)
{
    const FileCategory ticket = FileCategory::ticket;
    // The rail title joins the train's name and the reduced stations, and any part that is not
    // found is left out: "redBus ticket" and "IndiGo boarding pass" stand without a route. The
    // words "Boarding pass" are not enough by themselves, as the Lufthansa paper shows.
    expectRecognized({
        {u"IRCTC\nElectronic Reservation Slip\nPNR: 4521789630\nTrain No./Name: 12951 / MUMBAI RAJDHANI\n"
         "From: PUNE JN (PUNE)\nTo: MUMBAI CST (CSTM)\n"_s,
         titled(ticket, u"IRCTC train ticket Mumbai Rajdhani Pune to Mumbai"_s)},
        {u"redBus\nTicket TN4J55\nBangalore to Goa\nSeat 14"_s, titled(ticket, u"redBus ticket Bangalore to Goa"_s)},
        {u"redBus ticket\nSeat 14"_s, titled(ticket, u"redBus ticket"_s)},
        // "Air India Express" before "Air India".
        {u"Air India Express\nBoarding Pass\nCCU to BOM\nSeat 12A"_s,
         titled(ticket, u"Air India Express boarding pass CCU to BOM"_s)},
        {u"IndiGo\nBoarding pass\nFlight 6E 204"_s, titled(ticket, u"IndiGo boarding pass"_s)},
        {u"Boarding pass\nLufthansa LH 760"_s, std::nullopt},
    });
}

TEST(KnownDocuments, UtilityBillsGetTheirAmountAndBillDate)
{
    // The month comes from "for the month of March 2024", shortened to three letters and without
    // the year.
    Known electricity = titled(FileCategory::invoice, u"MSEDCL electricity bill Mar"_s);
    electricity.amount = u"₹1,240.00"_s;
    // 05-04-2024 is 5 April, read day first. The due date of 20 April on the next line must not
    // win.
    electricity.date = noon(2024, 4, 5);
    Known phone = titled(FileCategory::invoice, u"Airtel broadband bill"_s);
    // A bill may take its amount from a payable line, unlike an app receipt, because an invoice is
    // expected to be unpaid.
    phone.amount = u"₹1,178.82"_s;
    // The operator's name alone does not make a phone bill: "Postpaid" or "Broadband" has to stand
    // with it, so the welcome letter gives nothing.
    expectRecognized({
        {u"Maharashtra State Electricity Distribution Co. Ltd.\nBill for the month of March 2024\n"
         "Units consumed 212\nBill Date: 05-04-2024\nDue date 20-04-2024\nNet Payable Rs. 1,240.00"_s,
         electricity},
        // A board without electricity or units words goes on to the phone rule.
        {u"BESCOM\nNotice of maintenance"_s, std::nullopt},
        {u"Airtel Xstream Fiber\nBroadband bill\nAmount payable ₹ 1,178.82"_s, phone},
        {u"Jio\nPostpaid plan offers"_s, titled(FileCategory::invoice, u"Jio postpaid bill"_s)},
        {u"Jio\nWelcome to the network"_s, std::nullopt},
    });
}

TEST(KnownDocuments, OnlyTheHeadIsRead)
{
    // Each line has 40 characters with its line break, so the filler is 4000 characters long.
    const QString filler = u"Lorem ipsum dolor sit amet consectetur.\n"_s.repeated(100);
    // Guards the check below, which means something only while the form's line stands far down.
    // ASSERT ends the test here if the filler is ever made too short.
    ASSERT_GT(filler.size(), 3000);
    // The same form name at the top of a paper is recognized in TaxFormsAndChallans, so only its
    // place keeps it out here.
    EXPECT_EQ(recognize(filler + u"Form 26AS\n"_s, u"statement.pdf"_s, now, indian), std::nullopt);
    // Empty text with an empty name is valid input and gives nothing.
    EXPECT_EQ(recognize(QString(), QString(), now, indian), std::nullopt);
    // The file name counts among the words.
    EXPECT_EQ(recognize(u"IndiGo\nSeat 4C"_s, u"boarding pass.pdf"_s, now, indian),
              titled(FileCategory::ticket, u"IndiGo boarding pass"_s));
}

TEST(KnownDocuments, RecognizedLeavesBillFieldsToRecognize)
{
    const QString text = u"Uber\nTotal ₹245.00\nBill date: 12 May 2024"_s;
    // The text prints a sum and a bill date, yet the result has neither: recognized() only finds
    // the layout and its title, and recognize() adds the bill fields.
    EXPECT_EQ(recognized(text, u"r.pdf"_s, now, indian), titled(FileCategory::receipt, u"Uber trip receipt"_s));
    // Bill fields are read afresh even when they find nothing.
    Known noAmount = titled(FileCategory::receipt, u"Uber trip receipt"_s);
    // "Paid" is enough to make this a receipt, though the line holds no number. The title stands
    // and the amount stays absent.
    EXPECT_EQ(recognize(u"Uber\nTotal fare paid in cash"_s, u"r.pdf"_s, now, indian), noAmount);
}
