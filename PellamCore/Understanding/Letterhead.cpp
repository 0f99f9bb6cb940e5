// The sender and the kind heading of a paper, read from its first lines.
#include "Understanding/Letterhead.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/Amounts.h"
#include "Understanding/Characters.h"
#include "Understanding/ShopLines.h"
#include "Understanding/WorldWords.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Letterhead {
namespace {

bool isCleanedAway(QStringView character)
{
    if (character == u"." || character == u"&" || character == u")")
        return false;
    return Characters::isWhitespace(character) || Characters::isPunctuation(character);
}

bool inRange(uint point, uint low, uint high)
{
    return point >= low && point <= high;
}

bool hasHanKanaOrHangul(const QString &line)
{
    const QList<uint> points = line.toUcs4();
    return std::any_of(points.cbegin(), points.cend(),
                       [](uint point) { return inRange(point, 0x3040, 0x9FFF) || inRange(point, 0xAC00, 0xD7AF); });
}

// Words that cannot open a name: a recipient, a label or a prescription sign.
const QSet<QString> &openers()
{
    static const QSet<QString> words{u"to"_s, u"from"_s, u"for"_s, u"re"_s, u"dear"_s, u"rx"_s, u"name"_s};
    return words;
}

// Labels before a seller's name, lower case, tried in this order as plain prefixes of a lowered line.
const QStringList &senderLabels()
{
    static const QStringList labels{u"seller:"_s,     u"seller"_s,       u"vendor:"_s,      u"supplier:"_s,
                                    u"sold by:"_s,    u"verkäufer:"_s,   u"lieferant:"_s,   u"rechnungssteller:"_s,
                                    u"vendeur:"_s,    u"fournisseur:"_s, u"émetteur:"_s,    u"vendedor:"_s,
                                    u"proveedor:"_s,  u"emisor:"_s,      u"fornitore:"_s,   u"venditore:"_s,
                                    u"fornecedor:"_s, u"emitente:"_s,    u"leverancier:"_s, u"verkoper:"_s,
                                    u"販売者:"_s,     u"販売店:"_s,      u"销售方:"_s,      u"卖方:"_s,
                                    u"판매자:"_s,     u"공급자:"_s,      u"продавец:"_s,    u"поставщик:"_s,
                                    u"البائع:"_s,     u"satıcı:"_s,      u"penjual:"_s};
    return labels;
}

// Words that may follow a kind heading on its line ("Invoice No. 42", "Bill for March").
const QSet<QString> &headingFollowers()
{
    static const QSet<QString> words{u"for"_s, u"of"_s, u"no"_s, u"number"_s, u"dated"_s, u"from"_s};
    return words;
}

bool isKindWord(const QString &word)
{
    return kindNouns().contains(word) || kindQualifiers().contains(word);
}

// Each word lower-cased and trimmed of punctuation.
QStringList loweredWords(const QStringList &words)
{
    QStringList lowered;
    for (const QString &word : words)
        lowered.append(Characters::trimmed(Classifier::lowered(word), Characters::isPunctuation));
    return lowered;
}

bool isListSeparator(QStringView character)
{
    return character == u"," || character == u";" || character == u"\t";
}

// Whether the shape of the line (its length, its words and its letters) allows a name.
bool hasNameShape(const QString &line, const QStringList &words)
{
    if (words.isEmpty() || words.size() > 6)
        return false;
    const QStringList characters = graphemes(line);
    if (characters.size() < 2 || characters.size() > 48 || line.contains(u':'))
        return false;
    const auto separators = std::count_if(characters.cbegin(), characters.cend(), isListSeparator);
    if (words.size() <= 2 && separators >= 2)
        return false;
    const auto letters = std::count_if(characters.cbegin(), characters.cend(), Characters::isLetter);
    return letters >= 2 && double(letters) / double(characters.size()) > 0.6;
}

// Whether the words can be a name: no sentence, no heading, no address, and digits only with a company form.
bool hasNameWords(const QString &line, const QStringList &lowered, bool company)
{
    const auto isSentenceWord = [](const QString &word) { return sentenceWords().contains(word); };
    if (std::any_of(lowered.cbegin(), lowered.cend(), isSentenceWord) || openers().contains(lowered.first()))
        return false;
    if (std::all_of(lowered.cbegin(), lowered.cend(), isKindWord))
        return false;
    if (worldHeadings().contains(Characters::trimmedOfWhitespace(Classifier::plain(line))))
        return false;
    return !isForeignAddress(line) && (company || !Characters::hasNumeric(line));
}

// +1 when every word begins with a capital or a digit, −2 when none does; 0 for uncased words.
int caseBonus(const QStringList &words)
{
    const auto cased = [](const QString &word) {
        const QStringList characters = graphemes(word);
        return std::any_of(characters.cbegin(), characters.cend(),
                           [](const QString &c) { return Characters::isUppercase(c) || Characters::isLowercase(c); });
    };
    if (std::none_of(words.cbegin(), words.cend(), cased))
        return 0;
    const auto capitalised = std::count_if(words.cbegin(), words.cend(), [](const QString &word) {
        const QString first = leadingGraphemes(word, 1);
        return Characters::isUppercase(first) || Characters::isNumeric(first);
    });
    if (capitalised == words.size())
        return 1;
    return capitalised == 0 ? -2 : 0;
}

// The line without the first `count` characters, trimmed of white space and colons, then cleaned.
QString afterLabel(const QString &line, qsizetype count)
{
    const QString rest = line.sliced(leadingGraphemes(line, count).size());
    return clean(Characters::trimmed(rest, [](QStringView c) { return c == u":" || Characters::isWhitespace(c); }));
}

std::optional<QString> knownSender(const FileContent &content)
{
    if (!content.sender)
        return std::nullopt;
    const QString cleaned = clean(*content.sender);
    return graphemeCount(cleaned) >= 2 ? std::optional(cleaned) : std::nullopt;
}

std::optional<QString> payee(const FileContent &content)
{
    for (const PrintedCode &code : content.codes.value_or(QList<PrintedCode>())) {
        if (!code.payee)
            continue;
        const QString cleaned = clean(*code.payee);
        if (graphemeCount(cleaned) >= 3 && content.text.contains(cleaned, Qt::CaseInsensitive))
            return cleaned;
    }
    return std::nullopt;
}

std::optional<QString> labelledSender(const QStringList &lines)
{
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString lowered = Classifier::lowered(lines[index]);
        const auto label = std::find_if(senderLabels().cbegin(), senderLabels().cend(),
                                        [&lowered](const QString &label) { return lowered.startsWith(label); });
        if (label == senderLabels().cend())
            continue;
        QString candidate = afterLabel(lines[index], graphemeCount(*label));
        if (graphemeCount(candidate) < 3)
            candidate = index + 1 < lines.size() ? clean(lines[index + 1]) : QString();
        if (score(candidate, true, false))
            return candidate;
    }
    return std::nullopt;
}

