// Title-like lines by their shape, and a transcript's topic past its greetings.
#include "Understanding/TitleLines.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"

#include <unicode/uchar.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

// Two searches over plain text that share the character tests below. For titles, each line is
// stripped of outer spaces and punctuation, loses a dated tail, and must then pass tests on its
// words, length, share of letters and wording. For a topic, the text is cut at sentence marks, and
// the first sentence that is long enough and no mere greeting is reshaped. Spaces, punctuation and
// letters are mostly judged by code point, so that a surrogate pair is read whole, while the
// limits on a title's length count graphemes.
char32_t codePointAt(const QString &text, qsizetype at)
{
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return text.at(at).unicode();
}

bool isPunctuation(char32_t c)
{
    return U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK;
}

// Tab to carriage return and U+0085 are control characters to Unicode, not separators, so the
// category masks alone would miss them.
bool isSpaceOrPunctuation(char32_t c)
{
    return isPunctuation(c) || (U_GET_GC_MASK(UChar32(c)) & U_GC_Z_MASK) || (c >= 0x09 && c <= 0x0D) || c == 0x85;
}

// The text without the characters that `trims` picks at either end.
QString trimmed(const QString &text, bool (*trims)(char32_t))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trims(codePointAt(text, start)))
        start += codePointAt(text, start) > 0xFFFF ? 2 : 1;
    while (end > start) {
        // Steps back over both halves of a surrogate pair, so that the test sees the character and
        // not its low half; the bound keeps the step from passing `start`.
        const qsizetype last = text.at(end - 1).isLowSurrogate() && end - 2 >= start ? end - 2 : end - 1;
        if (!trims(codePointAt(text, last)))
            break;
        end = last;
    }
    return text.mid(start, end - start);
}

bool isDashOrBar(QChar c)
{
    return c == u'-' || c == u'–' || c == u'—' || c == u'|';
}

// White space as the regular-expression engine's \s reads it.
bool isPatternSpace(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || (U_GET_GC_MASK(c.unicode()) & U_GC_Z_MASK);
}

// Where a tail after a dash or bar starts: white space, the line's last dash or bar, white space, then the rest of
// the line holding a digit. -1 when there is none. One pass, where the pattern for it would backtrack over long lines.
qsizetype tailStart(const QString &line)
{
    const auto dash = std::find_if(line.crbegin(), line.crend(), isDashOrBar);
    // Turns the reverse iterator into an index: in "a - 1" the dash lies 3 steps before crend(),
    // which gives 2. Without a dash the result is -1, rejected below together with a dash at
    // either end.
    const qsizetype at = line.crend() - dash - 1;
    if (at <= 0 || at + 1 >= line.size() || !isPatternSpace(line[at - 1]) || !isPatternSpace(line[at + 1]))
        return -1;
    bool digit = false;
    for (qsizetype i = at + 2; i < line.size() && !digit; i += codePointAt(line, i) > 0xFFFF ? 2 : 1)
        digit = u_isdigit(UChar32(codePointAt(line, i)));
    if (!digit)
        return -1;
    // The whole run of white space before the dash belongs to the tail, so the line is cut right
    // after its last word.
    qsizetype start = at - 1;
    while (start > 0 && isPatternSpace(line[start - 1]))
        --start;
    return start;
}

// "Quarterly Report – March 2024" without its dated tail; other lines as they are.
QString withoutDatedTail(const QString &line)
{
    // The month letters match anywhere in the tail, so "March" counts as well as "Mar".
    static const Regex dateLike(
        u"(19|20)\\d\\d|\\d{1,2}[/.]\\d{1,2}[/.]\\d{2,4}|jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec"_s,
        Regex::caseInsensitive);
    // The line stays whole when fewer than 6 characters would be left: "Plan – March 2024" keeps
    // its date, because "Plan" has only 4.
    const qsizetype start = tailStart(line);
    if (start < 0 || graphemeCount(line.left(start)) < 6 || !dateLike.contains(line.mid(start)))
        return line;
    return line.left(start);
}

qsizetype wordCount(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts).size();
}

