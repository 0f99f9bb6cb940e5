// The measures of a picture's text reading: how good it is, and which parts of it are useful.
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Pictures/Eyes.h"

#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Eyes {

namespace {

// Judges a text reading by its characters and sorts its lines by their place in the picture. Text
// is cut into user-perceived characters, which a census counts by class; the word, letter, junk
// and garbled measures build on those counts, and the verdicts on junk and misreading build on the
// measures. Headings and joined rows also use the heights, tops, lefts and rights, lists that run
// parallel to the lines, so one index means the same line in each. The word sets here decide which
// lines pass as labels when rows are joined.
const QSet<QString> &labelWords()
{
    // Entries must be lower-case and made of letters only, because they are compared with the
    // output of letterWords(), which lower-cases the text and splits it at everything else.
    static const QSet<QString> words{
        u"total"_s,    u"subtotal"_s,  u"sub"_s,     u"grand"_s,        u"amount"_s,      u"due"_s,
        u"payable"_s,  u"balance"_s,   u"date"_s,    u"invoice"_s,      u"bill"_s,        u"receipt"_s,
        u"no"_s,       u"number"_s,    u"paid"_s,    u"cash"_s,         u"change"_s,      u"tax"_s,
        u"vat"_s,      u"gst"_s,       u"cgst"_s,    u"sgst"_s,         u"igst"_s,        u"net"_s,
        u"gross"_s,    u"fare"_s,      u"price"_s,   u"payment"_s,      u"issue"_s,       u"issued"_s,
        u"to"_s,       u"pay"_s,       u"gesamt"_s,  u"gesamtbetrag"_s, u"summe"_s,       u"betrag"_s,
        u"zu"_s,       u"zahlender"_s, u"datum"_s,   u"rechnung"_s,     u"rechnungsnr"_s, u"montant"_s,
        u"à"_s,        u"payer"_s,     u"ttc"_s,     u"facture"_s,      u"importe"_s,     u"a"_s,
        u"pagar"_s,    u"fecha"_s,     u"factura"_s, u"totale"_s,       u"importo"_s,     u"da"_s,
        u"pagare"_s,   u"data"_s,      u"fattura"_s, u"valor"_s,        u"totaal"_s,      u"te"_s,
        u"betalen"_s,  u"bedrag"_s,    u"factuur"_s, u"итого"_s,        u"сумма"_s,       u"к"_s,
        u"оплате"_s,   u"дата"_s,      u"कुल"_s,      u"राशि"_s,         u"दिनांक"_s,       u"الإجمالي"_s,
        u"المبلغ"_s,   u"المستحق"_s,   u"التاريخ"_s, u"toplam"_s,       u"tutar"_s,       u"tarih"_s,
        u"ödenecek"_s, u"jumlah"_s,    u"tanggal"_s, u"tagihan"_s,
    };
    return words;
}

// A word here has an effect only if labelWords() holds it too: without a closing colon,
// looksLikeLabel() wants every word in that set and at least one in this.
const QSet<QString> &amountWords()
{
    static const QSet<QString> words{
        u"total"_s,   u"subtotal"_s, u"amount"_s,  u"balance"_s, u"due"_s,          u"payable"_s, u"paid"_s,
        u"cash"_s,    u"change"_s,   u"fare"_s,    u"gesamt"_s,  u"gesamtbetrag"_s, u"summe"_s,   u"betrag"_s,
        u"montant"_s, u"importe"_s,  u"totale"_s,  u"importo"_s, u"valor"_s,        u"totaal"_s,  u"bedrag"_s,
        u"итого"_s,   u"сумма"_s,    u"कुल"_s,      u"राशि"_s,    u"الإجمالي"_s,     u"المبلغ"_s,  u"toplam"_s,
        u"tutar"_s,   u"jumlah"_s,   u"tagihan"_s,
    };
    return words;
}

// Whole labels in scripts that put no spaces between words or may leave them out. They are
// compared with the entire stripped line, not word by word.
const QSet<QString> &joinedLabels()
{
    static const QSet<QString> labels{
        u"合計"_s, u"合计"_s, u"小計"_s,       u"小计"_s,       u"総計"_s,     u"总计"_s,
        u"金额"_s, u"金額"_s, u"日付"_s,       u"日期"_s,       u"합계"_s,     u"금액"_s,
        u"날짜"_s, u"소계"_s, u"ご請求金額"_s, u"お支払金額"_s, u"应付金额"_s, u"청구금액"_s,
    };
    return labels;
}

// One user-perceived character, classed by its first scalar.
struct Character
{
    QString text;
    char32_t first = 0;