// The cleaned line without the company forms and registration numbers at its end; it may be empty.
QString withoutForms(const QString &cleaned)
{
    static const Regex ends(u"(?i)(\\s+(\\([^()]{0,12}\\)?|[{\\[][\\p{L}\\d][^(){}\\[\\].]{0,11}[)}\\]]?|[a-z]{0,"
                            u"2}\\d[\\d\\s]{3,12}-?\\s?[a-z]\\)?|[s5][a-z0-9]n\\.?|"
                            u"b[a-z]{1,2}d?\\.?|berhad|[s5]/[b8]\\.?|sb|co\\.?))+\\W*$"_s);
    if (!hasCompanyForm(cleaned) && !ends.contains(cleaned))
        return cleaned;
    return clean(ends.replacing(u' ' + cleaned, QString()));
}

qsizetype letterCount(const QString &text)
{
    const QStringList characters = graphemes(text);
    return std::count_if(characters.cbegin(), characters.cend(), Characters::isLetter);
}

// Words of a table's column heads ("Item Qty S-Price Amount").
const QSet<QString> &columnWords()
{
    static const QSet<QString> words{
        u"item"_s, u"items"_s, u"qty"_s, u"quantity"_s, u"price"_s, u"amount"_s, u"amt"_s, u"total"_s, u"tax"_s,
        u"uom"_s, u"description"_s, u"desc"_s, u"code"_s, u"disc"_s, u"rm"_s, u"unit"_s, u"s/price"_s, u"u.price"_s,
        u"u/price"_s, u"no"_s, u"rate"_s, u"product"_s,
        // the column heads of receipts in German, French, Spanish, Italian, Dutch and Portuguese
        u"artikel"_s, u"menge"_s, u"preis"_s, u"bezeichnung"_s, u"betrag"_s, u"pos"_s, u"eur"_s, u"désignation"_s,
        u"designation"_s, u"qté"_s, u"qte"_s, u"prix"_s, u"montant"_s, u"article"_s, u"producto"_s, u"uds"_s,
        u"importe"_s, u"descripción"_s, u"cant"_s, u"descrizione"_s, u"iva"_s, u"prezzo"_s, u"importo"_s, u"q.tà"_s,
        u"prijs"_s, u"aantal"_s, u"omschrijving"_s, u"bedrag"_s, u"artigo"_s, u"qtd"_s, u"valor"_s, u"quantidade"_s,
        u"preço"_s};
    return words;
}

