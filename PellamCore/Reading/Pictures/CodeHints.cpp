// The code hints in their fixed order, and the page-words test over a text's start, word by word.
#include "Reading/Pictures/CodeHints.h"

#include "Foundation/UnicodeText.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Codes {

namespace {

constexpr qsizetype windowCharacters = 6000;
// Letters a word may go on by after a hint: plural and case endings ("invoices", "Rechnungen", "билета"), never a
// longer word that only starts like one ("billing").
constexpr qsizetype endingLetters = 2;

// Hints that are stems rather than words: any ending may follow.
bool isStem(const QString &hint)
{
    return hint == u"посадоч"_s;
}

// Chinese and Japanese set no spaces between words, Korean and Arabic join particles and articles to them: in these
// scripts a hint is matched anywhere.
bool joinsWords(const QString &hint)
{
    return std::any_of(hint.cbegin(), hint.cend(), [](QChar unit) {
        switch (unit.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Arabic:
            return true;
        default:
            return false;
        }
    });
}

bool isWordLetter(QChar unit)
{
    return unit.isLetter() || unit.isMark();
}

// The text in lower case: ASCII letters at once, other text through Qt's tables, which cost more than the search.
QString lowered(const QString &text)
{
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.unicode() < 0x80; }))
        return text.toLower();
    QString lower = text;
    for (QChar &unit : lower) {
        if (unit >= u'A' && unit <= u'Z')
            unit = QChar(unit.unicode() + (u'a' - u'A'));
    }
    return lower;
}

// Whether `window` holds `hint` anywhere; its first unit, looked for first, is seldom there.
bool holds(const QString &window, const QString &hint)
{
    const qsizetype first = window.indexOf(hint.front());
    return first >= 0 && window.indexOf(hint, first) >= 0;
}

// Whether `hint`, found in `text` at the start of a word at `at`, stands there as a word of its own, with a short
// ending, or as a stem.
bool standsAt(const QString &text, qsizetype at, const QString &hint)
{
    qsizetype end = at + hint.size();
    while (end < text.size() && isWordLetter(text[end]))
        ++end;
    return isStem(hint) || end - (at + hint.size()) <= endingLetters;
}

// The hints apart: those of scripts that join words, matched anywhere, and the others by their first unit, matched
// only where a word starts. A text is read once for the latter, however many hints there are.
struct SortedHints
{
    QStringList anywhere;
    QHash<char16_t, QStringList> byFirstUnit;
};

const SortedHints &sortedHints()
{
    static const SortedHints sorted = [] {
        SortedHints made;
        for (const QString &hint : hints()) {
            if (joinsWords(hint))
                made.anywhere.append(hint);
            else
                made.byFirstUnit[hint.front().unicode()].append(hint);
        }
        return made;
    }();
    return sorted;
}

} // namespace

const QStringList &hints()
{
    static const QStringList words{
        u"boarding"_s,  u"gate"_s,          u"seat"_s,         u"pnr"_s,      u"flight"_s,      u"iban"_s,
        u"upi"_s,       u"gstin"_s,         u"irn"_s,          u"pix"_s,      u"qr"_s,          u"e-invoice"_s,
        u"bordkarte"_s, u"flug"_s,          u"embarquement"_s, u"embarque"_s, u"imbarco"_s,     u"instapkaart"_s,
        u"vlucht"_s,    u"vuelo"_s,         u"volo"_s,         u"voo"_s,      u"搭乗"_s,        u"登机"_s,
        u"탑승"_s,      u"посадоч"_s,       u"рейс"_s,         u"बोर्डिंग"_s,   u"उड़ान"_s,        u"صعود"_s,
        u"biniş"_s,     u"uçuş"_s,          u"penerbangan"_s,  u"zahlbar"_s,  u"überweisung"_s, u"virement"_s,
        u"bonifico"_s,  u"transferencia"_s, u"zahlteil"_s,     u"payable"_s,  u"pay by"_s,      u"pay now"_s,
        u"scan"_s,      u"invoice"_s,       u"bill"_s,         u"rechnung"_s, u"facture"_s,     u"factura"_s,
        u"fattura"_s,   u"factuur"_s,       u"fatura"_s,       u"faktur"_s,   u"請求"_s,        u"发票"_s,
        u"청구"_s,      u"счёт"_s,          u"счет"_s,         u"बिल"_s,      u"فاتورة"_s,      u"ticket"_s,
        u"billet"_s,    u"billete"_s,       u"biglietto"_s,    u"bilhete"_s,  u"fahrkarte"_s,   u"乗車券"_s,
        u"火车票"_s,    u"승차권"_s,        u"билет"_s,        u"bilet"_s,    u"tiket"_s,
    };
    return words;
}

bool mentionsCodes(const QString &text)
{
    const QString window = lowered(leadingGraphemes(text, windowCharacters));
    const SortedHints &sorted = sortedHints();
    if (std::any_of(sorted.anywhere.begin(), sorted.anywhere.end(),
                    [&window](const QString &hint) { return holds(window, hint); }))
        return true;
    for (qsizetype at = 0; at < window.size(); ++at) {
        if (at > 0 && isWordLetter(window[at - 1]))
            continue;
        const auto starting = sorted.byFirstUnit.constFind(window[at].unicode());
        if (starting == sorted.byFirstUnit.cend())
            continue;
        for (const QString &hint : *starting) {
            if (QStringView(window).sliced(at).startsWith(hint) && standsAt(window, at, hint))
                return true;
        }
    }
    return false;
}

} // namespace pellam::Codes
