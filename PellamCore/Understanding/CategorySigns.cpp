// The English sign tables and the smaller word tables, and the tables built from them.
#include "Understanding/CategorySigns.h"

#include "Foundation/PlainText.h"
#include "Understanding/WorldWords.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::Classifier {
namespace {

// One row of englishSigns(). The row functions write their phrases in lower case, with a space
// where print has a hyphen or an apostrophe ("w 2", "non disclosure agreement"), because merged()
// puts only the world words through plain() and copies these as they stand. A phrase typed here as
// "Bill-To" would reach signs() in exactly that form.
Signs invoice()
{
    // Words for money still to be paid belong here, words for money already paid in receipt():
    // "amount due" settles this row, "amount paid" that one. "invoice" alone is only a pointing
    // word and a heading, while "invoice number" and "invoice no" settle; the full and the short
    // form are separate entries. The two Hindi phrases mean "electricity bill" and "amount
    // payable".
    return {.category = FileCategory::invoice,
            .settling = {u"tax invoice"_s, u"invoice number"_s, u"invoice no"_s, u"invoice date"_s, u"amount due"_s,
                         u"total due"_s, u"balance due"_s, u"bill to"_s, u"amount payable"_s, u"total payable"_s,
                         u"net bill amount"_s, u"bill no"_s, u"last date of payment"_s, u"बिजली बिल"_s, u"देय राशि"_s,
                         // bills of a kind, and penalties to pay
                         u"electricity bill"_s, u"gas bill"_s, u"water bill"_s, u"phone bill"_s, u"mobile bill"_s,
                         u"broadband bill"_s, u"your bill"_s, u"penalty charge notice"_s, u"parking charge notice"_s,
                         u"fixed penalty notice"_s},
            .pointing = {u"invoice"_s, u"gstin"_s, u"pay by"_s, u"billing period"_s, u"account number"_s, u"due date"_s,
                         u"bill date"_s},
            .headings = {u"invoice"_s}};
}

// Covers shop receipts, payment messages and also messages about an order: "order confirmation",
// "has shipped" and "has been delivered" are settling signs here even though they name no sum.
Signs receipt()
{
    // "invoice cum receipt" contains "invoice", a pointing word of invoice(), yet settles this
    // row, so a paper that is both bill and receipt carries a settling sign for receipt. The Hindi
    // pointing words mean "receipt", "total" and "thank you".
    return {.category = FileCategory::receipt,
            .settling = {u"invoice cum receipt"_s,
                         u"cash memo"_s,
                         u"cash receipt"_s,
                         u"thank you for shopping"_s,
                         u"thank you for your order"_s,
                         u"thank you for your purchase"_s,
                         u"thanks for riding"_s,
                         u"order confirmation"_s,
                         u"payment received"_s,
                         u"payment successful"_s,
                         u"amount paid"_s,
                         u"total paid"_s,
                         u"paid with"_s,
                         u"paid via"_s,
                         u"paid by"_s,
                         u"order total"_s,
                         u"card ending"_s,
                         u"has been delivered"_s,
                         u"has shipped"_s,
                         u"trip receipt"_s,
                         u"paid in cash"_s,
                         u"payment successful"_s,
                         u"paid to"_s,
                         u"mode cash"_s,
                         u"your receipt from"_s,
                         u"thank you visit again"_s,
                         u"payment received"_s,
                         u"upi ref"_s,
                         u"upi transaction"_s,
                         u"transaction successful"_s,
                         u"money sent"_s,
                         u"credited to your"_s,
                         u"rent receipt"_s,
                         u"received with thanks"_s},
            .pointing = {u"receipt"_s, u"subtotal"_s, u"cashier"_s, u"order number"_s, u"order id"_s, u"item total"_s,
                         u"grand total"_s, u"cgst"_s, u"sgst"_s, u"रसीद"_s, u"कुल"_s, u"धन्यवाद"_s},
            .headings = {u"receipt"_s}};
}

// Wider than banks: card, brokerage, demat, mutual fund and stock plan statements share this
// category, so a phrase for any kind of holdings report goes here.
Signs bankStatement()
{
    // "minimum amount due" contains "amount due", a settling phrase of invoice(), so a card
    // statement that prints it holds the words of both rows. Weigh both rows before changing
    // either phrase. With no .headings given, that list is empty, and signs() has only the world
    // headings for this category.
    return {.category = FileCategory::bankStatement,
            .settling = {u"bank statement"_s,
                         u"account statement"_s,
                         u"statement period"_s,
                         u"opening balance"_s,
                         u"closing balance"_s,
                         u"statement of account"_s,
                         u"credit card statement"_s,
                         u"statement date"_s,
                         u"minimum amount due"_s,
                         u"passbook"_s,
                         u"stock plan"_s,
                         u"account value"_s,
                         u"investment statement"_s,
                         u"portfolio statement"_s,
                         u"demat statement"_s,
                         u"mutual fund statement"_s,
                         u"capital account statement"_s,
                         u"investment report"_s,
                         u"year end investment"_s,
                         u"portfolio value"_s,
                         u"holdings statement"_s,
                         u"brokerage statement"_s,
                         u"consolidated account statement"_s},
            .pointing = {u"withdrawal"_s, u"deposit"_s, u"narration"_s, u"ifsc"_s}};
}

// GST words are split over three rows: returns and orders such as "gstr 1" and "gst apl" settle
// here, while "gstin" points to an invoice and "cgst" and "sgst" to a receipt, since an ordinary
// bill prints those.
Signs taxDocument()
{
    // Form numbers are spelled out one by one because a number with a letter is a different word:
    // "form 16" does not stand for "form 16a" or "form no 16a" when whole words are compared. Bare
    // "income tax" and "tds" only point.
    return {.category = FileCategory::taxDocument,
            .settling = {u"tax return"_s,
                         u"income tax return"_s,
                         u"form 16"_s,
                         u"form 1040"_s,
                         u"form 26as"_s,
                         u"itr 1"_s,
                         u"itr 2"_s,
                         u"itr 3"_s,
                         u"itr 4"_s,
                         u"w 2"_s,
                         u"1099 misc"_s,
                         u"assessment year"_s,
                         u"wage and tax statement"_s,
                         u"gstr 3b"_s,
                         u"gstr 1"_s,
                         u"form no 16a"_s,
                         u"form 16a"_s,
                         u"challan 280"_s,
                         u"annual tax statement"_s,
                         u"annual information statement"_s,
                         u"show cause notice"_s,
                         u"1099 nec"_s,
                         u"form 1099"_s,
                         u"form w 2"_s,
                         u"nonemployee compensation"_s,
                         u"form gst"_s,
                         u"gst apl"_s,
                         u"tax computation"_s,
                         u"computation of total income"_s},
            .pointing = {u"income tax"_s, u"tax year"_s, u"tds"_s, u"section 203"_s, u"tax deducted"_s}};
}

// Job offers count as contracts. Their phrases are repeated in employmentOffer(), so a change to
// one of them here usually needs the same change there.
Signs contract()
{
    // Bare "agreement" and "contract" are pointing words and headings; they settle only inside a
    // longer phrase such as "this agreement" or "lease agreement". The Hindi entry means a rental
    // agreement.
    return {.category = FileCategory::contract,
            .settling = {u"किरायानामा"_s,
                         u"hereinafter"_s,
                         u"this agreement"_s,
                         u"agreement is made"_s,
                         u"rental agreement"_s,
                         u"lease agreement"_s,
                         u"employment agreement"_s,
                         u"non disclosure agreement"_s,
                         u"service agreement"_s,
                         u"offer letter"_s,
                         u"offer of employment"_s,
                         u"letter of appointment"_s,
                         u"appointment letter"_s,
                         u"pleased to offer you the position"_s,
                         u"this contract"_s,
                         u"delighted to offer you"_s,
                         u"pleased to offer you"_s,
                         u"happy to offer you"_s,
                         u"offer you the role"_s,
                         u"offer you the position"_s,
                         u"accept this offer"_s,
                         u"accept the offer"_s,
                         u"services agreement"_s,
                         u"master services agreement"_s,
                         u"loan agreement"_s,
                         u"the parties agree"_s,
                         u"both parties"_s,
                         u"governing law"_s,
                         u"leave and license"_s,
                         u"memorandum of understanding"_s,
                         u"independent contractor agreement"_s,
                         u"licensor"_s,
                         u"licensee"_s},
            .pointing = {u"agreement"_s, u"contract"_s, u"landlord"_s, u"tenant"_s, u"terms and conditions"_s,
                         u"signature"_s, u"signed by"_s},
            .headings = {u"agreement"_s, u"contract"_s}};
}

// "passport" alone is a heading only; among the settling phrases it needs "no" or "number" after
// it, so text that merely mentions a passport has no settling sign from that word.
Signs idDocument()
{
    // "permanent account number" contains "account number", a pointing phrase of invoice().
    // "driver license" and "drivers license" are both listed because an apostrophe may be dropped
    // or never printed.
    return {.category = FileCategory::idDocument,
            .settling = {u"aadhaar"_s, u"permanent account number"_s, u"passport no"_s, u"passport number"_s,
                         u"driving licence"_s, u"driver license"_s, u"drivers license"_s, u"voter id"_s,
                         u"national id"_s, u"residence permit"_s, u"identity card"_s, u"republic of india"_s,
                         u"elector photo identity"_s, u"dl no"_s, u"epic no"_s},
            .pointing = {u"date of birth"_s, u"govt of india"_s, u"government of india"_s, u"nationality"_s},
            .headings = {u"passport"_s}};
}

// "itinerary" settles this row, which is why plainOpenings() names the openings "trip itinerary",
// "travel itinerary" and "holiday itinerary" apart.
Signs ticket()
{
    // Variants are separate entries: "e ticket" and "eticket", "seat" and "seats". Bare "ticket"
    // is a heading only, as the word is also used for support tickets and fines.
    return {.category = FileCategory::ticket,
            .settling = {u"boarding pass"_s, u"e ticket"_s, u"eticket"_s, u"pnr"_s, u"booking confirmation"_s,
                         u"booking reference"_s, u"itinerary"_s, u"check in"_s, u"seat number"_s,
                         u"electronic reservation slip"_s, u"reservation slip"_s, u"ticket no"_s, u"ticket number"_s,
                         u"your tickets"_s, u"reservation is confirmed"_s, u"boarding point"_s, u"booking id"_s},
            .pointing = {u"flight"_s, u"gate"_s, u"seat"_s, u"seats"_s, u"venue"_s, u"qr code"_s, u"boarding"_s,
                         u"departure"_s, u"arrival"_s, u"train"_s, u"coach"_s, u"passenger"_s, u"reservation number"_s,
                         u"check out"_s},
            .headings = {u"ticket"_s}};
}

// Leans on headings: "experience", "skills", "summary" and "education" are everyday words in
// running text and say something about the paper only when they head a section. Moving them to
// .pointing would give many ordinary documents resume signs.
Signs resume()
{
    // One settling phrase and no .pointing, which leaves that list empty. "resume" and "résumé"
    // are both listed, so neither spelling depends on accents being removed.
    return {.category = FileCategory::resume,
            .settling = {u"curriculum vitae"_s},
            .headings = {u"resume"_s, u"résumé"_s, u"cv"_s, u"work experience"_s, u"professional experience"_s,
                         u"experience"_s, u"employment history"_s, u"academic qualifications"_s, u"education"_s,
                         u"skills"_s, u"technical skills"_s, u"projects"_s, u"certifications"_s, u"summary"_s,
                         u"objective"_s, u"publications"_s, u"awards"_s}};
}

// Takes in course papers, exam papers, mark sheets and theses. The headings are those of an
// academic paper, and some, such as "introduction", also head other long documents.
Signs studyMaterial()
{
    // British and American spellings ("thesis defence", "thesis defense") and joined and split
    // ones ("marksheet", "mark sheet") each need their own entry.
    return {.category = FileCategory::studyMaterial,
            .settling = {u"syllabus"_s,           u"problem set"_s,         u"lecture notes"_s,
                         u"statement of marks"_s, u"grade card"_s,          u"marksheet"_s,
                         u"mark sheet"_s,         u"course handbook"_s,     u"transcript of records"_s,
                         u"course outline"_s,     u"learning objectives"_s, u"question paper"_s,
                         u"max marks"_s,          u"mid semester"_s,        u"end semester"_s,
                         u"worked examples"_s,    u"thesis defence"_s,      u"thesis defense"_s,
                         u"dissertation"_s,       u"maximum marks"_s,       u"time allowed"_s,
                         u"science project"_s,    u"school project"_s,      u"lab report"_s},
            .pointing = {u"lecture"_s, u"homework"_s, u"assignment"_s, u"exam"_s, u"examination"_s, u"chapter"_s,
                         u"exercises"_s, u"semester"_s, u"textbook"_s, u"due friday"_s, u"submit your code"_s},
            .headings = {u"abstract"_s, u"references"_s, u"bibliography"_s, u"introduction"_s}};
}

// `english` followed by the plain forms of `world`, each word once.
QStringList merged(const QStringList &english, const QStringList &world)
{
    // The list keeps the order and the set makes the duplicate test quick; both must change
    // together, which is why only `take` adds to them.
    QStringList words;
    QSet<QString> seen;
    const auto take = [&words, &seen](const QString &word) {
        // The first copy wins, so a world word that is also in the English list keeps its English
        // place. "payment successful", which stands twice in receipt(), comes out once. An empty
        // word is dropped, as an empty string is contained in every text.
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    };
    for (const QString &word : english)
        take(word);
    // plain() may leave spaces at the ends; without trimmed(), " faktura " and "faktura" would
    // count as two words.
    for (const QString &word : world)
        take(plain(word).trimmed());
    return words;
}

} // namespace

