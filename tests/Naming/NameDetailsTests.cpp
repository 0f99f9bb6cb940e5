// Name completion: routes, people, parties, payees, addressees and the plain kinds of notes, on real-looking texts.
#include "Naming/NameDetails.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A value of none leaves the content type unset in factsOf. Those cases stand for a file of
// unknown type, not for a missing file.
enum class Kind { none, picture, pdf };

// Only the kind varies between two sets of facts. Size and dates are fixed, so a differing result
// has to come from the title, category, kind, text or paper flag of the case.
FileFacts factsOf(Kind kind)
{
    // The none kind also gets scan.pdf, so there the name ends in pdf while the type stays empty.
    const QString name = kind == Kind::picture ? u"Screenshot 2024-05-01.png"_s : u"scan.pdf"_s;
    const FileUrl url = FileUrl::fromPath(u"/tmp/"_s + name);
    // Stays empty when neither branch below runs, which is the none kind.
    std::optional<ContentType> type;
    if (kind == Kind::picture)
        type = ContentType::png();
    else if (kind == Kind::pdf)
        type = ContentType::pdf();
    // A fixed moment rather than the current time, so each run builds the same facts.
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 0));
    // The values are matched to the fields by position. The same moment fills two neighbouring
    // fields, so swapping those two would not show in a test.
    return {url, name, url.baseName(), url.pathExtension(), type, 1, when, when, {}, kind == Kind::picture};
}

// The engine's vague name words, as far as these cases need them.
const QSet<QString> vague{u"document"_s, u"file"_s, u"scan"_s, u"copy"_s, u"page"_s, u"text"_s, u"the"_s, u"of"_s};

// The rows below fill this by position, so a new field belongs at the end with a default, as paper
// has; otherwise every row would have to change.
struct Case
{
    // Printed when the row fails, since the loop would otherwise not tell which row it was.
    const char *what;
    QString title;
    FileCategory category;
    Kind kind;
    QString text;
    // The whole name, not just the added part. A row whose expected name equals its title says
    // that nothing may be added.
    QString expected;
    // Empty means that nothing is known about paper. Only the photographed payment sets it, to
    // true.
    std::optional<bool> paper = std::nullopt;
};

// Runs each row through the complete path of NameDetails::completed, so a row also notices when
// another kind of detail steps in uninvited.
void expectCompleted(const QList<Case> &cases)
{
    for (const Case &c : cases) {
        // Built anew for each row, so that a paper flag or text from one row cannot reach the
        // next.
        FileContent content;
        content.text = c.text;
        content.paper = c.paper;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ(NameDetails::completed(c.title, factsOf(c.kind), content, c.category, vague), c.expected) << c.what;
    }
}

} // namespace

// The word is added when a screenshot prints its own title and a reading time. The rows against it
// take away the picture, the printed title or the reading time, or use a title that already has a
// kind word.
TEST(NameDetails, ArticlesInPicturesGetTheKindWord)
{
    // Line one repeats the title and line two holds "6 min read", the two signs the rows play
    // with.
    const QString article = u"Why cities need trees\nBy Asha Rao · 6 min read\nShade cools streets by up to 10 °C"_s;
    expectCompleted({
        {"a picture of an article", u"Why cities need trees"_s, FileCategory::screenshot, Kind::picture, article,
         u"Why cities need trees article"_s},
        {"the title already says blog", u"Why cities need trees blog"_s, FileCategory::screenshot, Kind::picture,
         article, u"Why cities need trees blog"_s},
        {"a PDF is no picture", u"Why cities need trees"_s, FileCategory::document, Kind::pdf, article,
         u"Why cities need trees"_s},
        {"the title is not printed in it", u"Urban shade"_s, FileCategory::screenshot, Kind::picture, article,
         u"Urban shade"_s},
        {"no reading time", u"Why cities need trees"_s, FileCategory::screenshot, Kind::picture,
         u"Why cities need trees\nShade cools streets"_s, u"Why cities need trees"_s},
    });
}

