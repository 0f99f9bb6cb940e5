// The plain form, whole-word search and lines, on ICU's case mappings, normalisation and grapheme clusters.
#include "Foundation/PlainText.h"

#include "Foundation/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Classifier {
namespace {

char32_t codePointAt(const QString &text, qsizetype at)
{
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(at + 1));
    return unit.unicode();
}

qsizetype unitsOf(char32_t codePoint)
{
    return QChar::requiresSurrogates(codePoint) ? 2 : 1;
}

int breakClass(char32_t codePoint)
{
    return u_getIntPropertyValue(UChar32(codePoint), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

bool isJamo(int type)
{
    return type == U_GCB_L || type == U_GCB_V || type == U_GCB_T || type == U_GCB_LV || type == U_GCB_LVT;
}

// True when no rule of extended grapheme clusters can join `next` to `current`: neither is a mark, joiner, prepended
// sign, regional indicator, Hangul jamo pair or CR LF. Anything else is left to ICU's rules.
bool surelyApart(char32_t current, char32_t next)
{
    // No rule joins two ASCII characters but CR LF.
    if (current < 0x80 && next < 0x80)
        return current != U'\r';
    const int before = breakClass(current);
    const int after = breakClass(next);
    if (after == U_GCB_EXTEND || after == U_GCB_ZWJ || after == U_GCB_SPACING_MARK)
        return false;
    switch (before) {
    case U_GCB_CR:
    case U_GCB_PREPEND:
    case U_GCB_ZWJ:
    case U_GCB_REGIONAL_INDICATOR:
        return false;
    default:
        return !(isJamo(before) && isJamo(after));
    }
}

// This thread's character break iterator. Making one loads ICU's rules, which costs more than most texts.
icu::BreakIterator *clusterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Walks a text's grapheme clusters. Most clusters are one code point, which the code points' break classes show
// at once; only where a rule may join code points does ICU's iterator decide.
class ClusterWalk
{
public:
    explicit ClusterWalk(const QString &text) : m_text(text), m_units(text.constData()), m_input(aliasOf(text)) {}

    // The end of the cluster that starts at `start`, a cluster boundary.
    qsizetype endOf(qsizetype start)
    {
        const char16_t unit = m_units[start].unicode();
        if (unit < 0x80 && unit != u'\r' && (start + 1 == m_text.size() || m_units[start + 1].unicode() < 0x80))
            return start + 1;
        const qsizetype next = start + unitsOf(codePointAt(m_text, start));
        if (next >= m_text.size() || surelyApart(codePointAt(m_text, start), codePointAt(m_text, next)))
            return next;
        if (!m_breaks) {
            m_breaks = clusterBreaks();
            if (!m_breaks)
                return next;
            m_breaks->setText(m_input);
        }
        const int32_t end = m_breaks->following(int32_t(start));
        return end == icu::BreakIterator::DONE ? m_text.size() : end;
    }

private:
    const QString &m_text;
    const QChar *m_units;
    const icu::UnicodeString m_input;
    icu::BreakIterator *m_breaks = nullptr;
};

bool isLetterOrNumber(char32_t codePoint)
{
    if (codePoint < 0x80)
        return (codePoint >= U'a' && codePoint <= U'z') || (codePoint >= U'A' && codePoint <= U'Z') ||
               (codePoint >= U'0' && codePoint <= U'9');
    return u_hasBinaryProperty(UChar32(codePoint), UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLineBreak(QChar unit)
{
    if (unit.unicode() > 0x0D && unit.unicode() < 0x2028 && unit.unicode() != 0x0085)
        return false;
    switch (unit.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isArabicLetter(char32_t codePoint)
{
    return codePoint >= 0x0620 && codePoint <= 0x064A;
}

// Writes a plain form, character by character.
class PlainWriter
{
public:
    // A writer with room for the plain form of `covered`: each character gives itself or one space, a "#" at most
    // the eight units of " number ", and a space opens and closes it.
    explicit PlainWriter(QStringView covered)
        : m_result(covered.size() + 7 * covered.count(u'#') + 2, Qt::Uninitialized), m_out(m_result.data())
    {
        *m_out++ = u' ';
    }

    // The character [begin, end), whose first code point is `first`.
    void add(const QChar *begin, const QChar *end, char32_t first)
    {
        if (isLetterOrNumber(first)) {
            if (end - begin == 1)
                *m_out++ = *begin;
            else
                m_out = std::copy(begin, end, m_out);
            m_atSpace = false;
        } else if (first == U'#' && end - begin == 1) {
            const QStringView number = m_atSpace ? u"number " : u" number ";
            m_out = std::copy(number.cbegin(), number.cend(), m_out);
            m_atSpace = true;
        } else if (!m_atSpace) {
            *m_out++ = u' ';
            m_atSpace = true;
        }
    }

    QString finished()
    {
        if (!m_atSpace)
            *m_out++ = u' ';
        m_result.truncate(m_out - m_result.constData());
        return std::move(m_result);
    }

private:
    QString m_result;
    QChar *m_out;
    bool m_atSpace = true;
};

// The plain form of the first `mostCharacters` characters of a lower-cased, composed text (all with -1), and the
// plain forms of its first `mostLines` lines (all with -1), in one walk over its characters. A line break is always
// a character of its own (a CR LF one character), so the walk cuts the lines where lines() cuts them.
struct PlainForms
{
    QString start;
    QStringList lines;
};

PlainForms plainForms(const QString &lower, qsizetype mostCharacters, qsizetype mostLines)
{
    PlainForms forms;
    const QChar *const units = lower.constData();
    const qsizetype size = lower.size();
    PlainWriter start(QStringView(lower).first(mostCharacters == 0 ? 0 : size));
    std::optional<PlainWriter> line;
    ClusterWalk walk(lower);
    qsizetype taken = 0;
    for (qsizetype at = 0; at < size && (taken != mostCharacters || forms.lines.size() != mostLines);) {
        const qsizetype end = walk.endOf(at);
        const char32_t first = end - at == 1 ? units[at].unicode() : codePointAt(lower, at);
        if (taken != mostCharacters) {
            start.add(units + at, units + end, first);
            ++taken;
        }
        if (forms.lines.size() != mostLines) {
            if (isLineBreak(units[at])) {
                if (line)
                    forms.lines.append(line->finished());
                line.reset();
            } else {
                if (!line) {
                    const qsizetype lineEnd =
                        std::find_if(units + at, units + size, [](QChar unit) { return isLineBreak(unit); }) - units;
                    line.emplace(QStringView(lower).sliced(at, lineEnd - at));
                }
                line->add(units + at, units + end, first);
            }
        }
        at = end;
    }
    if (line && forms.lines.size() != mostLines)
        forms.lines.append(line->finished());
    forms.start = start.finished();
    return forms;
}

} // namespace

QString composed(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString input = aliasOf(text);
    if (nfc->spanQuickCheckYes(input, status) == input.length() || U_FAILURE(status))
        return text;
    status = U_ZERO_ERROR;
    const icu::UnicodeString normal = nfc->normalize(input, status);
    if (U_FAILURE(status))
        return text;
    return QString(reinterpret_cast<const QChar *>(normal.getBuffer()), normal.length());
}

QString lowered(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                  reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // A few letters lower-case to more than one code unit (U+0130 to "i" and a combining dot).
        out.resize(length);
        status = U_ZERO_ERROR;
        length = u_strToLower(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                              reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "", &status);
    }
    if (U_FAILURE(status))
        return composed(text.toLower());
    out.resize(length);
    return composed(out);
}

QString plain(const QString &text, qsizetype mostCharacters)
{
    return plainForms(lowered(text), mostCharacters, 0).start;
}

// Case mappings and composition neither make nor take line breaks, nor do they join a character to the one before
// it: the lines of the lowered text are the lowered lines, and its characters the lowered characters.
QStringList plainLines(const QString &text, qsizetype mostLines)
{
    return plainForms(lowered(text), 0, mostLines).lines;
}

PlainStart plainStart(const QString &text, qsizetype mostCharacters, qsizetype mostLines)
{
    PlainForms forms = plainForms(lowered(text), mostCharacters, mostLines);
    return PlainStart{.text = std::move(forms.start), .lines = std::move(forms.lines)};
}

bool joinsWords(const QString &phrase)
{
    if (phrase.isEmpty())
        return false;
    static constexpr std::array<std::pair<char32_t, char32_t>, 6> spans{{
        {0x3040, 0x30FF}, // Hiragana and Katakana
        {0x3400, 0x9FFF}, // CJK ideographs and Extension A
        {0xF900, 0xFAFF}, // CJK compatibility ideographs
        {0xAC00, 0xD7AF}, // Hangul syllables
        {0x1100, 0x11FF}, // Hangul jamo
        {0x0E00, 0x0E7F}, // Thai
    }};
    const char32_t first = codePointAt(phrase, 0);
    for (const auto &[low, high] : spans)
        if (first >= low && first <= high)
            return true;
    return false;
}

bool has(const QString &phrase, const QString &text)
{
    const QString wanted = composed(phrase);
    const QString within = composed(text);
    if (joinsWords(wanted))
        return within.contains(wanted);
    if (within.contains(u' ' + wanted + u' '))
        return true;
    if (!wanted.isEmpty() && isArabicLetter(codePointAt(wanted, 0)) && !wanted.startsWith(u"ال"_s))
        return within.contains(u" ال"_s + wanted + u' ');
    return false;
}

QStringList lines(const QString &text, qsizetype mostLines)
{
    QStringList found;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size() && found.size() != mostLines; ++at) {
        if (at < text.size() && !isLineBreak(text.at(at)))
            continue;
        if (at > start)
            found.append(text.sliced(start, at - start));
        start = at + 1;
    }
    return found;
}

} // namespace pellam::Classifier