// The English rows alone, unmerged: repeated phrases are still in them. signs() is built from this
// table, so this function must not call signs(), or the two first calls would wait on each other's
// unfinished static.
const QList<Signs> &englishSigns()
{
    // A category has signs only if its row is listed here. A new row function does nothing until
    // it is added, and signs() keeps this order.
    static const QList<Signs> table{invoice(),    receipt(), bankStatement(), taxDocument(),  contract(),
                                    idDocument(), ticket(),  resume(),        studyMaterial()};
    return table;
}

const QList<Signs> &signs()
{
    // Built by the first caller; C++ makes other threads wait until it is done, and afterwards the
    // table is only read, so the returned reference stays valid and needs no lock.
    static const QList<Signs> table = [] {
        QList<Signs> made;
        for (const Signs &english : englishSigns()) {
            // Looked up by category. One without world words gives empty lists, and merged() then
            // returns the English words alone; world words for a category with no English row are
            // not picked up.
            const WorldWords::Words world = WorldWords::signs().value(english.category);
            made.append(Signs{.category = english.category,
                              .settling = merged(english.settling, world.settling),
                              .pointing = merged(english.pointing, world.pointing),
                              .headings = merged(english.headings, world.headings)});
        }
        return made;
    }();
    return table;
}

// A set answers only for a whole string: "menu" does not cover "our menu" or "set menu", so each
// full heading has its own entry.
const QSet<QString> &plainHeadings()
{
    // "owner s manual" is "owner's manual" with the apostrophe turned into a space; "owners
    // manual" is the spelling without one.
    static const QSet<QString> words{
        u"menu"_s,           u"our menu"_s,       u"food menu"_s,  u"drinks menu"_s,       u"lunch menu"_s,
        u"dinner menu"_s,    u"breakfast menu"_s, u"set menu"_s,   u"user manual"_s,       u"instruction manual"_s,
        u"owner s manual"_s, u"owners manual"_s,  u"user guide"_s, u"quick start guide"_s, u"instructions for use"_s,
        u"quotation"_s,      u"quote"_s,          u"estimate"_s,   u"price quotation"_s,   u"sales quotation"_s};
    return words;
}