    bool isLetter() const { return QChar::isLetter(first); }
    bool isNumber() const { return QChar::isNumber(first); }
    bool isUpper() const { return QChar::isUpper(first); }
    bool isLower() const { return QChar::isLower(first); }
    bool isPunctuation() const { return QChar::isPunct(first); }
};

QList<Character> charactersOf(const QString &text)
{
    QList<Character> characters;
    // Classing a cluster by its first scalar keeps combining signs with their base: "राशि" stays
    // one run of letters, though its vowel signs are marks and not letters. Going through UCS-4
    // also keeps surrogate pairs whole.
    for (const QString &cluster : graphemes(text))
        characters.append({cluster, QStringView(cluster).toUcs4().value(0)});
    return characters;
}

// Counts of characters by class, over a whole text.
struct Census
{
    qsizetype characters = 0;
    qsizetype letters = 0;
    qsizetype numbers = 0;
};

Census census(const QList<Character> &characters)
{
    Census counted;
    for (const Character &c : characters) {
        ++counted.characters;
        counted.letters += c.isLetter() ? 1 : 0;
        counted.numbers += c.isNumber() ? 1 : 0;
    }
    return counted;
}

Census census(const QString &text)
{
    return census(charactersOf(text));
}

// `text` without the given characters at either end.
QString trimmedOf(const QString &text, const QString &characters)
{
    // Compares single UTF-16 units, so each character to strip must fit in one unit, as U+FF1A
    // does.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The runs of characters of `text` that `keep` accepts, each as its characters.
template <typename Keep> QList<QList<Character>> runsOf(const QString &text, Keep keep)
{
    // The last run is the open one. A rejected character closes it only when it holds something,
    // so "a--b" gives two runs with no empty one between them.
    QList<QList<Character>> runs(1);
    for (const Character &c : charactersOf(text)) {
        if (keep(c))
            runs.last().append(c);
        else if (!runs.last().isEmpty())
            runs.append(QList<Character>());
    }
    // Still empty when the text was empty, had nothing to keep or ended in a rejected character.
    if (runs.last().isEmpty())
        runs.removeLast();
    return runs;
}

QString joined(const QList<Character> &characters)
{
    QString text;
    for (const Character &c : characters)
        text += c.text;
    return text;
}

// The letter runs of `text`, lower-cased.
QStringList letterWords(const QString &text)
{
    QStringList words;
    for (const QList<Character> &run : runsOf(text.toLower(), [](const Character &c) { return c.isLetter(); }))
        words.append(joined(run));
    return words;
}

// The letter counts of the pieces between characters that are neither letters nor numbers, for pieces with 3 or
// more letters.
QList<qsizetype> wordLetters(const QStringList &lines)
{
    QList<qsizetype> counts;
    for (const QString &line : lines) {
        for (const QList<Character> &piece :
             runsOf(line, [](const Character &c) { return c.isLetter() || c.isNumber(); })) {
            // Digits hold a piece together but don't count: "a1b2c3" is one piece of 3 letters,
            // while "ab12" has 2 and is dropped.
            const qsizetype letters = census(piece).letters;
            if (letters >= 3)
                counts.append(letters);
        }
    }
    return counts;
}

// Every line split at the space character only, empty tokens dropped.
QStringList tokensOf(const QStringList &lines)
{
    QStringList tokens;
    for (const QString &line : lines)
        tokens += line.split(u' ', Qt::SkipEmptyParts);
    return tokens;
}

// A token whose letters switch between upper and lower case too often to be a word, or a letters-and-digits mix
// that is no code such as "REF-12" or "12kg".
bool isGarbled(const QList<Character> &token)
{
    static const Regex code(u"(?i)^[a-z]{1,5}-?\\d+$|^\\d+[a-z]{1,3}$"_s);
    int changes = 0;
    std::optional<bool> upper;
    for (const Character &c : token) {
        // Letters without case, as in Arabic or Chinese, neither count as a switch nor reset the
        // last case seen.
        if (!c.isLetter() || (!c.isUpper() && !c.isLower()))
            continue;
        // "iPhone" switches twice and passes the limit below; "ToTaL" switches four times and is
        // garbled.
        if (upper && *upper != c.isUpper())
            ++changes;
        upper = c.isUpper();
    }
    const Census counted = census(token);
    // Tokens such as "4x" have too little to judge. This also keeps first() and last() below off
    // an empty token.
    if (counted.letters < 2)
        return false;
    // Without digits, or with both ends letters or both ends not, only the case switches decide.
    // Otherwise the token must also have the shape of a code: "ab1c2" starts with a letter, ends
    // with a digit and fits neither pattern, so it is garbled.
    if (counted.numbers == 0 || token.first().isLetter() == token.last().isLetter())
        return changes > 2;
    return changes > 2 || !code.contains(joined(token));
}

} // namespace

int Reading::words() const
{
    return int(wordLetters(lines).size());
}

// Sums only the pieces that words() counts: "to pay 12" has 1 word and 3 letters, as "to" is too
// short.
int Reading::letters() const
{
    const QList<qsizetype> counts = wordLetters(lines);
    return int(std::accumulate(counts.begin(), counts.end(), qsizetype(0)));
}

double Reading::junk() const
{
    const QStringList tokens = tokensOf(lines);
    // Avoids dividing by zero; a reading without text therefore has no junk.
    if (tokens.isEmpty())
        return 0;
    const auto junkTokens = std::count_if(tokens.begin(), tokens.end(), [](const QString &token) {
        // A single digit saves a token. Of "to", "pay", "-" and "12", the first and third are
        // junk, which gives 0.5.
        const Census counted = census(token);
        return counted.letters < 3 && counted.numbers == 0;
    });
    return double(junkTokens) / double(tokens.size());
}

double Reading::garbled() const
{
    QList<QList<Character>> kept;
    for (const QString &token : tokensOf(lines)) {
        QList<Character> characters = charactersOf(token);
        // Strips the ends so that "(REF-12)," is judged as "REF-12". Punctuation inside the token
        // stays.
        while (!characters.isEmpty() && characters.first().isPunctuation())
            characters.removeFirst();
        while (!characters.isEmpty() && characters.last().isPunctuation())
            characters.removeLast();
        if (characters.size() >= 3)
            kept.append(std::move(characters));
    }
    // With three tokens a single bad one would give 0.33 and pass the 0.3 limit of readsAsJunk();
    // with four it gives 0.25 and does not.
    if (kept.size() < 4)
        return 0;
    return double(std::count_if(kept.begin(), kept.end(), isGarbled)) / double(kept.size());
}

int Reading::devanagari() const
{
    int count = 0;
    for (const QString &line : lines) {
        // Counts scalars and not user-perceived characters, so vowel signs add to the number:
        // "कुल" counts as 3.
        for (const char32_t scalar : line.toUcs4())
            count += scalar >= 0x0900 && scalar <= 0x097F ? 1 : 0;
    }
    return count;
}

bool Reading::readsAsJunk() const
{
    return junk() > 0.35 || garbled() > 0.3;
}

bool Reading::looksMisread(const QStringList &languages) const
{
    if (readsAsJunk())
        return true;
    // Letters beyond English read with high confidence are another language read well, not a misreading.
    constexpr double sureOfForeignLetters = 0.85;
    // Foreign letters are evidence only when the reading was for English alone or for no stated
    // language, and was not confident.
    if ((!languages.isEmpty() && languages != QStringList{u"eng"_s}) || confidence >= sureOfForeignLetters)
        return false;
    int foreign = 0;
    for (const char32_t scalar : lines.join(QString()).toUcs4()) {
        const bool ascii = (scalar >= u'A' && scalar <= u'Z') || (scalar >= u'a' && scalar <= u'z');
        foreign += !ascii && u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC) ? 1 : 0;
    }
    // One such letter is let through, as in "Café"; two, as in "Müller Straße", mark a misreading.
    return foreign > 1;
}