// A route is two places joined by "to", an arrow or a dash, and is written with "to" whatever the
// text used.
TEST(NameDetails, TicketsGetTheirRoute)
{
    expectCompleted({
        {"places rather than codes", u"Train ticket"_s, FileCategory::ticket, Kind::pdf,
         u"BOM to PNQ\nMumbai Central to Pune Junction\nCoach B2 Seat 41"_s,
         u"Train ticket Mumbai Central to Pune Junction"_s},
        {"codes only, with an arrow", u"Train ticket"_s, FileCategory::ticket, Kind::pdf, u"PNR 4521\nBOM → PNQ"_s,
         u"Train ticket BOM to PNQ"_s},
        {"a welcome line is no route", u"Train ticket"_s, FileCategory::ticket, Kind::pdf,
         u"Welcome to Acme Rail\nCoach B2"_s, u"Train ticket"_s},
        {"the title already names a place", u"Pune train ticket"_s, FileCategory::ticket, Kind::pdf,
         u"Mumbai Central to Pune Junction"_s, u"Pune train ticket"_s},
        {"a vehicle word is not the origin", u"Boarding pass"_s, FileCategory::ticket, Kind::pdf,
         u"IndiGo\nFlight Delhi to Goa\nGate 12"_s, u"Boarding pass Delhi to Goa"_s},
        {"an en dash between places", u"Bus ticket"_s, FileCategory::ticket, Kind::pdf, u"Zürich – St. Gallen"_s,
         u"Bus ticket Zürich to St. Gallen"_s},
        {"routes past the 15th line are not read", u"Bus ticket"_s, FileCategory::ticket, Kind::pdf,
         QString(u"seat\n"_s).repeated(15) + u"Delhi to Agra"_s, u"Bus ticket"_s},
    });
}

// The person is read from the first line of the text. A title with something of its own keeps it
// behind the name, while a bare one is replaced.
TEST(NameDetails, CurriculaVitaeGetTheirPerson)
{
    // The name stands alone on line one, with the job on the line after it.
    const QString cv = u"Meera Joshi\nData analyst · Pune\nExperience\nAcme Analytics, 2019–2024"_s;
    // For "Resume document" the word document is in the vague set, so nothing of worth is left and
    // the result is the same as for plain "Resume". When Curriculum Vitae is on line one, the name
    // on line two is not fetched. The surname alone counts as naming the person.
    expectCompleted({
        {"a bare kind word", u"Resume"_s, FileCategory::resume, Kind::pdf, cv, u"Meera Joshi CV"_s},
        {"a title that says more", u"Data analyst resume"_s, FileCategory::resume, Kind::pdf, cv,
         u"Meera Joshi Data analyst resume"_s},
        {"only vague words", u"Resume document"_s, FileCategory::resume, Kind::pdf, cv, u"Meera Joshi CV"_s},
        {"a heading, not a name", u"Resume"_s, FileCategory::resume, Kind::pdf, u"Curriculum Vitae\nMeera Joshi"_s,
         u"Resume"_s},
        {"the person is named already", u"Joshi resume"_s, FileCategory::resume, Kind::pdf, cv, u"Joshi resume"_s},
    });
}