// Payslip titles in several languages, kept apart because no row of englishSigns() names a
// payslip. They do not pass through plain(), so new ones must be typed in lower case, and an
// accented word such as "nómina" is listed without its accent too.
const QStringList &payslipHeadings()
{
    static const QStringList words{u"payslip"_s,
                                   u"pay slip"_s,
                                   u"salary slip"_s,
                                   u"gehaltsabrechnung"_s,
                                   u"lohnabrechnung"_s,
                                   u"entgeltabrechnung"_s,
                                   u"bulletin de paie"_s,
                                   u"bulletin de salaire"_s,
                                   u"nómina"_s,
                                   u"nomina"_s,
                                   u"recibo de salarios"_s,
                                   u"salarisstrook"_s,
                                   u"loonstrook"_s,
                                   u"busta paga"_s,
                                   u"cedolino"_s,
                                   u"slip gaji"_s,
                                   u"penyata gaji"_s};
    return words;
}

// "you re invited" is "you're invited" with the apostrophe turned into a space.
const QStringList &plainOpenings()
{
    static const QStringList words{u"trip itinerary"_s,  u"travel itinerary"_s, u"holiday itinerary"_s,
                                   u"trip plan"_s,       u"travel plan"_s,      u"you re invited"_s,
                                   u"you are invited"_s, u"save the date"_s};
    return words;
}

