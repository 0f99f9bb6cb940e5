// The unclear-name test: copy suffixes, identifiers, random pieces, default-name prefixes and word tables.
#include "Naming/NameQuality.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Written as the table is kept; "doc" and "ticket" stand twice, so the set holds two words fewer than the list.
const QStringList genericList = {
    u"invoice"_s,
    u"receipt"_s,
    u"statement"_s,
    u"report"_s,
    u"resume"_s,
    u"cv"_s,
    u"ticket"_s,
    u"contract"_s,
    u"agreement"_s,
    u"presentation"_s,
    u"slides"_s,
    u"notes"_s,
    u"draft"_s,
    u"final"_s,
    u"new"_s,
    u"copy"_s,
    u"doc"_s,
    u"docs"_s,
    u"document"_s,
    u"file"_s,
    u"files"_s,
    u"scan"_s,
    u"scanned"_s,
    u"image"_s,
    u"img"_s,
    u"photo"_s,
    u"pic"_s,
    u"picture"_s,
    u"screenshot"_s,
    u"untitled"_s,
    u"download"_s,
    u"downloads"_s,
    u"attachment"_s,
    u"export"_s,
    u"output"_s,
    u"test"_s,
    u"temp"_s,
    u"tmp"_s,
    u"v"_s,
    u"ver"_s,
    u"version"_s,
    u"rev"_s,
    u"edit"_s,
    u"edited"_s,
    u"am"_s,
    u"pm"_s,
    u"at"_s,
    u"x"_s,
    u"pdf"_s,
    u"data"_s,
    u"form"_s,
    u"dsc"_s,
    u"dscn"_s,
    u"dcim"_s,
    u"pxl"_s,
    u"mov"_s,
    u"vid"_s,
    u"gopr"_s,
    u"mvimg"_s,
    u"wa"_s,
    u"og"_s,
    u"trim"_s,
    u"audio"_s,
    u"message"_s,
    u"msg"_s,
    u"voice"_s,
    u"memo"_s,
    u"recording"_s,
    u"sound"_s,
    u"clip"_s,
    u"track"_s,
    u"video"_s,
    u"rec"_s,
    u"record"_s,
    u"capture"_s,
    u"cam"_s,
    u"camera"_s,
    u"movie"_s,
    u"footage"_s,
    u"zoom"_s,
    u"meet"_s,
    u"gmt"_s,
    u"mail"_s,
    u"fwd"_s,
    u"fw"_s,
    u"re"_s,
    u"no"_s,
    u"subject"_s,
    u"invite"_s,
    u"event"_s,
    u"calendar"_s,
    u"contact"_s,
    u"vcard"_s,
    u"card"_s,
    u"pass"_s,
    u"book"_s,
    u"sheet"_s,
    u"deck"_s,
    u"print"_s,
    u"archive"_s,
    u"camscanner"_s,
    u"eml"_s,
    u"ics"_s,
    u"vcf"_s,
    u"spreadsheet"_s,
    u"worksheet"_s,
    u"text"_s,
    u"note"_s,
    u"lecture"_s,
    u"inv"_s,
    u"bill"_s,
    u"bills"_s,
    u"stmt"_s,
    u"rcpt"_s,
    u"order"_s,
    u"txn"_s,
    u"rechnung"_s,
    u"rechnungen"_s,
    u"beleg"_s,
    u"quittung"_s,
    u"kassenbon"_s,
    u"kontoauszug"_s,
    u"lebenslauf"_s,
    u"vertrag"_s,
    u"mietvertrag"_s,
    u"fahrkarte"_s,
    u"bordkarte"_s,
    u"dokument"_s,
    u"facture"_s,
    u"factures"_s,
    u"reçu"_s,
    u"recu"_s,
    u"releve"_s,
    u"relevé"_s,
    u"billet"_s,
    u"contrat"_s,
    u"factura"_s,
    u"facturas"_s,
    u"recibo"_s,
    u"extracto"_s,
    u"billete"_s,
    u"contrato"_s,
    u"documento"_s,
    u"fattura"_s,
    u"fatture"_s,
    u"ricevuta"_s,
    u"scontrino"_s,
    u"estratto"_s,
    u"biglietto"_s,
    u"contratto"_s,
    u"fatura"_s,
    u"extrato"_s,
    u"bilhete"_s,
    u"factuur"_s,
    u"facturen"_s,
    u"bon"_s,
    u"kwitantie"_s,
    u"afschrift"_s,
    u"faktur"_s,
    u"struk"_s,
    u"kwitansi"_s,
    u"tiket"_s,
    u"makbuz"_s,
    u"fiş"_s,
    u"fis"_s,
    u"bilet"_s,
    u"sözleşme"_s,
    u"scansione"_s,
    u"escaneo"_s,
    u"digitalizacao"_s,
    // e-invoice tools name their files after the format or the kind of paper
    u"xrechnung"_s,
    u"zugferd"_s,
    u"factur"_s,
    u"facturx"_s,
    u"einvoice"_s,
    u"gutschrift"_s,
    u"avoir"_s,
    u"creditnote"_s,
};

