// The shared words, patterns and text terms of the picture-title rules, and screen furniture.
#include "Reading/Pictures/PictureTitleWords.h"

#include "Foundation/PlainText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureTitle {
namespace {

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The Unicode space separators include the no-break space and the ideographic space, but no line
// break, so trimming never joins or drops lines.
bool isSpaceOrTab(char32_t c)
{
    return c == 0x09 || u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

bool isLetter(char32_t c)
{
    return U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK;
}

bool isMark(char32_t c)
{
    return U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK;
}

// Works on code points, not UTF-16 units, so a letter outside the basic plane is tested as one
// character. Empty text gives false.
template <typename Test> bool anyCodePoint(const QString &text, Test test)
{
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.cbegin(), points.cend(), [&](uint c) { return test(char32_t(c)); });
}

} // namespace

const QSet<QString> &generic()
{
    static const QSet<QString> words{
        u"picture"_s,  u"image"_s,  u"photo"_s,      u"photograph"_s, u"pic"_s,          u"text"_s,   u"words"_s,
        u"writing"_s,  u"screen"_s, u"screenshot"_s, u"graphic"_s,    u"illustration"_s, u"design"_s, u"page"_s,
        u"document"_s, u"file"_s,   u"thing"_s,      u"object"_s,     u"item"_s,
    };
    return words;
}

const QSet<QString> &noticeHeads()
{
    static const QSet<QString> words{u"notice"_s, u"important notice"_s, u"public notice"_s, u"notice board"_s};
    return words;
}

const QSet<QString> &bookLines()
{
    static const QSet<QString> words{u"a novel"_s, u"a memoir"_s, u"a thriller"_s, u"a mystery"_s,
                                     u"stories"_s, u"poems"_s,    u"a novella"_s};
    return words;
}

const QSet<QString> &placeholders()
{
    static const QSet<QString> words{
        u"image"_s,       u"header"_s,     u"text block"_s, u"button"_s,     u"input"_s,
        u"placeholder"_s, u"logo"_s,       u"nav"_s,        u"navigation"_s, u"footer"_s,
        u"card"_s,        u"search bar"_s, u"sidebar"_s,    u"icon"_s,       u"text field"_s,
    };
    return words;
}

const Regex &promptPattern()
{
    // "ana@mac ~ % git status" gives "git status". The pattern wants whitespace between the host
    // and the directory, and at least one space between the prompt sign and the command.
    static const Regex pattern(u"^\\S+@\\S+\\s+\\S+\\s*[%$#]\\s+(\\S.*)$"_s);
    return pattern;
}

const Regex &codeTitlePattern()
{
    // The whitespace and dash after the group force the whole extension to match: in "main.cpp —
    // App" the alternative "c" fails at the "p", and the search goes on to "cpp".
    static const Regex pattern(
        u"^([\\w.-]+\\.(?:py|js|ts|swift|java|kt|go|rb|rs|c|cpp|h|cs|php|html|css|sh|json|ya?ml|sql))\\s[-—–]\\s"_s);
    return pattern;
}

const Regex &windowTitlePattern()
{
    // Two forms: the app's name closes the title after a spaced dash, or a mail app's name opens
    // it. Without the spaces around the dash neither matches.
    static const Regex pattern(u"\\s[—–-]\\s(safari|google chrome|chrome|firefox|microsoft edge|edge|arc|brave|opera|"
                               u"inbox|mail|finder|preview)$|^(mail|outlook|gmail)\\s[—–-]\\s"_s,
                               Regex::caseInsensitive);
    return pattern;
}

QStringList lines(const QString &text)
{
    QStringList found;
    qsizetype start = 0;
    // Runs one step past the last character so that a last line without a break is cut too. Going
    // by UTF-16 unit is enough, because no line break is a surrogate. CR LF counts as two breaks,
    // and the empty piece between them is dropped.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isLineBreak(text.at(at).unicode()))
            continue;
        const QString line = trimmed(text.sliced(start, at - start));
        if (!line.isEmpty())
            found.append(line);
        start = at + 1;
    }
    return found;
}