// A table's column heads: two words or more, and at least half the line, are column words.
bool isColumnHeads(const QStringList &lowered)
{
    const auto heads = std::count_if(lowered.cbegin(), lowered.cend(),
                                     [](const QString &word) { return columnWords().contains(word); });
    return heads >= 2 && 2 * heads >= lowered.size();
}

// A note written at the top by hand and read by recognition: three words at most, every letter lower case.
bool isNote(const QString &line, const QStringList &words)
{
    const QStringList characters = graphemes(line);
    return words.size() <= 3 && std::any_of(characters.cbegin(), characters.cend(), Characters::isLowercase) &&
           std::none_of(characters.cbegin(), characters.cend(), Characters::isUppercase);
}

// Fewer than two different letters ("OOO", "III"): a rule or a smudge as recognition reads it.
bool isSmudge(const QString &line)
{
    QSet<QString> letters;
    for (const QString &character : graphemes(Classifier::lowered(line)))
        if (Characters::isLetter(character))
            letters.insert(character);
    return letters.size() < 2;
}

// Whether a line can never name the issuer, whatever its shape: an address, a till line or total (of any language),
// a note, a smudge, a shop's greeting, hours or slogan.
bool isNeverSender(const QString &line)
{
    const QStringList words = Characters::words(line);
    return words.isEmpty() || isAddress(line) || isTillLine(line) || loweredWords(words).contains(u"total"_s) ||
           isNote(line, words) || isSmudge(line) || isShopNotice(line) || TextClues::worldTotal(line);
}

// No word of letters alone: a code, a number or a misread mark ("PVOZ1EE", "3180303"), which says nothing of which
// line opens the paper.
bool isNoise(const QString &line)
{
    const QStringList words = Characters::words(line);
    return std::none_of(words.cbegin(), words.cend(), [](const QString &word) {
        const QStringList characters = graphemes(word);
        return characters.size() >= 2 && std::all_of(characters.cbegin(), characters.cend(), Characters::isLetter);
    });
}

// A line that opens the recipient's block: what follows it is the buyer's, not the issuer's.
bool opensRecipient(const QString &line)
{
    static const Regex label(u"(?i)^\\W*(bill(ed)?\\s+to|ship\\s+to|sold\\s+to|invoice\\s+to|customer|kunde|"
                             u"rechnungsempfänger|facturé\\s+à|client)\\b"_s);
    return label.contains(line);
}