// Most kinds put their word behind the title, but a diary or log replaces the title and a letter
// puts the addressee in front.
TEST(NameDetails, DocumentsSayWhatTheyAre)
{
    // Signs have to be complete: a recipe needs ingredients and a method, and Rx must have its
    // line to itself. For the log, sshd[211] loses its bracketed number and "Output" gives way to
    // "sshd log". For the letter, the bank's name ends at the comma before MG Road, and Request
    // becomes lower case because it no longer opens the name.
    expectCompleted({
        {"a recipe", u"Dal tadka"_s, FileCategory::document, Kind::pdf,
         u"Dal tadka\nIngredients\n1 cup toor dal\nMethod\nBoil the dal."_s, u"Dal tadka recipe"_s},
        {"a recipe already called one", u"Dal tadka recipe"_s, FileCategory::document, Kind::pdf,
         u"Ingredients\nMethod"_s, u"Dal tadka recipe"_s},
        {"ingredients without a method", u"Shopping"_s, FileCategory::document, Kind::pdf,
         u"Ingredients\n1 cup toor dal"_s, u"Shopping"_s},
        {"a newsletter", u"Product updates"_s, FileCategory::document, Kind::pdf,
         u"What is new in May\nRead more\nUnsubscribe from these emails"_s, u"Product updates newsletter"_s},
        {"a digest is a newsletter already", u"Weekly digest"_s, FileCategory::document, Kind::pdf,
         u"What is new in May\nUnsubscribe"_s, u"Weekly digest"_s},
        {"a prescription mark", u"Dr Mehta clinic"_s, FileCategory::document, Kind::pdf,
         u"Dr Mehta Clinic\nRx\nParacetamol 500 mg"_s, u"Dr Mehta clinic prescription"_s},
        {"a line that only starts with Rx", u"Dr Mehta clinic"_s, FileCategory::document, Kind::pdf,
         u"Dr Mehta Clinic\nRx: Paracetamol 500 mg"_s, u"Dr Mehta clinic"_s},
        {"an invitation", u"Anna and Ben"_s, FileCategory::document, Kind::pdf,
         u"Save the date\nAnna and Ben\n12 June 2025, Lisbon"_s, u"Anna and Ben invitation"_s},
        {"a diary", u"Tuesday"_s, FileCategory::document, Kind::none,
         u"Dear diary,\nToday the rain did not stop.\nI read all day."_s, u"Diary entry"_s},
        {"a diary already called one", u"Diary Tuesday"_s, FileCategory::document, Kind::none,
         u"Dear diary,\nToday the rain did not stop."_s, u"Diary Tuesday"_s},
        {"a log", u"Output"_s, FileCategory::document, Kind::none,
         u"2024-05-01 10:00:01 INFO sshd[211]: started\n2024-05-01 10:00:02 WARN sshd[211]: slow\n"
         "2024-05-01 10:00:03 [ERROR] sshd[211]: stopped"_s,
         u"sshd log"_s},
        {"a letter to a bank", u"Request for account closure"_s, FileCategory::document, Kind::pdf,
         u"To\nThe Branch Manager,\nAcme Bank of India, MG Road\nSubject: closing my account"_s,
         u"Acme Bank of India request for account closure"_s},
        {"a short proper heading stays", u"Closure Request"_s, FileCategory::document, Kind::pdf,
         u"To\nThe Branch Manager,\nAcme Bank of India, MG Road\nSubject: closing my account"_s, u"Closure Request"_s},
    });
}

// The payee replaces the raw title entirely. This holds for receipts and invoices alike, as long
// as they are pictures and not marked as paper.
TEST(NameDetails, PaymentPicturesNameThePayee)
{
    // Only the second line names the payee. The amount and the reference number must not end up in
    // the name.
    const QString paid = u"Payment successful\nPaid ₹500 to Ravi Kumar\nUPI Ref 412345678901"_s;
    // The last row has no currency sign before its amount and a full stop after the payee; the
    // amount is still passed over and the stop dropped, giving "Lotus & Co".
    expectCompleted({
        {"a raw payment title", u"UPI transaction 4471"_s, FileCategory::receipt, Kind::picture, paid,
         u"Payment to Ravi Kumar"_s},
        {"the payee is named already", u"Ravi Kumar payment"_s, FileCategory::receipt, Kind::picture, paid,
         u"Ravi Kumar payment"_s},
        {"a photographed paper", u"UPI transaction 4471"_s, FileCategory::receipt, Kind::picture, paid,
         u"UPI transaction 4471"_s, true},
        {"a PDF bill", u"UPI transaction 4471"_s, FileCategory::invoice, Kind::pdf, paid, u"UPI transaction 4471"_s},
        {"money sent to a shop", u"Screenshot"_s, FileCategory::invoice, Kind::picture,
         u"Money sent\nSent 1,250.00 to Lotus & Co.\nTransaction ID 88"_s, u"Payment to Lotus & Co"_s},
    });
}