// Holds all of proseWords(), all of formatSubjects() and "available". The three lists are written
// out separately, so a word added to one of the smaller ones must be added here by hand to keep
// that true.
const QStringList &plainDocumentWords()
{
    static const QStringList words{
        u"unsubscribe"_s, u"meeting notes"_s, u"minutes of"_s,      u"newsletter"_s,   u"blog"_s, u"draft"_s,
        u"recipe"_s,      u"ideas"_s,         u"guide"_s,           u"notes"_s,        u"plan"_s, u"requirements"_s,
        u"report"_s,      u"proposal"_s,      u"job description"_s, u"cover letter"_s, u"dear"_s, u"agenda"_s,
        u"update"_s,      u"article"_s,       u"available"_s};
    return words;
}

// Mostly fuller phrases than plainDocumentWords(): "annual report" and "trip plan" are here, bare
// "report" and "plan" are not. The Hindi word means "notice".
const QStringList &aboutWords()
{
    static const QStringList words{
        u"how to"_s,        u"guide"_s,           u"beginner s guide"_s, u"press release"_s,    u"blog"_s,
        u"article"_s,       u"newsletter"_s,      u"invitation"_s,       u"invite you"_s,       u"recipe"_s,
        u"minutes of"_s,    u"job description"_s, u"cover letter"_s,     u"tips for"_s,         u"what is"_s,
        u"explained"_s,     u"handbook"_s,        u"packing list"_s,     u"shopping list"_s,    u"to do list"_s,
        u"checklist"_s,     u"trip plan"_s,       u"travel plan"_s,      u"release notes"_s,    u"changelog"_s,
        u"meeting notes"_s, u"quotation"_s,       u"annual report"_s,    u"application form"_s, u"admission form"_s,
        u"सूचना"_s};
    return words;
}