// The lines before the recipient's block.
QStringList beforeRecipient(const QStringList &lines)
{
    return lines.first(std::find_if(lines.cbegin(), lines.cend(), opensRecipient) - lines.cbegin());
}

// A line that holds a company registration or tax number: "(123456-X)", "Co. Reg: ...", "GST ID: ...",
// "USt-IdNr. ...".
bool isRegistration(const QString &line)
{
    static const Regex labelled(u"(?i)\\b(co\\.?\\s*-?\\s*(reg|no)|company\\s+(reg|no)|br\\s+no|gst\\s*(id|reg|no)|"
                                u"tax\\s+id|vat\\s+(no|reg)|roc)\\b"_s);
    static const Regex number(u"(?i)^[a-z]{0,2}\\d{4,12}-?[a-z]$"_s);
    const QString compact = Characters::runs(line, [](QStringView c) {
                                return c == u"-" || Characters::isLetter(c) || Characters::isNumeric(c);
                            }).join(QString());
    return labelled.contains(line) || number.contains(compact) || taxLabel().contains(line);
}

// A line of the letterhead carrying a company form with no name of its own ("CO. (M) SDN BHD") joined to the
// name line above it ("POPULAR BOOK").
QString withNameAbove(const QStringList &lines, qsizetype index)
{
    const QString candidate = clean(lines[index]);
    if (index == 0 || Characters::words(withoutForms(candidate)).size() > 1)
        return candidate;
    const QString above = clean(lines[index - 1]);
    if (isNeverSender(above) || isRegistration(above) || !score(above, true, false))
        return candidate;
    return above + u' ' + candidate;
}

// Every word that has case begins with a capital: a printed name, not a scribble read as mixed case ("ye FO").
bool isCapitalised(const QString &line)
{
    const QStringList words = Characters::words(line);
    return std::all_of(words.cbegin(), words.cend(), [](const QString &word) {
        const QString first = leadingGraphemes(word, 1);
        return !Characters::isLowercase(first);
    });
}

// Initials with points ("D.I.Y.") as recognition misreads their letters: a digit or "¥" between the points of a
// run that holds a letter is the letter it looks like ("D.1.¥." gives "D.I.Y.").
QString withInitialsRead(const QString &name)
{
    static const Regex initials(u"(?<![\\p{L}\\d])(?:[\\p{Lu}\\d¥]\\.){2,}(?![\\p{L}\\d])"_s);
    static const QHash<QChar, QChar> looks{{u'1', u'I'}, {u'0', u'O'}, {u'5', u'S'}, {u'8', u'B'}, {u'¥', u'Y'}};
    QString read = name;
    for (const Regex::Match &match : initials.matches(name)) {
        const QString run = match.captured(name);
        if (!std::any_of(run.cbegin(), run.cend(), [](QChar c) { return c.isLetter(); }))
            continue;
        for (qsizetype at = 0; at < run.size(); ++at)
            if (looks.contains(run[at]))
                read[match.ranges[0].start + at] = looks[run[at]];
    }
    return read;
}

// A registration number in brackets closing the line ("99 MERANTI MART S/B (519537-X)"), as recognition reads
// the brackets.
bool endsInRegistration(const QString &line)
{
    static const Regex number(u"(?i)[({\\[]\\s*[a-z]{0,2}\\d{5,12}\\s*-?\\s*[a-z]\\s*[)}\\]]?\\W*$"_s);
    return number.contains(line);
}