// Month names count as saying nothing, so "Invoice March 2024" is unclear: the digits drop out and
// both words stand in the tables. Ordinary words spelled like a month, "may" and "march", fall
// under the same rule.
const QStringList defaultNameList = {
    u"payment"_s,   u"aud"_s,      u"ptt"_s,      u"saved"_s,    u"photos"_s, u"images"_s, u"pictures"_s, u"pics"_s,
    u"january"_s,   u"february"_s, u"march"_s,    u"april"_s,    u"may"_s,    u"june"_s,   u"july"_s,     u"august"_s,
    u"september"_s, u"october"_s,  u"november"_s, u"december"_s, u"jan"_s,    u"feb"_s,    u"mar"_s,      u"apr"_s,
    u"jun"_s,       u"jul"_s,      u"aug"_s,      u"sep"_s,      u"sept"_s,   u"oct"_s,    u"nov"_s,      u"dec"_s,
};

// Kind words of payslips, letters and boarding passes, in the languages of the papers: they name no sender.
const QStringList paperKindList = {
    u"payslip"_s,
    u"payslips"_s,
    u"salary"_s,
    u"slip"_s,
    u"pay"_s,
    u"paie"_s,
    u"bulletin"_s,
    u"salaire"_s,
    u"nomina"_s,
    u"nómina"_s,
    u"nominas"_s,
    u"nóminas"_s,
    u"gehaltsabrechnung"_s,
    u"lohnabrechnung"_s,
    u"entgeltabrechnung"_s,
    u"gehalt"_s,
    u"lohn"_s,
    u"salarisstrook"_s,
    u"loonstrook"_s,
    u"cedolino"_s,
    u"busta"_s,
    u"paga"_s,
    u"gaji"_s,
    u"letter"_s,
    u"letters"_s,
    u"brief"_s,
    u"briefe"_s,
    u"schreiben"_s,
    u"courrier"_s,
    u"lettre"_s,
    u"carta"_s,
    u"lettera"_s,
    u"surat"_s,
    u"boardingpass"_s,
    u"boarding"_s,
    u"boardingkarte"_s,
};

// These words are looked up only in the last loop of isUnclear(). They don't help the prefix test
// there, so "scan merged" fails that test on "merged" and is found unclear by the loop instead.
const QStringList toolList = {
    u"compressed"_s,  u"merged"_s,    u"split"_s,           u"organized"_s, u"organised"_s,  u"cropped"_s,
    u"resized"_s,     u"rotated"_s,   u"watermarked"_s,     u"watermark"_s, u"removed"_s,    u"numbered"_s,
    u"encrypted"_s,   u"decrypted"_s, u"protected"_s,       u"unlocked"_s,  u"repaired"_s,   u"redacted"_s,
    u"signed"_s,      u"flattened"_s, u"optimized"_s,       u"optimised"_s, u"converted"_s,  u"cleaned"_s,
    u"clean"_s,       u"workflow"_s,  u"header"_s,          u"footer"_s,    u"alternated"_s, u"sepia"_s,
    u"handwritten"_s, u"digital"_s,   u"preview"_s,         u"sample"_s,    u"page"_s,       u"pages"_s,
    u"part"_s,        u"ihatepdf"_s,  u"ilovepdf"_s,        u"omnipdf"_s,   u"smallpdf"_s,   u"pdf24"_s,
    u"sejda"_s,       u"imresizer"_s, u"imagecompressor"_s, u"tinypng"_s,   u"jpegmini"_s,   u"rpreplay"_s,
    u"bettershot"_s,  u"igexport"_s,  u"snaptik"_s,         u"ssstik"_s,    u"savefrom"_s,   u"fdownloader"_s,
    u"online"_s,      u"cutter"_s,
};

