// The words, passages, figures and chapters of questions, summaries and outlines.
#include "Search/FileQuestions.h"

#include "Foundation/UnicodeText.h"
#include "Search/QueryReader.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileQuestions {
namespace {

// The space separators and the tab; line breaks stay.
bool isBlank(char32_t c)
{
    // The tab is named apart because Unicode files it under control characters, not space
    // separators.
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// Works on whole code points, so a cut never falls inside a surrogate pair; text made of blanks
// alone comes out empty.
QString trimmedOfBlanks(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    qsizetype from = 0;
    qsizetype to = points.size();
    while (from < to && isBlank(points[from]))
        ++from;
    while (to > from && isBlank(points[to - 1]))
        --to;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + from), to - from);
}

// Letters and the plain apostrophe make words; everything else cuts.
QStringList letterWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const uint c : text.toUcs4()) {
        if (QChar::isLetter(c) || c == U'\'') {
            word.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1));
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // The last word has no cutting character after it, so it is added here.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// A keyword's plural ending off, counted in characters ("companies" → "company", "boxes" → "box").
QString stem(const QString &word)
{
    // The endings are tried from the longest to the shortest. "notes" shows why the middle rule
    // may fall through: its rest "not" has none of the listed endings, so the last rule makes it
    // "note". "class" keeps its double s.
    const qsizetype count = graphemeCount(word);
    if (count >= 5 && word.endsWith("ies"_L1))
        return word.chopped(3) + u'y';
    if (count >= 5 && word.endsWith("es"_L1)) {
        const QString rest = word.chopped(2);
        if (rest.endsWith(u's') || rest.endsWith(u'x') || rest.endsWith(u'z') || rest.endsWith("ch"_L1) ||
            rest.endsWith("sh"_L1))
            return rest;
    }
    if (count >= 4 && word.endsWith(u's') && !word.endsWith("ss"_L1))
        return word.chopped(1);
    return word;
}

// Non-overlapping occurrences, counted from the left.
qsizetype occurrences(const QString &text, const QString &stem)
{
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(stem); at >= 0; at = text.indexOf(stem, at + stem.size()))
        ++count;
    return count;
}

QString joined(const QStringList &characters, qsizetype from, qsizetype length)
{
    return characters.mid(from, length).join(QString());
}

} // namespace

const QSet<QString> &openers()
{
    static const QSet<QString> words{u"what"_s,  u"what's"_s, u"whats"_s, u"when"_s, u"how"_s,  u"who"_s,
                                     u"whose"_s, u"which"_s,  u"did"_s,   u"do"_s,   u"does"_s, u"why"_s};
    return words;
}

const QSet<QString> &questionWords()
{
    static const QSet<QString> words =
        openers() +
        QSet<QString>{u"much"_s, u"many"_s, u"long"_s, u"often"_s, u"cost"_s, u"costs"_s, u"total"_s, u"i"_s, u"my"_s};
    return words;
}

// Two words are never a question, even with a question mark. From three on, either the mark or an
// opening word is enough: "how much rent" passes without one.
bool isQuestion(const QString &text)
{
    const QString lowered = trimmedOfBlanks(text).toLower();
    const QStringList words = letterWords(lowered);
    if (words.size() < 3)
        return false;
    return lowered.endsWith(u'?') || openers().contains(words.first());
}

// Lets the query reader take the question apart first, then drops the words that merely ask,
// leaving those a file could hold.
QStringList keywords(const QString &question, const QDateTime &now, const LocalCalendar &calendar)
{
    QStringList words = QueryReader::read(question, now, calendar).words;
    words.removeIf([](const QString &word) { return questionWords().contains(word); });
    return words;
}

// Slides a window over the text and returns the one where the question's stems occur most often.
// Text that fits is returned whole.
QString passage(const QString &text, const QString &question, qsizetype length)
{
    const QStringList characters = graphemes(text);
    if (characters.size() <= length)
        return text;
    QStringList stems;
    for (const QString &word : keywords(question)) {
        const QString stemmed = stem(word);
        if (graphemeCount(stemmed) >= 3)
            stems.append(stemmed);
    }
    // Lower-cased one grapheme at a time, so that an index here means the same place in the
    // original characters even where lower case is longer.
    QStringList lowered;
    lowered.reserve(characters.size());
    for (const QString &character : characters)
        lowered.append(character.toLower());
    // Windows overlap by three quarters, so words near a border also fall together in another
    // window: a length of 900 steps by 225. The length must be at least 4, or the step would be 0
    // and the loop endless.
    const qsizetype step = length / 4;
    qsizetype best = 0;
    qsizetype bestScore = 0;
    for (qsizetype start = 0; start < lowered.size(); start += step) {
        const QString window = joined(lowered, start, length);
        qsizetype score = 0;
        for (const QString &stemmed : stems)
            score += occurrences(window, stemmed);
        // A strict comparison keeps the earliest of equal windows, and with no match at all the
        // start of the text.
        if (score > bestScore) {
            best = start;
            bestScore = score;
        }
    }
    return joined(characters, best, length);
}