// How strongly a line of the letterhead block names the issuer: 3 for a company form or a registration number of its
// own, 2 above a registration number (past the address and the other lines of the name: a trade below it), 0
// otherwise; nothing when it cannot be a name.
std::optional<int> blockWeight(const QStringList &lines, qsizetype index)
{
    const QString candidate = clean(lines[index]);
    if (isNeverSender(candidate) || isRegistration(candidate))
        return std::nullopt;
    if (hasCompanyForm(candidate) || endsInRegistration(candidate))
        return letterCount(withoutForms(withNameAbove(lines, index))) >= 2 ? std::optional(3) : std::nullopt;
    if (!score(candidate, false, false))
        return std::nullopt;
    for (qsizetype below = index + 1; isCapitalised(candidate) && below < lines.size() && below <= index + 4; ++below) {
        const QString line = clean(lines[below]);
        if (isRegistration(line))
            return 2;
        if (!line.isEmpty() && !isAddress(line) && !score(line, false, false))
            break;
    }
    return 0;
}

// The issuer by the letterhead block: the first line with a company form, else the
// first name line above a registration number.
std::optional<QString> blockSender(const QStringList &lines)
{
    std::optional<qsizetype> chosen;
    int chosenWeight = 1;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const std::optional<int> weight = blockWeight(lines, index);
        if (weight && *weight > chosenWeight) {
            chosen = index;
            chosenWeight = *weight;
        }
    }
    if (!chosen)
        return std::nullopt;
    return withNameAbove(lines, *chosen);
}

std::optional<QString> topSender(const QStringList &lines, const QStringList &headings)
{
    QStringList large;
    for (const QString &heading : headings)
        large.append(clean(heading));
    std::optional<QString> chosen;
    int chosenScore = 0;
    bool first = true;
    for (const QString &line : lines) {
        const QString candidate = clean(line);
        if (candidate.isEmpty() || isNeverSender(candidate) || isNoise(candidate))
            continue;
        const std::optional<int> points = score(candidate, first, large.contains(candidate));
        first = false;
        if (points && ((!chosen && *points >= 2) || (chosen && *points > chosenScore))) {
            chosen = candidate;
            chosenScore = *points;
        }
    }
    return chosen;
}

// The shop a till receipt thanks the customer for shopping at, on the thanks' row or the row below ("Thank You For
// Shopping" / "At Guardian"): printed in plain type, it outlasts a letterhead that recognition garbled.
std::optional<QString> thankedShop(const QStringList &lines)
{
    static const Regex thanks(u"(?i)\\bthanks?(?:\\s+you)?\\s+for\\s+shopping(?:\\s+(?:at|with)\\b)?"_s);
    static const Regex opener(u"(?i)^\\W*(?:at|with)\\s+"_s);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const auto found = thanks.firstMatch(lines[index]);
        if (!found)
            continue;
        QString shop = clean(lines[index].mid(found->ranges[0].start + found->ranges[0].length));
        if (shop.isEmpty() && index + 1 < lines.size()) {
            const auto at = opener.firstMatch(lines[index + 1]);
            shop = clean(lines[index + 1].mid(at ? at->ranges[0].length : 0));
        }
        if (letterCount(shop) >= 3 && !isNeverSender(shop))
            return shop;
    }
    return std::nullopt;
}

// The shop's own web address ("www. popular. com. my" as recognition spaces it), when the paper names the shop by it
// elsewhere too ("BE A POPULAR CARD MEMBER"): a site printed on a receipt may be the till maker's, which the paper
// names nowhere else. Spelled as the paper prints the name.
std::optional<QString> siteShop(const QString &text)
{
    static const Regex address(
        u"(?i)\\bwww\\s?[.,]\\s?([a-z][a-z0-9-]{2,})\\s?[.,]\\s?(?:com|co|net|org|biz)\\b[\\s.,a-z]*"_s);
    const QString rest = address.replacing(text, u" "_s);
    for (const Regex::Match &site : address.matches(text)) {
        const QString label = site.captured(text, 1);
        const Regex word(u"(?i)(?<![\\p{L}\\d])"_s + Regex::escaped(label) + u"(?![\\p{L}\\d])"_s);
        if (const auto named = word.firstMatch(rest))
            return named->captured(rest);
    }
    return std::nullopt;
}

