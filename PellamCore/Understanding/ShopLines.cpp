// Shop lines of receipts in seven languages: what never names the shop, and where the shop signs below the items.
#include "Understanding/ShopLines.h"

#include "Foundation/Regex.h"
#include "Understanding/Letterhead.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::Letterhead {

namespace {

// Letters only, lower case: "Cave-Dubreuil" and "CAVE DUBREUIL" read alike.
QString letters(const QString &text)
{
    QString kept;
    for (const QChar c : text.toLower()) {
        // Digits stay too, so "Bar 24" matches "bar24" but not "bar25".
        if (c.isLetterOrNumber())
            kept += c;
    }
    return kept;
}

QString capitalised(const QString &name)
{
    QStringList words = name.split(u'-', Qt::SkipEmptyParts);
    // Skipping empty parts in the split keeps every word non-empty, which word[0] relies on:
    // "a--b" gives "A B".
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}

// The heading of a card terminal's slip.
const Regex &slipHeading()
{
    // Anchored at both ends, so the heading must stand alone: "*** Girocard ***" counts, "Girocard
    // 12,50" does not.
    static const Regex heading(u"(?i)^\\W*(kartenzahlung|girocard|ec-karte|kundenbeleg|carte\\s+bancaire|"
                               u"paiement\\s+(par\\s+)?carte|tarjeta|pago\\s+con\\s+tarjeta|pagamento\\s+pos|"
                               u"pagamento\\s+elettronico|pinbetaling|betaalautomaat|multibanco|pagamento\\s+"
                               u"com\\s+cartão|card\\s+payment|contactless)\\W*$"_s);
    return heading;
}

} // namespace

const Regex &taxLabel()
{
    // Bounded only in front, so "ust-?id" also matches the start of "USt-IdNr.".
    static const Regex label(u"(?i)\\b(ust-?id|ust\\.?-?idnr|steuer-?nr|siret|siren|tva\\s+fr|nif|cif|p\\.\\s?iva|"
                             u"partita\\s+iva|kvk|btw-?nr|nipc|vat\\s+reg)"_s);
    return label;
}

bool isShopNotice(const QString &line)
{
    static const Regex greeting(u"(?i)^\\W*(herzlich\\s+)?(willkommen|bienvenue|bienvenido|benvenut[io]|welkom|"
                                u"bem-vind[oa]|welcome)\\b"_s);
    // In a range of times the closing one needs a separator: "6:00-18:30" counts, a bare "10-12"
    // does not.
    static const Regex hours(
        u"(?i)\\b(öffnungszeiten|geöffnet|ouvert|horario|orario|geopend|aberto|open\\s+daily|"
        u"opening\\s+hours|7j/7)\\b|\\b(mo|di|lu|lun|ma|mon|tue)\\s*[-–]\\s*(fr|sa|so|sam|ven|"
        u"vie|sab|sáb|zo|fri|sat|sun)\\b|\\b\\d{1,2}[:.h]?\\d{0,2}\\s*+(uhr|h|am|pm)?\\s*+[-–]\\s*+"
        u"\\d{1,2}[:.h]\\d{0,2}"_s);
    static const Regex age(u"(?i)\\b(seit|since|depuis|desde|dal|sinds|est\\.?)\\s+(18|19|20)\\d{2}\\b"_s);
    // Case matters here, and the lookbehind keeps the tail of a capitalised word from counting:
    // "Frisch gebacken seit" holds two such words, not three.
    static const Regex lowerWord(u"(?<![\\p{L}\\p{N}])\\p{Ll}\\p{L}{3,}"_s);
    return greeting.contains(line) || hours.contains(line) || age.contains(line) ||
           lowerWord.matches(line).size() >= 2 || slipHeading().contains(line);
}

std::optional<QString> slipMerchant(const QStringList &lines, bool (*never)(const QString &))
{
    static const Regex named(u"^[^\\p{N}]*\\p{L}{3,}[^\\p{N}]*$"_s);
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        if (!slipHeading().contains(lines[index]))
            continue;
        // Blank and rejected lines use up the three as well; when none fits, the search goes on to
        // the next heading.
        for (qsizetype below = index + 1; below < lines.size() && below <= index + 3; ++below) {
            const QString line = lines[below].trimmed();
            if (named.contains(line) && !never(line))
                return line;
        }
    }
    return std::nullopt;
}

std::optional<QString> addressShop(const QString &text)
{
    // Recognition may turn the dot into a comma or put a space beside it, so both are accepted.
    // The lookbehind and the possessive "++" stop retries from inside a long local part.
    static const Regex mail(u"(?i)(?<![a-z0-9._-])[a-z0-9._-]++@([a-z][a-z0-9-]{2,})\\s?[.,]\\s?[a-z]{2,6}\\b"_s);
    static const Regex site(u"(?i)\\bwww\\s?[.,]\\s?([a-z][a-z0-9-]{2,})\\s?[.,]\\s?[a-z]{2,6}\\b"_s);
    QList<Regex::Match> found = mail.matches(text);
    if (found.isEmpty() && taxLabel().contains(text))
        found = site.matches(text);
    if (found.isEmpty())
        return std::nullopt;
    const QString name = found.last().captured(text, 1).toLower();
    const QString wanted = letters(name);
    for (const QString &line : text.split(u'\n')) {
        // The whole line must match: "cave-dubreuil" becomes "cavedubreuil", as does "CAVE
        // DUBREUIL", whereas "CAVE DUBREUIL SARL" does not and leaves the capitalised name.
        // Requiring a space passes over lines that merely repeat the hyphenated form.
        if (letters(line) == wanted && line.contains(u' '))
            return line.trimmed();
    }
    return capitalised(name);
}

std::optional<QString> taxLineShop(const QStringList &lines)
{
    for (qsizetype index = lines.size() - 1; index >= 0; --index) {
        const auto found = taxLabel().firstMatch(lines[index]);
        if (!found)
            continue;
        // ranges[0] is the whole match, so this cuts the line where the label begins.
        const QString before = clean(lines[index].left(found->ranges[0].start));
        if (hasCompanyForm(before))
            return before;
        // The first line has none above it. When neither place has a company form, the loop moves
        // up to an earlier tax line.
        if (index > 0 && hasCompanyForm(lines[index - 1]))
            return clean(lines[index - 1]);
    }
    return std::nullopt;
}

} // namespace pellam::Letterhead
