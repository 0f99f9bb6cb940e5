// Makes sure the title of a bill, receipt, bank statement, ticket, contract or CV says what kind of paper it is.
#include "Naming/NamePatterns.h"

#include "Foundation/PlainText.h"
#include "Understanding/KnownDocumentFields.h"
#include "Understanding/Letterhead.h"

#include <QHash>

#include <algorithm>

namespace pellam::NamePatterns {

using namespace Qt::Literals::StringLiterals;

namespace {

// The lower-cased title cut wherever a character is not a letter: ‘E-Ticket 2’ gives e and ticket.
QSet<QString> titleWords(const QString &title)
{
    QSet<QString> words;
    QString word;
    // Walks whole code points, not UTF-16 units, so a letter stored as a surrogate pair is tested
    // and copied in one piece. Accents are kept, which is why the word tables list both ‘reçu’ and
    // ‘recu’.
    for (const uint point : title.toLower().toUcs4()) {
        if (QChar::isLetter(char32_t(point))) {
            const char32_t letter = point;
            word += QString::fromUcs4(&letter, 1);
        } else if (!word.isEmpty()) {
            words.insert(word);
            word.clear();
        }
    }
    // A word that runs to the end of the title has no separator after it to trigger the insert
    // above, so it is stored here.
    if (!word.isEmpty())
        words.insert(word);
    return words;
}

bool holdsAny(const QSet<QString> &words, const QSet<QString> &wanted)
{
    return words.intersects(wanted);
}

// The Latin blocks from basic to Extended-B end at U+024F, so ‘é’ and ‘ş’ pass while a Greek or
// Cyrillic letter counts as beyond. Digits and signs do not count, whatever their code point.
bool beyondLatin(const QString &title)
{
    const QList<uint> points = title.toUcs4();
    return std::any_of(points.begin(), points.end(),
                       [](uint point) { return point >= 0x250 && QChar::isLetter(char32_t(point)); });
}

// The title is tested before the text, so one that already says ‘lease’ or ‘letter’ is not given a
// second kind word. Of the two phrases the memorandum wins when the head holds both, and
// ‘agreement’ is used when it holds neither.
QString contractKind(const QString &title, const QSet<QString> &words, const QString &plainHead)
{
    if (holdsAny(words, agreementWords()))
        return title;
    if (Classifier::has(u"memorandum of understanding"_s, plainHead))
        return u"MoU "_s + title;
    if (Classifier::has(u"non disclosure"_s, plainHead))
        return u"NDA "_s + title;
    return title + u" agreement"_s;
}

QString resumeKind(const QString &title, const QSet<QString> &words, const QString &text)
{
    static const QSet<QString> cvWords{u"resume"_s, u"cv"_s, u"résumé"_s};
    if (holdsAny(words, cvWords))
        return title;
    // Only the first line is tried as the person's name. When it gives none, or there is no line
    // at all, the title itself follows ‘Resume’: ‘Site Engineer’ gives ‘Resume Site Engineer’.
    const QStringList lines = Classifier::lines(text, 1);
    const auto person = lines.isEmpty() ? std::nullopt : KnownDocuments::person(lines.constFirst());
    return u"Resume "_s + person.value_or(title);
}

} // namespace

const QSet<QString> &kindsSaid(FileCategory category)
{
    static const QHash<FileCategory, QSet<QString>> table{
        {FileCategory::invoice,
         {u"invoice"_s, u"invoices"_s, u"bill"_s, u"bills"_s, u"quote"_s, u"estimate"_s, u"rechnung"_s, u"facture"_s,
          u"factura"_s, u"fattura"_s, u"fatura"_s, u"factuur"_s, u"faktur"_s, u"tagihan"_s}},
        {FileCategory::receipt,
         {u"receipt"_s,  u"receipts"_s, u"order"_s,    u"orders"_s,    u"payment"_s,   u"paid"_s,
          u"transfer"_s, u"memo"_s,     u"quittung"_s, u"kassenbon"_s, u"beleg"_s,     u"reçu"_s,
          u"recu"_s,     u"recibo"_s,   u"ricevuta"_s, u"scontrino"_s, u"kwitantie"_s, u"struk"_s,
          u"kwitansi"_s, u"makbuz"_s,   u"fiş"_s,      u"donation"_s,  u"fees"_s,      u"fee"_s}},
        {FileCategory::bankStatement,
         {u"statement"_s, u"statements"_s, u"passbook"_s, u"kontoauszug"_s, u"releve"_s, u"relevé"_s, u"extracto"_s,
          u"estratto"_s, u"extrato"_s, u"afschrift"_s, u"transactions"_s}},
        {FileCategory::ticket,
         {u"ticket"_s,    u"tickets"_s,  u"e-ticket"_s,    u"eticket"_s,   u"boarding"_s, u"pass"_s,
          u"booking"_s,   u"bookings"_s, u"reservation"_s, u"itinerary"_s, u"pnr"_s,      u"confirmation"_s,
          u"voucher"_s,   u"billet"_s,   u"billete"_s,     u"biglietto"_s, u"bilhete"_s,  u"fahrkarte"_s,
          u"bordkarte"_s, u"tiket"_s,    u"bilet"_s,       u"stay"_s}},
    };
    // The function returns a reference, so the empty answer must be a static object that outlives
    // the call, as the table does.
    static const QSet<QString> none;
    const auto row = table.constFind(category);
    return row != table.constEnd() ? *row : none;
}

const QSet<QString> &otherKindWords()
{
    static const QSet<QString> words =
        Letterhead::kindNouns() + QSet<QString>{u"appointment"_s, u"meeting"_s, u"invite"_s,   u"invitation"_s,
                                                u"event"_s,       u"order"_s,   u"purchase"_s, u"notice"_s,
                                                u"policy"_s,      u"summary"_s};
    return words;
}

const QSet<QString> &agreementWords()
{
    static const QSet<QString> words{
        u"agreement"_s, u"contract"_s,  u"lease"_s,  u"mou"_s,    u"nda"_s,         u"memorandum"_s,  u"deed"_s,
        u"license"_s,   u"licence"_s,   u"terms"_s,  u"letter"_s, u"bond"_s,        u"undertaking"_s, u"affidavit"_s,
        u"addendum"_s,  u"amendment"_s, u"policy"_s, u"offer"_s,  u"appointment"_s,
    };
    return words;
}

QString apply(const QString &title, FileCategory category, const QString &text)
{
    const QSet<QString> words = titleWords(title);
    // Contract phrases and hotel words that stand beyond this head have no effect on the title.
    // resumeKind gets the raw text instead, since it reads a line of it.
    const QString head = Classifier::plain(text, 2000);
    switch (category) {
    case FileCategory::invoice:
    case FileCategory::receipt:
    case FileCategory::bankStatement:
    case FileCategory::ticket:
        return withKind(title, words, category, head);
    case FileCategory::contract:
        return contractKind(title, words, head);
    case FileCategory::resume:
        return resumeKind(title, words, text);
    default:
        return title;
    }
}

QString withKind(const QString &title, const QSet<QString> &words, FileCategory category, const QString &plainHead)
{
    static const QSet<QString> stayWords{u"check in"_s, u"check out"_s, u"hotel"_s, u"guest"_s, u"room"_s};
    const QSet<QString> &said = kindsSaid(category);
    // An empty set means a category without a row in the table; it leaves here, so the default
    // branch below can only mean a ticket. A title with letters of another script is left alone
    // and gets no English word.
    if (said.isEmpty() || holdsAny(words, said) || holdsAny(words, otherKindWords()) || beyondLatin(title))
        return title;
    switch (category) {
    case FileCategory::invoice:
        return title + u" bill"_s;
    case FileCategory::receipt:
        return title + u" receipt"_s;
    case FileCategory::bankStatement:
        return title + u" statement"_s;
    default: {
        // One stay word anywhere in the head is enough: ‘Sea View’ with ‘room’ in the head becomes
        // ‘Sea View booking’, otherwise ‘Sea View ticket’.
        const bool stay = std::any_of(stayWords.begin(), stayWords.end(),
                                      [&](const QString &word) { return Classifier::has(word, plainHead); });
        return title + (stay ? u" booking"_s : u" ticket"_s);
    }
    }
}

} // namespace pellam::NamePatterns