// Both parties are read from the words after "made between" and go behind the title.
TEST(NameDetails, ContractsNameTheirParties)
{
    // Titles such as Mr, roles in brackets and company forms are cut: "Acme Technologies Pvt Ltd"
    // gives Acme Technologies, and the comma ends Zenith Labs. A title in capitals is put into
    // sentence case on the way. Five words are already enough of a title, so the parties stay out,
    // and one word of a party, here Rao, also stops the addition.
    expectCompleted({
        {"two people with roles", u"RENTAL AGREEMENT"_s, FileCategory::contract, Kind::pdf,
         u"This agreement is made between Mr Anil Rao (Landlord) and Sunita Devi (Tenant)."_s,
         u"Rental agreement Anil Rao and Sunita Devi"_s},
        {"a company loses its form", u"Service agreement"_s, FileCategory::contract, Kind::pdf,
         u"This agreement is made between Acme Technologies Pvt Ltd and Zenith Labs, effective today."_s,
         u"Service agreement Acme Technologies and Zenith Labs"_s},
        {"a title of five words", u"Agreement for the flat rental"_s, FileCategory::contract, Kind::pdf,
         u"made between Anil Rao and Sunita Devi."_s, u"Agreement for the flat rental"_s},
        {"a full stop cannot stand in a party", u"Rental agreement"_s, FileCategory::contract, Kind::pdf,
         u"made between Mr. Anil Rao and Sunita Devi."_s, u"Rental agreement"_s},
        {"a party named already", u"Rao rental agreement"_s, FileCategory::contract, Kind::pdf,
         u"made between Anil Rao and Sunita Devi."_s, u"Rao rental agreement"_s},
    });
}

// The holder goes behind the title, given names before the surname, whichever order the paper
// prints them in.
TEST(NameDetails, IdentityPapersNameTheirHolder)
{
    // DOE and JANE come from separate lines and are turned from capitals into Jane Doe. A
    // nationality line is not taken for a name.
    expectCompleted({
        {"surname and given names", u"Passport"_s, FileCategory::idDocument, Kind::pdf,
         u"REPUBLIC OF INDIA\nSurname: DOE\nGiven names: JANE\nNationality: INDIAN"_s, u"Passport Jane Doe"_s},
        {"a name line", u"Passport"_s, FileCategory::idDocument, Kind::pdf, u"Name: Jane Doe\nDate of birth"_s,
         u"Passport Jane Doe"_s},
        {"the holder is named already", u"Doe passport"_s, FileCategory::idDocument, Kind::pdf, u"Name: Jane Doe"_s,
         u"Doe passport"_s},
        {"no name at all", u"Passport"_s, FileCategory::idDocument, Kind::pdf, u"Nationality: Indian"_s, u"Passport"_s},
    });
}

// Both texts hold lines that give other categories an addressee or a payee, so a detail leaking
// into these categories would show here.
TEST(NameDetails, OtherKindsKeepTheirTitle)
{
    expectCompleted({
        {"a tax form", u"Form 16"_s, FileCategory::taxDocument, Kind::pdf, u"To\nThe Branch Manager,\nAcme Bank"_s,
         u"Form 16"_s},
        {"a photo", u"Beach"_s, FileCategory::photo, Kind::picture, u"Paid ₹500 to Ravi Kumar"_s, u"Beach"_s},
    });
}

