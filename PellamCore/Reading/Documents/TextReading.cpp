// Reading text, web and rich-text files, and the clean-up every reader applies before text is kept.
#include "Reading/Documents/TextReading.h"

#include "Foundation/Logging.h"
#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"
#include "Platform/BoundedFile.h"
#include "Reading/Documents/RtfReader.h"

#include <QStringDecoder>
#include <QStringTokenizer>
#include <QVarLengthArray>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

char32_t firstScalar(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(0), text.at(1));
    return text.at(0).unicode();
}

bool isScalarCount1(QStringView text)
{
    return text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate());
}

bool isUppercaseLetter(const QString &character)
{
    const char32_t scalar = firstScalar(character);
    return QChar::isLetter(scalar) && QChar::isUpper(scalar);
}

bool isLetter(const QString &character)
{
    return QChar::isLetter(firstScalar(character));
}

// A mark of 1 to 3 characters, each an uppercase letter: its characters, else nothing.
std::optional<QStringList> initials(const QString &word)
{
    if (word.isEmpty() || word.size() > 12)
        return std::nullopt;
    const QStringList letters = graphemes(word);
    if (letters.size() > 3 || !std::all_of(letters.begin(), letters.end(), isUppercaseLetter))
        return std::nullopt;
    return letters;
}

QString firstCharacterUppercased(const QString &word)
{
    return graphemes(word.left(16)).value(0).toUpper();
}

QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case 0x0B:
    case 0x0C:
    case u'\r':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The pieces of `text` between line breaks, without the empty ones.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        start = i + 1;
    }
    return lines;
}

// Whitespace runs inside a line made single spaces, leading and trailing whitespace dropped.
QString singleSpaced(const QString &line)
{
    // Written in place: the result is never longer than the line.
    QString result(line.size(), Qt::Uninitialized);
    QChar *const start = result.data();
    QChar *end = start;
    bool pendingSpace = false;
    for (const QChar c : line) {
        if (c.isSpace()) {
            pendingSpace = end != start;
            continue;
        }
        if (pendingSpace)
            *end++ = u' ';
        pendingSpace = false;
        *end++ = c;
    }
    result.truncate(end - start);
    return result;
}

constexpr std::array<char32_t, 17> bulletMarks{0x2022, 0x25CF, 0x25AA, 0x25A0, 0x25C6, 0x25C7, 0x25CB, 0x25E6, 0x25BA,
                                               0x25B8, 0x2605, 0x2606, 0x2713, 0x2714, 0x27A4, 0x25C9, 0x25CE};

bool isBulletMark(QStringView word)
{
    return isScalarCount1(word) &&
           std::find(bulletMarks.begin(), bulletMarks.end(), firstScalar(word)) != bulletMarks.end();
}

// Tag removal, in time linear in the text. Each pass stands for one regular-expression replacement over the whole
// text (the pattern heads its function). A regex engine searches on to the end of the text from every "<" whose match
// fails, so a long run of "<" or a repeated unclosed "<script>" took quadratic time; here the searches for a closing
// are remembered, and no pass reads a stretch of text twice.

// The first place at or after a position where `needle` starts. An answer found at `at`, or none, holds for every
// position up to `at`: asked with rising positions, the text is searched at most once.
class NextOccurrence
{
public:
    NextOccurrence(QStringView text, QStringView needle) : m_text(text), m_needle(needle) {}

    qsizetype from(qsizetype position)
    {
        if (position < m_searchedFrom || (m_found >= 0 && m_found < position)) {
            m_found = m_text.indexOf(m_needle, position);
            m_searchedFrom = position;
        }
        return m_found;
    }

    qsizetype needleSize() const { return m_needle.size(); }

private:
    QStringView m_text;
    QStringView m_needle;
    qsizetype m_searchedFrom = std::numeric_limits<qsizetype>::max();
    qsizetype m_found = -1;
};

// `text` with its matches replaced by `replacement`, taken left to right without overlap as a regular-expression
// replacement takes them. `matchEnd(at)` is where the match starting at the "<" at `at` ends (one past its last
// character), or -1 when none starts there.
QString replacingTags(const QString &text, QStringView replacement, const std::function<qsizetype(qsizetype)> &matchEnd)
{
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at)) {
        const qsizetype end = matchEnd(at);
        if (end < 0) {
            ++at;
            continue;
        }
        result += QStringView(text).sliced(copied, at - copied);
        result += replacement;
        copied = at = end;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).sliced(copied);
    return result;
}