std::optional<QString> headingOf(const QString &candidate)
{
    const QString cleaned = clean(candidate);
    if (cleaned == u"Rx" || cleaned == u"\u211E")
        return u"prescription"_s;
    const QStringList words = Characters::runs(Classifier::lowered(cleaned),
                                               [](QStringView c) { return c == u"&" || Characters::isLetter(c); });
    // "Your bill", "Your electricity bill": the kind, without the reader's "your".
    const qsizetype first = !words.isEmpty() && words.first() == u"your" ? 1 : 0;
    qsizetype end = first;
    while (end < words.size() && isKindWord(words[end]))
        ++end;
    while (end > first && !kindNouns().contains(words[end - 1]))
        --end;
    if (end - first < 1 || end - first > 4)
        return std::nullopt;
    if (end < words.size() && !headingFollowers().contains(words[end]))
        return std::nullopt;
    return words.sliced(first, end - first).join(u' ');
}

} // namespace

const QSet<QString> &companyEnds()
{
    static const QSet<QString> words{
        u"ltd"_s,         u"limited"_s,   u"llp"_s,          u"llc"_s,        u"inc"_s,         u"gmbh"_s,
        u"pvt"_s,         u"private"_s,   u"corporation"_s,  u"corp"_s,       u"co"_s,          u"company"_s,
        u"plc"_s,         u"ag"_s,        u"sa"_s,           u"bv"_s,         u"bank"_s,        u"foundation"_s,
        u"trust"_s,       u"services"_s,  u"technologies"_s, u"technology"_s, u"solutions"_s,   u"labs"_s,
        u"systems"_s,     u"group"_s,     u"hotels"_s,       u"hotel"_s,      u"pharmacy"_s,    u"store"_s,
        u"stores"_s,      u"mart"_s,      u"clinic"_s,       u"hospital"_s,   u"healthcare"_s,  u"diagnostics"_s,
        u"pathlabs"_s,    u"motors"_s,    u"school"_s,       u"university"_s, u"college"_s,     u"insurance"_s,
        u"finserv"_s,     u"finance"_s,   u"securities"_s,   u"traders"_s,    u"enterprises"_s, u"industries"_s,
        u"electronics"_s, u"interiors"_s, u"contractors"_s,  u"plumbing"_s,   u"studio"_s,      u"media"_s,
        u"consulting"_s,  u"advisory"_s,  u"analytics"_s,    u"airlines"_s,   u"airways"_s,     u"railways"_s,
        u"sdn"_s,         u"bhd"_s,       u"berhad"_s,       u"enterprise"_s, u"trading"_s};
    return words;
}

const QSet<QString> &sentenceWords()
{
    static const QSet<QString> words{
        u"your"_s,    u"our"_s,       u"their"_s,      u"with"_s,    u"has"_s,  u"have"_s, u"been"_s,  u"thank"_s,
        u"thanks"_s,  u"welcome"_s,   u"dear"_s,       u"please"_s,  u"is"_s,   u"are"_s,  u"was"_s,   u"we"_s,
        u"you"_s,     u"i"_s,         u"my"_s,         u"this"_s,    u"that"_s, u"here"_s, u"hello"_s, u"hi"_s,
        u"regards"_s, u"sincerely"_s, u"faithfully"_s, u"subject"_s, u"date"_s, u"page"_s};
    return words;
}

const QSet<QString> &kindNouns()
{
    static const QSet<QString> words{u"invoice"_s,      u"bill"_s,      u"receipt"_s,      u"statement"_s,
                                     u"quotation"_s,    u"quote"_s,     u"estimate"_s,     u"payslip"_s,
                                     u"slip"_s,         u"warranty"_s,  u"card"_s,         u"report"_s,
                                     u"policy"_s,       u"schedule"_s,  u"certificate"_s,  u"letter"_s,
                                     u"confirmation"_s, u"booking"_s,   u"ticket"_s,       u"pass"_s,
                                     u"agreement"_s,    u"contract"_s,  u"deed"_s,         u"form"_s,
                                     u"handbook"_s,     u"syllabus"_s,  u"prescription"_s, u"marksheet"_s,
                                     u"transcript"_s,   u"itinerary"_s, u"challan"_s,      u"acknowledgement"_s,
                                     u"notice"_s,       u"marks"_s,     u"results"_s,      u"grades"_s};
    return words;
}