// Calls plainKind directly, which sees the content without any title, facts or category.
TEST(NameDetails, PlainKindsOfNotes)
{
    // A capitalised heading, lower-case body lines without numbers and a closing dash line. The
    // second literal needs no u of its own, because adjacent literals are joined into one before
    // the suffix applies.
    const QString poem = u"Autumn Rain\nthe leaves come down in quiet rows\nand every roof is singing low\n"
                         "we wait beside the open door\n— for Mira"_s;
    struct PlainCase
    {
        const char *what;
        QString text;
        // Holds the full name first and the bare kind word second, as in "Diary entry" and
        // "diary". Empty means that the text is none of the plain kinds.
        std::optional<NameDetails::PlainKind> expected;
    };
    // The rows against a poem each alter one spot of the same text. QString(poem) makes a copy for
    // that, since replace changes the string it is called on. The diary row starts with a line of
    // blanks, which must not hide the greeting below it.
    const QList<PlainCase> cases{
        {"a diary", u"  \nDear Diary\nSo much happened."_s, NameDetails::PlainKind{u"Diary entry"_s, u"diary"_s}},
        {"a poem", poem, NameDetails::PlainKind{u"Autumn Rain poem"_s, u"poem"_s}},
        {"a packing list is no poem", QString(poem).replace(u"Autumn Rain"_s, u"Packing list"_s), std::nullopt},
        {"a body line with a capital", QString(poem).replace(u"we wait"_s, u"We wait"_s), std::nullopt},
        {"a body line with a number", QString(poem).replace(u"every roof"_s, u"2 roofs"_s), std::nullopt},
        {"too short", u"Autumn Rain\nthe leaves come down in quiet rows"_s, std::nullopt},
        {"a log",
         u"2024-05-01T10:00:01Z INFO backup-agent: run\n2024-05-01T10:00:02Z INFO backup-agent: ok\n"
         "2024-05-01T10:00:03Z DEBUG done"_s,
         NameDetails::PlainKind{u"backup-agent log"_s, u"log"_s}},
    };
    for (const PlainCase &c : cases) {
        FileContent content;
        content.text = c.text;
        // Two empty optionals compare equal, so rows that expect nothing need no check of their
        // own.
        EXPECT_EQ(NameDetails::plainKind(content), c.expected) << c.what;
    }
}

// The log's name comes from the component that writes it, with a general name when no line gives
// one.
TEST(NameDetails, LogNames)
{
    struct LogCase
    {
        const char *what;
        // logName takes lines that are already split, unlike plainKind, which is handed the whole
        // text.
        QStringList lines;
        std::optional<QString> expected;
    };
    // Started and Retry are message words, not components, so the second row has to reach net.core
    // on its third line. Dates without seconds and levels in brackets are accepted. Two log lines
    // beside a plain one are too few for a log.
    const QList<LogCase> cases{
        {"a daemon",
         {u"2024-05-01 10:00:01 INFO sshd[211]: started"_s, u"2024-05-01 10:00:02 INFO sshd: ok"_s,
          u"2024-05-01 10:00:03 ERROR sshd: closed"_s},
         u"sshd log"_s},
        {"a dotted component after plain messages",
         {u"2024-05-01 10:00 WARN Started"_s, u"2024-05-01 10:01 WARN Retry 2"_s,
          u"2024-05-01 10:02 [FATAL] net.core failed"_s},
         u"net.core log"_s},
        {"no component",
         {u"2024-05-01 10:00 INFO Started"_s, u"2024-05-01 10:01 INFO Ready"_s, u"2024-05-01 10:02 INFO Stopped"_s},
         u"System log"_s},
        {"two log lines",
         {u"2024-05-01 10:00 INFO sshd: a"_s, u"2024-05-01 10:01 INFO sshd: b"_s, u"hello"_s},
         std::nullopt},
        {"a level word in lower case",
         {u"2024-05-01 10:00 info sshd: a"_s, u"2024-05-01 10:01 info sshd: b"_s, u"2024-05-01 10:02 info sshd: c"_s},
         std::nullopt},
    };
    for (const LogCase &c : cases)
        EXPECT_EQ(NameDetails::logName(c.lines), c.expected) << c.what;
}