// "whatsapp audio" stands twice; the second never decides anything the first did not.
const QStringList prefixList = {
    u"screenshot"_s,
    u"screen shot"_s,
    u"cleanshot"_s,
    u"screen recording"_s,
    u"img_"_s,
    u"img-"_s,
    u"img "_s,
    u"dsc"_s,
    u"scn_"_s, // a scanner's own
    u"pxl_"_s,
    u"whatsapp image"_s,
    u"whatsapp video"_s,
    u"whatsapp audio"_s,
    u"telegram"_s,
    u"signal-"_s,
    u"mov_"_s,
    u"vid_"_s,
    u"new recording"_s,
    u"photo"_s,
    u"image"_s,
    u"video"_s,
    u"audio"_s,
    u"untitled"_s,
    u"document"_s,
    u"download"_s,
    u"file"_s,
    u"scan"_s,
    u"unnamed"_s,
    u"export"_s,
    u"attachment"_s,
    u"output"_s,
    u"copy of"_s,
    u"camscanner"_s,
    u"mail"_s,
    u"fwd"_s,
    u"message"_s,
    u"(no subject)"_s,
    u"invite"_s,
    u"event"_s,
    u"calendar"_s,
    u"contact"_s,
    u"vcard"_s,
    u"pass"_s,
    u"book"_s,
    u"sheet"_s,
    u"presentation"_s,
    u"slides"_s,
    u"deck"_s,
    u"print"_s,
    u"archive"_s,
    u"untitled document"_s,
    u"frame"_s,
    u"artboard"_s,
    u"group"_s,
    u"rectangle"_s,
    u"ellipse"_s,
    u"vector"_s,
    u"component"_s,
    u"layer"_s,
    u"slide"_s,
    u"desktop"_s,
    u"new text document"_s,
    u"neues textdokument"_s,
    u"nouveau document texte"_s,
    u"nuevo documento de texto"_s,
    u"new microsoft word document"_s,
    u"new microsoft excel worksheet"_s,
    u"new microsoft powerpoint presentation"_s,
    u"spreadsheet"_s,
    u"untitled spreadsheet"_s,
    u"text"_s,
    u"note"_s,
    u"lecture"_s,
    u"adobe scan"_s,
    u"whatsapp document"_s,
    u"whatsapp audio"_s,
    u"aud-"_s,
    u"ptt-"_s,
    u"payment_receipt"_s,
    u"payment receipt"_s,
    u"saved page"_s,
};

QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// The runs of letters in `text`, in order.
QStringList letterRuns(const QString &text)
{
    // Digits end a run just as separators do: "scan0012a" gives "scan" and "a". Callers rely on
    // this to drop numbers from a name.
    QStringList runs;
    QString run;
    for (const QChar c : text) {
        // A combining mark joins a run already begun, so a decomposed "nómina" stays one word
        // instead of splitting after the "o". A mark with no letter before it is dropped.
        if (c.isLetter() || (c.isMark() && !run.isEmpty())) {
            run.append(c);
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // A run that reaches the end of the text has no separator to close it; without this step
    // "invoice" alone would give no word.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

// The pieces of `text` between characters that are neither letters nor digits.
QStringList alphanumericPieces(const QString &text)
{
    // Letters and digits stay together here, unlike in letterRuns(), because the serial-number and
    // form-code tests need both: "IMG_P60" gives "IMG" and "P60".
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || (c.isMark() && !piece.isEmpty())) {
            piece.append(c);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

// The lookup is exact and the tables are lower case, so the word must be lower-cased first. Tool
// words are not asked about here.
bool isUnclearWord(const QString &word)
{
    return NameQuality::unclearWords().contains(word) || NameQuality::paperKindWords().contains(word);
}

// An empty list gives true. The prefix test in isUnclear() needs that: after "img_" in
// "IMG_20240115" no letters remain, and the name must count as unclear.
bool allUnclear(const QStringList &words)
{
    return std::all_of(words.cbegin(), words.cend(), isUnclearWord);
}

// A form's short code that a person typed ("P60", "P11D", "SA302"): it names the paper as a word does.
bool isFormCode(const QString &piece)
{
    // The anchors make the whole piece fit the pattern, so "v2" (one digit), "IMG12" (three
    // letters) and "WA0012" (four digits) are not codes.
    static const Regex code(u"^\\p{L}{1,2}\\d{2,3}\\p{L}?$"_s);
    return code.contains(piece);
}

} // namespace

// The set is copied from genericList on the first call and stays as built, so that call must come
// after this file's global lists are constructed. The same holds for the other tables below.
const QSet<QString> &NameQuality::genericWords()
{
    static const QSet<QString> words = setOf(genericList);
    return words;
}

const QSet<QString> &NameQuality::defaultNameWords()
{
    static const QSet<QString> words = setOf(defaultNameList);
    return words;
}

const QSet<QString> &NameQuality::unclearWords()
{
    // The union is a new set, so genericWords() still answers without the months and other
    // default-name words.
    static const QSet<QString> words = genericWords() + defaultNameWords();
    return words;
}

const QSet<QString> &NameQuality::paperKindWords()
{
    static const QSet<QString> words = setOf(paperKindList);
    return words;
}

const QSet<QString> &NameQuality::toolWords()
{
    static const QSet<QString> words = setOf(toolList);
    return words;
}

const QStringList &NameQuality::defaultNamePrefixes()
{
    return prefixList;
}

// Expects one piece without separators, in its original case: the serial pattern is anchored at
// both ends, and the case-switch test would find nothing in lower-cased text.
bool NameQuality::looksRandom(const QString &piece)
{
    // Camera and phone names: a few letters, then a long serial number.
    static const Regex serial(u"^[A-Za-z]{1,5}\\d{8,}$"_s);
    // "IMG20240115" passes with three letters and eight digits. "INV2024015" has only seven digits
    // and goes on to the letter tests.
    if (serial.contains(piece))
        return true;

    QString letters;
    for (const QChar c : piece) {
        if (c.isLetter())
            letters.append(c);
    }
    // Too few letters to judge by. This also keeps the division below from a zero divisor, and it
    // means a piece of digits alone is never called random.
    if (letters.size() < 6)
        return false;

    // Counts the changes between upper and lower case from one letter to the next, with digits
    // already taken out. "McDonald" has three and passes as written by a person; "aXbYcZ" has five
    // and does not.
    int switches = 0;
    for (qsizetype index = 1; index < letters.size(); ++index) {
        if (letters[index].isUpper() != letters[index - 1].isUpper())
            ++switches;
    }
    if (switches >= 4)
        return true;

    const QString lower = letters.toLower();
    const auto vowels = std::count_if(lower.cbegin(), lower.cend(), [](QChar c) {
        return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'y';
    });
    // The casts matter: whole-number division would give 0 for nearly every piece and call it
    // random. The limit itself is not random: "transcript" has 2 vowels in 10 letters, exactly
    // 0.2.
    return double(vowels) / double(lower.size()) < 0.2;
}

// The early tests settle names that are too short, are identifiers or hold a form code. What is
// left is stripped of random pieces and judged by its words, where one word outside the tables is
// enough to make the name clear.
bool NameQuality::isUnclear(const QString &baseName)
{
    // Copy and size suffixes a file manager or an export adds: " (2)", " copy 2", "-1", "@2x", any number of them.
    static const Regex suffixes(u"(\\s*\\(\\d+\\)|\\s+copy(\\s+\\d+)?|[-_ ]\\d{1,2}|@\\dx)+$"_s,
                                Regex::caseInsensitive);
    // Hexadecimal identifiers, UUIDs and hashes.
    static const Regex identifier(u"^[0-9a-f\\-_]{12,}$"_s);

    const QString trimmed = baseName.trimmed();
    // The case is kept in this copy because looksRandom() counts case switches; the lower-case
    // copy serves the identifier pattern and the prefixes.
    const QString kept = suffixes.replacing(trimmed, QString());
    const QString lower = kept.toLower();

    // Measured after the suffixes are gone, so "Tax (2)" is judged as "Tax" and is unclear. An
    // empty name ends here too.
    if (graphemeCount(lower) < 4)
        return true;
    // Digits alone fit the pattern as well, so a time stamp such as "20240115-093000" is unclear.
    if (identifier.contains(lower))
        return true;

    QStringList pieces = alphanumericPieces(kept);
    // One code anywhere settles the name, before any word is looked up. "P60 2025-26" loses "-26"
    // as a suffix, and its piece "P60" then makes it clear.
    if (std::any_of(pieces.cbegin(), pieces.cend(), isFormCode))
        return false;
    // Only the random pieces go, so words typed beside them still count: "Lisbon_IMG20240115"
    // keeps "Lisbon" and ends as clear.
    pieces.removeIf([](const QString &piece) { return looksRandom(piece); });
    // The space keeps neighbouring pieces apart; joined directly, "scan" and "page" would become
    // "scanpage", which is in no table.
    const QStringList words = letterRuns(pieces.join(u' ').toLower());

    // Reached by names made only of numbers or random pieces, such as "2024-05".
    if (words.isEmpty())
        return true;
    if (std::all_of(words.cbegin(), words.cend(), [](const QString &word) { return graphemeCount(word) < 3; }))
        return true;

    // Works on the whole lower-case name, since prefixes such as "img_" and "copy of" contain
    // separators. Some prefixes, "frame" and "desktop" among them, are in no word table, so "Frame
    // 12" is found unclear only here.
    for (const QString &prefix : defaultNamePrefixes()) {
        // A prefix can end inside a word: "scanned invoice" matches "scan" and leaves "ned", which
        // fails. The search then goes on, and the word loop below still finds the name unclear.
        if (lower.startsWith(prefix) && allUnclear(letterRuns(lower.mid(prefix.size()))))
            return true;
    }

    for (const QString &word : words) {
        // A single letter neither makes a name clear nor stops the search.
        if (graphemeCount(word) < 2)
            continue;
        if (!isUnclearWord(word) && !toolWords().contains(word))
            return false;
    }
    return true;
}

} // namespace pellam