// These words say what form a text has but not its subject. They are in plainDocumentWords() and
// missing from proseWords().
const QStringList &formatSubjects()
{
    static const QStringList words{u"report"_s, u"plan"_s, u"update"_s, u"proposal"_s, u"ideas"_s, u"requirements"_s};
    return words;
}

// plainDocumentWords() without the formatSubjects() words and "available", leaving words that are
// themselves a mark of written prose or correspondence.
const QStringList &proseWords()
{
    static const QStringList words{u"unsubscribe"_s, u"meeting notes"_s,   u"minutes of"_s,   u"newsletter"_s,
                                   u"blog"_s,        u"draft"_s,           u"recipe"_s,       u"guide"_s,
                                   u"notes"_s,       u"job description"_s, u"cover letter"_s, u"dear"_s,
                                   u"agenda"_s,      u"article"_s};
    return words;
}

// Overlaps studyMaterial() without copying it: "syllabus" settles there and "lecture" points
// there, while "revise", "formula" and "professor" occur only here.
const QStringList &studyWords()
{
    static const QStringList words{u"revise"_s,   u"revision"_s,   u"textbook"_s, u"lecture"_s,  u"tutorial"_s,
                                   u"homework"_s, u"assignment"_s, u"syllabus"_s, u"semester"_s, u"chapter"_s,
                                   u"exam"_s,     u"lab"_s,        u"formula"_s,  u"professor"_s};
    return words;
}