// Gives the digit runs of two or more characters with their marks removed: "1,250.00" becomes
// "125000" and also "1250", while a lone "7" is left out.
QStringList figures(const QString &text)
{
    QStringList runs;
    QString run;
    bool previousIsNumber = false;
    // The added space ends a number that stands last in the text.
    for (const uint c : (text + u' ').toUcs4()) {
        const bool isNumber = QChar::isNumber(c);
        if (isNumber) {
            run.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1));
        } else if ((c == U',' || c == U'.') && previousIsNumber) {
            // A thousands or decimal mark inside a number: the run goes on.
        } else {
            if (run.toUcs4().size() >= 2)
                runs.append(run);
            run.clear();
        }
        // False after a mark, so a second mark or a space right behind it ends the run: "12, 50"
        // gives "12" and "50".
        previousIsNumber = isNumber;
    }
    QStringList expanded;
    for (const QString &figure : runs) {
        expanded.append(figure);
        // Lets a source's "12.00", kept as "1200", also vouch for "12" in an answer.
        if (figure.endsWith("00"_L1) && figure.toUcs4().size() > 3)
            expanded.append(figure.chopped(2));
    }
    return expanded;
}

// Compares figures, not wording: each figure in the answer must occur in the text or file name of
// a cited source, or of any source when none is cited. An answer without figures passes. A failed
// one loses its text but keeps the files, whereas a refusal gives neither.
Answer checked(const QString &text, const QList<Source> &cited, const QList<Source> &all)
{
    if (text.isEmpty() || QLocale().toLower(text).contains("not in these files"_L1))
        return {};
    const QList<Source> &pool = cited.isEmpty() ? all : cited;
    QSet<QString> allowed;
    QList<FileUrl> urls;
    for (const Source &source : pool) {
        for (const QString &figure : figures(source.text + u' ' + source.url.fileName()))
            allowed.insert(figure);
        urls.append(source.url);
    }
    const QStringList said = figures(text);
    const bool found = std::ranges::all_of(said, [&](const QString &figure) { return allowed.contains(figure); });
    return {found ? text : QString(), urls};
}

// About one part for every two minutes, from 1 to 8: 300 seconds is 2.5, rounded to 3, and 1200
// seconds is held to 8.
int partCount(double duration)
{
    const double parts = std::round(duration / 120);
    // Tested before the conversion, as turning NaN into an int is undefined.
    if (!std::isfinite(parts))
        return 1;
    return int(std::clamp(parts, 1.0, 8.0));
}

QList<RecordingOutline::Chapter> chapters(const QList<SpokenPiece> &pieces, double duration)
{
    const int parts = partCount(duration);
    const double partLength = duration / parts;
    QList<RecordingOutline::Chapter> groups;
    for (const SpokenPiece &piece : pieces) {
        // The number of groups so far marks the next border. With 360 seconds in 3 parts, a piece
        // at 130 opens the second group, as 130 is past 120. A piece opens at most one group, so
        // pieces must come in time order, and long silences can leave fewer groups than parts.
        if (groups.isEmpty() || (groups.size() < parts && piece.start >= partLength * double(groups.size())))
            groups.append({piece.start, QString(), piece.text});
        else
            groups.last().text += u' ' + piece.text;
    }
    // Titles wait until here because the texts are still growing in the loop above.
    for (RecordingOutline::Chapter &group : groups)
        group.title = firstWords(group.text);
    return groups;
}

QString firstWords(const QString &text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString title = words.mid(0, 6).join(u' ');
    // The ellipsis marks a real cut: six words stand as they are, seven become six and the mark.
    if (words.size() >= 7)
        title += u'…';
    return title;
}

// The language's name in that language itself, without its region: "de-AT" gives "Deutsch".
QString summaryLanguage(const QLocale &locale)
{
    const icu::Locale asked(locale.bcp47Name().toUtf8().constData());
    const char *code = asked.getLanguage();
    const icu::Locale own((code && *code) ? code : "en");
    icu::UnicodeString name;
    own.getDisplayLanguage(own, name);
    const QString named = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    // ICU hands back the bare code when it has no name for a language; that would say little in a
    // prompt, so English stands in.
    if (named.isEmpty() || named == QString::fromLatin1(own.getLanguage()))
        return u"English"_s;
    return named;
}

} // namespace pellam::FileQuestions