// Judges a grapheme by its first code point, so a letter followed by a combining accent counts as
// one letter.
bool isLetter(const QString &character)
{
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(codePointAt(character, 0)), UCHAR_ALPHABETIC);
}

std::optional<QString> titleOf(const QString &line)
{
    const QString title = withoutDatedTail(trimmed(line, isSpaceOrPunctuation));
    // Cheap tests come first: a text never has more graphemes than UTF-16 units, so one under 6
    // units needn't be split to be refused.
    const qsizetype words = wordCount(title);
    if (words < 2 || words > 10 || title.size() < 6)
        return std::nullopt;
    const QStringList characters = graphemes(title);
    if (characters.size() < 6 || characters.size() > 70)
        return std::nullopt;
    // Spaces and digits count as characters but not as letters: "Q3 Sales 2024" has 6 letters
    // among 13 characters, needs more than 9.1, and is refused.
    if (std::count_if(characters.cbegin(), characters.cend(), isLetter) <= 0.7 * double(characters.size()))
        return std::nullopt;
    const QString lower = Classifier::lowered(title);
    if (lower.contains(u"http"_s) || lower.contains(u"www."_s) || lower.contains(u'@') ||
        lower.startsWith(u"page "_s) || lower.startsWith(u"dear "_s))
        return std::nullopt;
    return title;
}

bool isGreeting(const QString &lowerSentence)
{
    static const QStringList openers = {u"hi"_s,   u"hello"_s,        u"hey"_s,          u"okay"_s,
                                        u"ok"_s,   u"so"_s,           u"alright"_s,      u"welcome"_s,
                                        u"guys"_s, u"good morning"_s, u"good evening"_s, u"thanks"_s};
    return std::any_of(openers.cbegin(), openers.cend(), [&](const QString &opener) {
        if (!lowerSentence.startsWith(opener))
            return false;
        // The opener must end as a word, or "history" would pass for "hi" and "some" for "so".
        const qsizetype after = opener.size();
        return lowerSentence.size() == after || lowerSentence[after] == u' ' || lowerSentence[after] == u',';
    });
}

// The sentence as a topic: without an opening filler word, its first character in upper case.
QString asTopic(QStringList words)
{
    static const QStringList fillers = {u"today"_s, u"now"_s, u"so"_s};
    // topic() hands over more than three words, so first() is valid and words remain after the
    // removal. Punctuation is trimmed for the comparison, so "Today," is dropped too.
    if (fillers.contains(trimmed(Classifier::lowered(words.first()), isPunctuation)))
        words.removeFirst();
    const QString joined = words.join(u' ');
    const QString first = leadingGraphemes(joined, 1);
    // The rest is cut by the length of the original character, since upper-casing can lengthen it
    // ("ß" becomes "SS").
    return first.toUpper() + joined.mid(first.size());
}

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedOfSpaces(QStringView text)
{
    while (!text.isEmpty() && isSpaceOrTab(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpaceOrTab(text.back()))
        text.chop(1);
    return text.toString();
}

} // namespace

QStringList titleLikeLines(const QString &text, qsizetype limit)
{
    QStringList titles;
    for (const QString &line : Classifier::lines(text, qMax(qsizetype(0), limit))) {
        if (const auto title = titleOf(line))
            titles.append(*title);
    }
    return titles;
}

std::optional<QString> topic(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        // Text without a closing mark runs to the end as the last sentence. Marks in a row give
        // empty sentences, which the word count passes over.
        qsizetype end = start;
        while (end < text.size() && text[end] != u'.' && text[end] != u'?' && text[end] != u'!')
            ++end;
        const QString sentence = trimmedOfSpaces(QStringView(text).sliced(start, end - start));
        start = end + 1;
        const QStringList words = sentence.split(u' ', Qt::SkipEmptyParts);
        if (words.size() <= 3)
            continue;
        const QString lower = Classifier::lowered(sentence);
        // "So today we look at budgets" opens like a greeting but is kept for its "today";
        // asTopic() then makes it "Today we look at budgets".
        if (isGreeting(lower) && !lower.contains(u"today"_s) && words.size() <= 8)
            continue;
        return asTopic(words);
    }
    return std::nullopt;
}

} // namespace pellam::TextClues