// Each phrase is also a settling phrase of contract(), so this list picks out the job offers among
// the contracts.
const QStringList &employmentOffer()
{
    static const QStringList words{u"offer letter"_s,       u"offer of employment"_s,    u"letter of appointment"_s,
                                   u"appointment letter"_s, u"delighted to offer you"_s, u"pleased to offer you"_s,
                                   u"happy to offer you"_s, u"offer you the role"_s,     u"offer you the position"_s};
    return words;
}

// Words that mean coursework when a number follows, as in "assignment 3"; alone, "unit" or
// "module" says little. They go into numberedWorkPattern() unescaped, so an entry must hold no
// regular expression characters.
const QStringList &numberedWorkWords()
{
    static const QStringList words{u"assignment"_s, u"lecture"_s,    u"lab"_s,       u"tutorial"_s,
                                   u"practical"_s,  u"experiment"_s, u"worksheet"_s, u"exercise"_s,
                                   u"unit"_s,       u"chapter"_s,    u"module"_s};
    return words;
}

// "sincerely," keeps its comma, which tells a closing from "we sincerely hope". It can be found
// only in lower-case text that still has its punctuation; the other entries have none.
const QStringList &englishLetterClosings()
{
    static const QStringList words{u"yours faithfully"_s, u"yours sincerely"_s, u"yours truly"_s,
                                   u"thanking you"_s,     u"kind regards"_s,    u"sincerely,"_s};
    return words;
}

// Lower case and without the dot: "py" is found, ".py" and "PY" are not, so a caller must bring
// the extension to that form first.
const QSet<QString> &codeExtensions()
{
    static const QSet<QString> extensions{
        u"py"_s,   u"js"_s,  u"mjs"_s,  u"cjs"_s,   u"ts"_s,    u"tsx"_s,    u"jsx"_s,  u"go"_s,  u"rs"_s,
        u"rb"_s,   u"kt"_s,  u"kts"_s,  u"java"_s,  u"swift"_s, u"c"_s,      u"h"_s,    u"cpp"_s, u"cc"_s,
        u"hpp"_s,  u"cs"_s,  u"php"_s,  u"scala"_s, u"dart"_s,  u"lua"_s,    u"pl"_s,   u"sh"_s,  u"zsh"_s,
        u"bash"_s, u"sql"_s, u"yaml"_s, u"yml"_s,   u"toml"_s,  u"gradle"_s, u"ipynb"_s};
    return extensions;
}

const QStringList &formPhrases()
{
    // The world form words in their given order, each put through plain() once on first use, so
    // callers can compare them with plain text without converting them again.
    static const QStringList phrases = [] {
        QStringList made;
        for (const QString &word : WorldWords::formWords())
            made.append(plain(word).trimmed());
        return made;
    }();
    return phrases;
}

// Finds a coursework word followed by a number, as in " assignment 3 ". The spaces are part of the
// match: the first keeps "collab 3" from passing as "lab 3", the last keeps out "unit 4b". Text
// must therefore have a space at both ends, or a match at its very start or end is missed.
const Regex &numberedWorkPattern()
{
    // Joins the English and world words into one group, " (assignment|lecture|...) \d+ ", and
    // compiles it once. The brackets are needed: without them the leading space would belong to
    // the first word only and the number to the last.
    static const Regex pattern(u" ("_s + (numberedWorkWords() + WorldWords::numberedWork()).join(u'|') + u") \\d+ "_s);
    return pattern;
}

} // namespace pellam::Classifier