// An addressee is the office that follows the role, not the role itself.
TEST(NameDetails, Addressees)
{
    struct AddresseeCase
    {
        const char *what;
        QString text;
        std::optional<QString> expected;
    };
    // "To the Principal, Green Valley School." loses the role before the comma and the closing
    // full stop. The salutation row finds its office only on the second line. Names that start in
    // lower case, hold a number or begin like a subject line give nothing.
    const QList<AddresseeCase> cases{
        {"the office on the next line", u"To\nThe Branch Manager,\nAcme Bank of India, MG Road\nSub: closure"_s,
         u"Acme Bank of India"_s},
        {"on the same line", u"To the Principal, Green Valley School.\nRespected Madam,"_s, u"Green Valley School"_s},
        {"a salutation is passed over", u"Dear Hiring Manager,\nTo the Hiring Manager, Zenith Labs"_s,
         u"Zenith Labs"_s},
        {"no letter words", u"The Branch Manager,\nAcme Bank of India"_s, std::nullopt},
        {"a lower-case name", u"To\nThe Manager,\nacme bank"_s, std::nullopt},
        {"a name with a number", u"To\nThe Manager,\nBranch 42 Acme"_s, std::nullopt},
        {"a subject line is no name", u"To the Manager, Subject Matters"_s, std::nullopt},
    };
    for (const AddresseeCase &c : cases) {
        FileContent content;
        content.text = c.text;
        EXPECT_EQ(NameDetails::addressee(content), c.expected) << c.what;
    }
}

// The two helpers change letter case only, and each leaves a text alone when its capitals seem to
// be meant.
TEST(NameDetails, SentenceCaseAndLowerFirst)
{
    // In the first row GST and MAY keep their capitals while FOR, THE and OF lose them, so being
    // short is not enough to stay in capitals. IBM alone stays as it is, and so does a text of
    // mixed case.
    const QList<std::pair<QString, QString>> sentence{
        {u"INVOICE FOR THE GST OF MAY"_s, u"Invoice for the GST of MAY"_s},
        {u"RENTAL AGREEMENT"_s, u"Rental agreement"_s},
        {u"IBM"_s, u"IBM"_s},
        {u"Mixed Case"_s, u"Mixed Case"_s},
    };
    // The input is its own label here. It goes through std::string because the message stream
    // cannot print a QString.
    for (const auto &[text, expected] : sentence)
        EXPECT_EQ(NameDetails::sentenceCase(text), expected) << text.toStdString();
    // A second capitalised word marks a proper heading, so Leave Application stays. A single word
    // and a first word in capitals stay too. The last row makes sure that letters beyond ASCII are
    // lowered.
    const QList<std::pair<QString, QString>> lowered{
        {u"Request for refund"_s, u"request for refund"_s},
        {u"Leave Application"_s, u"Leave Application"_s},
        {u"IBM report"_s, u"IBM report"_s},
        {u"Report"_s, u"Report"_s},
        {u"Émission de titres"_s, u"émission de titres"_s},
    };
    for (const auto &[text, expected] : lowered)
        EXPECT_EQ(NameDetails::lowerFirst(text), expected) << text.toStdString();
}

TEST(NameDetails, NotPlacesHoldsTheirWords)
{
    // The exact count makes each addition or removal in the table show up here as well.
    EXPECT_EQ(NameDetails::notPlaces().size(), 24);
    // A swapped word would leave the count as it is, so a few members are checked by name.
    for (const QString &word : {u"welcome"_s, u"from"_s, u"valid"_s, u"transfer"_s})
        EXPECT_TRUE(NameDetails::notPlaces().contains(word)) << word.toStdString();
}