const QSet<QString> &kindQualifiers()
{
    static const QSet<QString> words{
        u"tax"_s,        u"electricity"_s, u"gas"_s,         u"water"_s,        u"postpaid"_s,
        u"prepaid"_s,    u"internet"_s,    u"broadband"_s,   u"mobile"_s,       u"credit"_s,
        u"debit"_s,      u"donation"_s,    u"fee"_s,         u"fees"_s,         u"offer"_s,
        u"employment"_s, u"laboratory"_s,  u"lab"_s,         u"medical"_s,      u"salary"_s,
        u"pay"_s,        u"account"_s,     u"of"_s,          u"the"_s,          u"order"_s,
        u"boarding"_s,   u"e"_s,           u"insurance"_s,   u"rent"_s,         u"rental"_s,
        u"sale"_s,       u"admission"_s,   u"application"_s, u"grade"_s,        u"marks"_s,
        u"mark"_s,       u"annual"_s,      u"monthly"_s,     u"consolidated"_s, u"loan"_s,
        u"service"_s,    u"job"_s,         u"cum"_s,         u"proforma"_s,     u"commercial"_s,
        u"retail"_s,     u"gst"_s,         u"fuel"_s,        u"property"_s,     u"and"_s,
        u"for"_s,        u"&"_s,           u"cash"_s,        u"memo"_s,         u"delivery"_s,
        u"purchase"_s,   u"trip"_s,        u"travel"_s,      u"flight"_s,       u"train"_s,
        u"bus"_s,        u"hotel"_s,       u"event"_s,       u"entry"_s,        u"course"_s,
        u"results"_s,    u"result"_s,      u"phone"_s,       u"penalty"_s,      u"charge"_s,
        u"parking"_s};
    return words;
}

const QSet<FileCategory> &namedBySender()
{
    static const QSet<FileCategory> categories{FileCategory::invoice, FileCategory::receipt,
                                               FileCategory::bankStatement, FileCategory::ticket};
    return categories;
}

const QSet<QString> &worldHeadings()
{
    static const QSet<QString> words = [] {
        QSet<QString> made;
        for (const WorldWords::Words &entry : WorldWords::signs()) {
            for (const QStringList *list : {&entry.headings, &entry.settling})
                for (const QString &word : *list)
                    made.insert(Characters::trimmedOfWhitespace(Classifier::plain(word)));
        }
        return made;
    }();
    return words;
}

QString clean(const QString &line)
{
    static const Regex spaces(u"\\s{2,}"_s);
    return spaces.replacing(Characters::trimmed(line, isCleanedAway), u" "_s);
}

bool isForeignAddress(const QString &line)
{
    static const Regex eastAsian(
        u"(특별시|광역시|[가-힣]+(시|구|군|동|로|길)(\\s|$))|(都|道|府|県|市|区|町|村|省|路|号)"_s);
    static const Regex streets(
        u"(?i)(straße|strasse|\\bstr\\.|\\bplatz\\b|\\bweg\\b|\\brue\\b|\\bavenue\\b|\\bboulevard\\b|\\bcalle\\b|"
        u"\\bavenida\\b|\\bavda\\b|\\bvia\\b|\\bpiazza\\b|\\bcorso\\b|\\brua\\b|\\bpraça\\b|straat\\b|\\blaan\\b|"
        u"\\bplein\\b|\\bул\\.|\\bпр\\.|улица|проспект|\\bcad\\.|\\bsok\\.|\\bmah\\.|caddesi|sokak|\\bjl\\.|"
        u"\\bjalan\\b|شارع)"_s);
    return (eastAsian.contains(line) && hasHanKanaOrHangul(line)) || streets.contains(line);
}