QString Reading::summary() const
{
    return QString::asprintf("%d words, %d letters, junk %.2f, sure %.2f", words(), letters(), junk(), confidence) +
           (looksMisread() ? u", misread"_s : QString()) + u": "_s + leadingGraphemes(lines.join(u" / "_s), 70);
}

QStringList Reading::headings() const
{
    // Too few lines for a typical height to mean much, so all of them count as headings.
    if (lines.size() < 3)
        return lines;
    if (heights.isEmpty())
        return {};
    QList<double> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    // The median, taken from a sorted copy because heights must stay parallel to lines. For an
    // even count it is the upper of the two middle values.
    const double typical = sorted.at(sorted.size() / 2);
    QList<qsizetype> candidates;
    const qsizetype walked = std::min({lines.size(), heights.size(), tops.size()});
    for (qsizetype i = 0; i < walked; ++i) {
        // With a typical height of 0.02, a line needs at least 0.025 and a top above the 0.45
        // mark.
        if (heights.at(i) >= 1.25 * typical && tops.at(i) < 0.45)
            candidates.append(i);
    }
    // Tallest first; the stable sort leaves lines of equal height in reading order. The result
    // keeps this order, not that of the page.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](qsizetype a, qsizetype b) { return heights.at(a) > heights.at(b); });
    QStringList result;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, candidates.size()); ++i)
        result.append(lines.at(candidates.at(i)));
    return result;
}