QStringList screenLines(const QStringList &lines)
{
    // The rules in PictureWhich.cpp look at the line before or after a found one, so what is
    // dropped here also decides which lines are neighbours.
    QStringList kept;
    for (const QString &line : lines)
        if (!isScreenFurniture(line))
            kept.append(line);
    return kept;
}

QStringList words(const QString &text)
{
    // A tab or a no-break space does not separate, so two words joined by one count as a single
    // word wherever words are counted.
    return text.split(u' ', Qt::SkipEmptyParts);
}

QStringList letterWords(const QString &text)
{
    QStringList found;
    QString word;
    for (const uint c : text.toUcs4()) {
        // A mark counts only after a letter, so a decomposed "é" stays inside its word while a
        // stray mark starts none. "don't" gives "don" and "t".
        if (isLetter(c) || (isMark(c) && !word.isEmpty())) {
            word.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1));
        } else if (!word.isEmpty()) {
            found.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        found.append(word);
    return found;
}

QString trimmed(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    qsizetype start = 0;
    qsizetype end = points.size();
    while (start < end && isSpaceOrTab(points[start]))
        ++start;
    while (end > start && isSpaceOrTab(points[end - 1]))
        --end;
    if (start == 0 && end == points.size())
        return text;
    // Text of nothing but spaces ends with start equal to end, which gives an empty string.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()) + start, end - start);
}

bool hasLetter(const QString &text)
{
    return anyCodePoint(text, isLetter);
}

bool hasDigit(const QString &text)
{
    // The mask covers every number category, so "½", "²" and "Ⅳ" count as well as the decimal
    // digits.
    return anyCodePoint(text, [](char32_t c) { return bool(U_GET_GC_MASK(UChar32(c)) & U_GC_N_MASK); });
}

QString uppercased(const QString &text)
{
    if (text.isEmpty())
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    // Asks only for the length, which can differ from the source's ("ß" becomes "SS"). With no
    // buffer ICU reports an overflow in `status`, so it must be reset before the second call,
    // which would otherwise do nothing.
    const int32_t needed = u_strToUpper(nullptr, 0, source, int32_t(text.size()), "", &status);
    QString upper(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    u_strToUpper(reinterpret_cast<UChar *>(upper.data()), needed, source, int32_t(text.size()), "", &status);
    // The buffer has no room for a terminator; ICU reports that as a warning, not a failure, so
    // the result still counts.
    return U_FAILURE(status) ? text : upper;
}

bool isShouted(const QString &text)
{
    // Text without cased letters, such as digits or Chinese, equals its upper case and so counts
    // as shouted.
    return uppercased(text) == text;
}

bool isScreenFurniture(const QString &line)
{
    static const Regex clock(u"^\\d{1,2}:\\d{2}(\\s?(am|pm))?$"_s, Regex::caseInsensitive);
    static const Regex signs(u"\\b(5g|4g|lte|wi-?fi)\\b|•{2,}|^0{3,}"_s, Regex::caseInsensitive);
    static const Regex address(u"^(https?://|www\\.)|^[a-z0-9-]+(\\.[a-z0-9-]+)+(/\\S*)?$"_s, Regex::caseInsensitive);
    static const QStringList screenWords{u"safari"_s, u"chrome"_s, u"messages"_s,    u"back"_s,    u"done"_s,
                                         u"edit"_s,   u"o a"_s,    u"now playing"_s, u"up next"_s, u"playing next"_s};

    const QString bare = trimmed(line);
    const QList<uint> points = bare.toUcs4();
    // "72°F" has one letter and is dropped here, which is why the weather rule looks for the
    // temperature in the unfiltered lines.
    if (std::count_if(points.cbegin(), points.cend(), [](uint c) { return isLetter(c); }) < 2)
        return true;
    if (clock.contains(bare) || signs.contains(bare) || address.contains(bare) || windowTitlePattern().contains(bare))
        return true;
    // The whole line must equal the entry: "Back" goes, "Back Garden Plan" stays.
    return screenWords.contains(Classifier::lowered(bare));
}

} // namespace pellam::PictureTitle