bool isAddress(const QString &line)
{
    static const Regex streets(
        u"(?i)(\\bjln\\b|\\btaman\\b|\\bkawasan\\b|\\blorong\\b|\\bpersiaran\\b|\\bseksyen\\b|\\bsection\\b|"
        u"\\bstreet\\b|\\broad\\b|\\bfloor\\b|\\blevel\\b|\\bunit\\b|\\bmukim\\b|^\\W*(no|lot)\\b|^\\W*\\d{1,5}[a-z]?\\s*,|\\b\\d{5}\\b(?!-))"_s);
    return isForeignAddress(line) || streets.contains(line);
}

bool hasCompanyForm(const QString &line)
{
    static const Regex forms(u"(?i)(\\b[s5][a-z0-9]n\\.?\\s+b[a-z]{1,2}d?\\b|\\bs[dou0]n\\.?\\s+b[a-z]{2}\\b|"
                             u"\\bbhd\\b|\\bberhad\\b|\\b[s5]/b\\b|\\benterprises?\\b|\\btrading\\b|\\bltd\\b|"
                             u"\\blimited\\b|\\bllc\\b|\\binc\\b|\\bgmbh\\b|\\bag\\b|\\bs\\.a\\.|\\bsarl\\b|\\bsas\\b|"
                             u"\\bb\\.v\\.|\\bn\\.v\\.|\\bs\\.l\\.|\\bco\\.|\\bplc\\b|\\bllp\\b)"_s);
    return forms.contains(line);
}

bool isTillLine(const QString &line)
{
    const QStringList lowered = loweredWords(Characters::words(line));
    return (lowered.contains(u"total"_s) && Characters::hasNumeric(line)) || isColumnHeads(lowered);
}

QString companyName(const QString &line)
{
    const QString cleaned = clean(line);
    const QString name = withoutForms(cleaned);
    return withInitialsRead(graphemeCount(name) >= 2 ? name : cleaned);
}

std::optional<int> score(const QString &line, bool first, bool large)
{
    const QStringList words = Characters::words(line);
    if (!hasNameShape(line, words))
        return std::nullopt;
    const QStringList lowered = loweredWords(words);
    const bool company =
        std::any_of(lowered.cbegin(), lowered.cend(), [](const QString &word) { return companyEnds().contains(word); });
    if (!hasNameWords(line, lowered, company))
        return std::nullopt;
    const int base = company ? (first ? 5 : 3) : (first ? 2 : 0);
    return base + (large ? 1 : 0) + caseBonus(words);
}

std::optional<QString> sender(const FileContent &content)
{
    if (auto known = knownSender(content))
        return known;
    if (auto paid = payee(content))
        return paid;
    if (auto labelled = labelledSender(Classifier::lines(content.text, 14)))
        return labelled;
    if (auto block = blockSender(beforeRecipient(Classifier::lines(content.text, 12))))
        return companyName(*block);
    if (auto thanked = thankedShop(Classifier::lines(content.text)))
        return companyName(*thanked);
    if (auto site = siteShop(content.text))
        return site;
    if (auto merchant = slipMerchant(Classifier::lines(content.text), isNeverSender))
        return companyName(*merchant);
    if (auto signature = taxLineShop(Classifier::lines(content.text)))
        return companyName(*signature);
    if (auto top = topSender(beforeRecipient(Classifier::lines(content.text, 5)), content.headings))
        return companyName(*top);
    if (auto address = addressShop(content.text))
        return address;
    return std::nullopt;
}

std::optional<QString> kindHeading(const FileContent &content)
{
    for (const QString &candidate : content.headings + Classifier::lines(content.text, 6)) {
        if (auto heading = headingOf(candidate))
            return heading;
    }
    return std::nullopt;
}

} // namespace pellam::Letterhead