QStringList Reading::rowLines() const
{
    const qsizetype n = lines.size();
    // Without a full set of positions nothing can be matched, so the lines come back as they are.
    if (n <= 1 || heights.size() != n || tops.size() != n || lefts.size() != n || rights.size() != n)
        return lines;
    QList<bool> used(n, false);
    QStringList result;
    for (qsizetype i = 0; i < n; ++i) {
        if (used.at(i))
            continue;
        used[i] = true;
        QString line = lines.at(i);
        if (looksLikeLabel(line)) {
            const double centre = tops.at(i) + heights.at(i) / 2;
            QList<qsizetype> beside;
            // Every line before i is already used by now, so only later lines can join this label.
            for (qsizetype j = 0; j < n; ++j) {
                // Must start right of the label's end, with 0.01 of overlap allowed: after a label
                // ending at 0.30, anything beyond 0.29 qualifies.
                if (used.at(j) || lefts.at(j) <= rights.at(i) - 0.01)
                    continue;
                const double otherCentre = tops.at(j) + heights.at(j) / 2;
                // Heights of 0.020 and 0.024 allow the centres to differ by less than 0.012.
                const bool sameRow = std::abs(otherCentre - centre) < 0.6 * std::min(heights.at(i), heights.at(j));
                // The same ratio limits both directions: beside a label 0.020 high, a line must be
                // between 0.014 and about 0.0286.
                const bool sameSize = heights.at(j) > 0.7 * heights.at(i) && heights.at(j) < heights.at(i) / 0.7;
                if (sameRow && sameSize)
                    beside.append(j);
            }
            std::stable_sort(beside.begin(), beside.end(),
                             [this](qsizetype a, qsizetype b) { return lefts.at(a) < lefts.at(b); });
            // Only the nearest neighbour is tried. If it is no value the label stays alone, so it
            // can't take a number from a column further on.
            if (!beside.isEmpty() && looksLikeValue(lines.at(beside.first()))) {
                line += u' ' + lines.at(beside.first());
                // Keeps the outer loop from giving the value a second time as a line of its own.
                used[beside.first()] = true;
            }
        }
        result.append(line);
    }
    return result;
}

bool Reading::looksLikeLabel(const QString &line)
{
    const QString t = line.trimmed();
    const Census counted = census(t);
    // One digit is allowed, as in "Tax 1"; two or more suggest the line already holds a value.
    if (counted.characters > 32 || counted.letters == 0 || counted.numbers > 1)
        return false;
    const QString core = trimmedOf(t, u":\uFF1A.#"_s);
    // A colon left inside means that text follows the label, as in "Total: EUR".
    if (core.contains(u':'))
        return false;
    if (joinedLabels().contains(core))
        return true;
    const QStringList words = letterWords(core);
    const bool fewWords = !words.isEmpty() && words.size() <= 4;
    // A closing colon is enough for up to four words of any kind, so "Table no:" passes without
    // being in the sets.
    if (t.endsWith(u':') || t.endsWith(QChar(0xFF1A)))
        return fewWords;
    // "Total due" passes. "Invoice date" has only known words but no amount word, and fails.
    return fewWords &&
           std::all_of(words.begin(), words.end(), [](const QString &w) { return labelWords().contains(w); }) &&
           std::any_of(words.begin(), words.end(), [](const QString &w) { return amountWords().contains(w); });
}

bool Reading::looksLikeValue(const QString &line)
{
    static const Regex letterColon(u"\\p{L}\\s*:"_s);
    const QString t = line.trimmed();
    const Census counted = census(t);
    // "EUR 12.50" passes with 4 digits and 3 letters. A letter before a colon marks a label with
    // its value, as in "VAT: 19", while "12:30" is still a value.
    return counted.characters <= 28 && counted.numbers >= 2 && counted.letters < 6 && !letterColon.contains(t);
}

} // namespace pellam::Eyes