// "(?s)<(script|style)[^>]*>.*?</\1>" replaced by a space: a block runs from its opening, in this letter case, to the
// first closing of its name after the opening's ">".
QString withoutScriptAndStyle(const QString &text)
{
    struct Block
    {
        QStringView name;
        NextOccurrence closing;
    };
    std::array<Block, 2> blocks{Block{u"script", {text, u"</script>"}}, Block{u"style", {text, u"</style>"}}};
    NextOccurrence close(text, u">");
    return replacingTags(text, u" ", [&](qsizetype at) -> qsizetype {
        const QStringView rest = QStringView(text).sliced(at + 1);
        for (Block &block : blocks) {
            if (!rest.startsWith(block.name))
                continue;
            const qsizetype opened = close.from(at + 1 + block.name.size());
            const qsizetype closed = opened < 0 ? -1 : block.closing.from(opened + 1);
            return closed < 0 ? -1 : closed + block.closing.needleSize();
        }
        return -1;
    });
}

// Whether ICU's default "\b" holds at `at` after a letter: the next character is no word character, nor a combining
// or format character (which the engine counts with the letter before it).
bool endsWord(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return true;
    const char32_t next = firstScalar(text.sliced(at));
    if (u_hasBinaryProperty(next, UCHAR_GRAPHEME_EXTEND) || u_charType(next) == U_FORMAT_CHAR)
        return false;
    const bool word = u_hasBinaryProperty(next, UCHAR_ALPHABETIC) ||
                      (U_GET_GC_MASK(next) & (U_GC_M_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0 || next == 0x200C ||
                      next == 0x200D;
    return !word;
}

constexpr std::array<QStringView, 15> inlineTagNames{u"b",    u"i",   u"u",    u"em",    u"strong",
                                                     u"span", u"a",   u"font", u"small", u"big",
                                                     u"sub",  u"sup", u"mark", u"abbr",  u"code"};

// "(?i)</?(b|i|u|em|strong|span|a|font|small|big|sub|sup|mark|abbr|code)\b[^>]*>" replaced by nothing.
QString withoutInlineTags(const QString &text)
{
    NextOccurrence close(text, u">");
    return replacingTags(text, u"", [&](qsizetype at) -> qsizetype {
        const qsizetype nameAt = at + 1 < text.size() && text.at(at + 1) == u'/' ? at + 2 : at + 1;
        const QStringView rest = QStringView(text).sliced(nameAt);
        const QChar first = rest.isEmpty() ? QChar() : rest.front().toCaseFolded();
        for (const QStringView name : inlineTagNames) {
            if (name.front() == first && rest.startsWith(name, Qt::CaseInsensitive) && endsWord(rest, name.size())) {
                const qsizetype closed = close.from(nameAt + name.size());
                return closed < 0 ? -1 : closed + 1;
            }
        }
        return -1;
    });
}

// "<[^>]+>" replaced by a line break.
QString withTagsAsLineBreaks(const QString &text)
{
    NextOccurrence close(text, u">");
    return replacingTags(text, u"\n", [&](qsizetype at) -> qsizetype {
        if (at + 1 >= text.size() || text.at(at + 1) == u'>')
            return -1;
        const qsizetype closed = close.from(at + 2);
        return closed < 0 ? -1 : closed + 1;
    });
}

constexpr qsizetype keptWhole = 6000;
constexpr qsizetype keptHead = 4500;
constexpr qsizetype keptTail = 1500;
constexpr int letterheadLines = 8;
constexpr int monogramLines = 6;
constexpr qsizetype headingLinesLooked = 60;
constexpr qsizetype headingsKept = 4;

} // namespace

namespace TextReading {

std::optional<QString> readPrefix(const FileUrl &url)
{
    const auto bytes = BoundedFile::firstBytes(url, prefixBytes);
    if (!bytes)
        return std::nullopt;
    return decodedText(*bytes);
}

QString decodedText(const QByteArray &bytes)
{
    // A byte-order mark is the file's own word on its encoding; UTF-16 read as UTF-8 would be half NUL bytes.
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder.decode(QByteArrayView(bytes).sliced(2)));
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return QString::fromUtf8(bytes);
}

QString stripTags(const QString &html)
{
    QString text = withoutScriptAndStyle(html);
    text = withoutInlineTags(text);
    text = withTagsAsLineBreaks(text);
    text.replace("&nbsp;"_L1, " "_L1);
    text.replace("&amp;"_L1, "&"_L1);
    return text;
}

QString pellam(const QString &text)
{
    QStringList lines;
    int number = 0;
    for (const QString &raw : splitLines(text)) {
        const QString spaced = singleSpaced(raw);
        if (spaced.isEmpty())
            continue;
        ++number;
        QString cleaned = withoutMarks(spaced, number <= letterheadLines);
        if (!cleaned.isEmpty())
            lines.append(std::move(cleaned));
    }
    for (qsizetype k = 0; k < monogramLines && k + 1 < lines.size(); ++k) {
        if (isMonogram(lines.at(k), lines.at(k + 1))) {
            lines.removeAt(k);
            break;
        }
    }
    const QString joined = lines.join(u'\n');
    if (!hasMoreGraphemesThan(joined, keptWhole))
        return joined;
    return leadingGraphemes(joined, keptHead) + u"\n\u2026\n"_s + trailingGraphemes(joined, keptTail);
}

QString withoutMarks(const QString &line, bool inLetterhead)
{
    // The words are read in place: most lines lose nothing, and copying each word cost more than all the checks. Only
    // the first five can go or decide: a bullet, a monogram of up to three letters and the words it spells.
    const auto words = QStringTokenizer{QStringView(line), u' ', Qt::SkipEmptyParts};
    QVarLengthArray<QStringView, 5> leading;
    for (auto word = words.begin(); word != words.end() && leading.size() < 5; ++word)
        leading.append(*word);
    qsizetype first = leading.size() > 1 && isBulletMark(leading.front()) ? 1 : 0;
    if (inLetterhead && leading.size() - first > 2 && graphemes(leading[first + 1].left(16).toString()).size() >= 3) {
        const QString mark = leading[first].toString();
        if (const auto letters = initials(mark)) {
            QString spelled;
            for (qsizetype i = 1; i <= letters->size() && first + i < leading.size(); ++i)
                spelled += firstCharacterUppercased(leading[first + i].toString());
            if (spelled == mark)
                ++first;
        }
    }
    QString kept;
    kept.reserve(line.size());
    qsizetype index = 0;
    for (const QStringView word : words) {
        if (index++ < first)
            continue;
        if (!kept.isEmpty())
            kept += u' ';
        kept += word;
    }
    return kept;
}

bool isMonogram(const QString &mark, const QString &name)
{
    const QString trimmedMark = trimmedOfSpacesAndTabs(mark);
    if (trimmedMark.isEmpty() || trimmedMark.size() > 12)
        return false;
    const QStringList markCharacters = graphemes(trimmedMark);
    if (markCharacters.size() == 1 && Classifier::joinsWords(trimmedMark)) {
        const QString trimmedName = trimmedOfSpacesAndTabs(name);
        if (trimmedName.startsWith(trimmedMark) && graphemes(trimmedName.left(16)).size() > 2)
            return true;
    }
    const auto letters = initials(trimmedMark);
    if (!letters)
        return false;
    QStringList counted;
    for (const QString &word : name.split(u' ', Qt::SkipEmptyParts)) {
        if (isLetter(word) && graphemes(word.left(16)).size() >= 2)
            counted.append(word);
    }
    if (counted.size() < letters->size())
        return false;
    if (counted.size() == 1 && graphemes(counted.first().left(16)).size() <= 3)
        return false;
    QString spelled;
    for (qsizetype i = 0; i < letters->size(); ++i)
        spelled += firstCharacterUppercased(counted.at(i));
    return spelled == trimmedMark;
}

QStringList headings(const QList<TypedLine> &lines)
{
    QList<TypedLine> recorded;
    for (const TypedLine &line : lines) {
        const QString trimmed = trimmedOfSpacesAndTabs(line.text);
        if (trimmed.isEmpty())
            continue;
        recorded.append({trimmed, line.size});
        if (recorded.size() == headingLinesLooked)
            break;
    }
    if (recorded.isEmpty())
        return {};
    if (recorded.size() == 1)
        return {recorded.first().text};

    QList<double> sizes;
    for (const TypedLine &line : recorded)
        sizes.append(line.size);
    std::sort(sizes.begin(), sizes.end());
    const qsizetype n = recorded.size();
    const double median = sizes.at(n / 2);
    if (!(median > 0))
        return {};

    const qsizetype looked = n >= 10 ? 2 * n / 5 : std::min<qsizetype>(4, n);
    QList<TypedLine> candidates;
    for (qsizetype i = 0; i < looked; ++i) {
        if (recorded.at(i).size >= 1.2 * median)
            candidates.append(recorded.at(i));
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TypedLine &a, const TypedLine &b) { return a.size > b.size; });
    QStringList result;
    for (qsizetype i = 0; i < std::min(headingsKept, candidates.size()); ++i)
        result.append(withoutMarks(singleSpaced(candidates.at(i).text), true));
    return result;
}

FileContent readWebPage(const FileUrl &url)
{
    FileContent content;
    if (const auto page = readPrefix(url))
        content.text = pellam(stripTags(*page));
    else
        qCWarning(logReading) << "Web page" << url.path()
                              << "not read: it can't be opened or read, or is no regular file";
    return content;
}

FileContent readRichText(const FileUrl &url)
{
    FileContent content;
    if (const auto text = RtfReader::plainText(url))
        content.text = pellam(*text);
    else
        qCWarning(logReading) << "Rich text" << url.path()
                              << "not read: it can't be read, is no regular file or holds no RTF";
    return content;
}

FileContent readPlainText(const FileUrl &url)
{
    FileContent content;
    if (const auto text = readPrefix(url))
        content.text = pellam(*text);
    else
        qCWarning(logReading) << "Text file" << url.path()
                              << "not read: it can't be opened or read, or is no regular file";
    return content;
}

} // namespace TextReading

} // namespace pellam
