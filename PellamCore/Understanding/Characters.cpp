// Character kinds from ICU's Unicode properties, and trimming and splitting by them.
#include "Understanding/Characters.h"

#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace pellam::Characters {
namespace {

// An empty view gives 0, which is also the value of a real U+0000, so the callers test for
// emptiness themselves. An unpaired surrogate comes back as its own value.
char32_t firstCodePoint(QStringView character)
{
    if (character.isEmpty())
        return 0;
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

// Two units are not enough to tell: "e" followed by a combining acute is also two units long, but
// two code points.
bool isSingleCodePoint(QStringView character)
{
    return character.size() == 1 || (character.size() == 2 && character[0].isHighSurrogate());
}

bool hasCasedCodePoint(QStringView character)
{
    const QList<uint> points = character.toUcs4();
    return std::any_of(points.cbegin(), points.cend(),
                       [](uint point) { return u_hasBinaryProperty(UChar32(point), UCHAR_CASED); });
}

// A cluster of several code points has a case when case mapping leaves it as it is and some code point is cased.
bool hasCase(QStringView character, UProperty property, QString (*mapping)(const QString &))
{
    if (character.isEmpty())
        return false;
    // A lone code point is judged by its Unicode property, not by mapping: "1" equals its own
    // upper case, yet is not upper case.
    if (isSingleCodePoint(character))
        return u_hasBinaryProperty(UChar32(firstCodePoint(character)), property);
    // uppercased() returns normal form C, so the cluster is composed before comparing; a
    // decomposed "É" would otherwise never equal its mapping. The cased test then keeps out
    // clusters such as a digit with a mark, which mapping also leaves unchanged.
    const QString whole = character.toString();
    return mapping(whole) == Classifier::composed(whole) && hasCasedCodePoint(character);
}

} // namespace

bool isLetter(QStringView character)
{
    return !character.isEmpty() && u_hasBinaryProperty(UChar32(firstCodePoint(character)), UCHAR_ALPHABETIC);
}

bool isNumeric(QStringView character)
{
    return !character.isEmpty() &&
           u_getIntPropertyValue(UChar32(firstCodePoint(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetterOrMark(QStringView character)
{
    // The mask holds one bit, that of the general category. This differs from isLetter(): a
    // combining acute passes here only, the Roman numeral "Ⅷ" there only.
    return !character.isEmpty() && (U_GET_GC_MASK(UChar32(firstCodePoint(character))) & (U_GC_L_MASK | U_GC_M_MASK));
}

bool isUppercase(QStringView character)
{
    return hasCase(character, UCHAR_UPPERCASE, uppercased);
}

bool isLowercase(QStringView character)
{
    return hasCase(character, UCHAR_LOWERCASE, Classifier::lowered);
}

bool isWhitespace(QStringView character)
{
    const char32_t first = firstCodePoint(character);
    // The tab is a control character, not a space separator, so it is named. Line breaks do not
    // count, and trimmedOfWhitespace() leaves them in place.
    return !character.isEmpty() && (first == U'\t' || u_charType(UChar32(first)) == U_SPACE_SEPARATOR);
}

bool isPunctuation(QStringView character)
{
    return !character.isEmpty() && (U_GET_GC_MASK(UChar32(firstCodePoint(character))) & U_GC_P_MASK);
}

QString uppercased(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale keeps the result the same on every system: "i" becomes "I" even under
    // Turkish settings. On overflow ICU still returns the length it needs: "Straße" has 6 units
    // and asks for 7.
    int32_t length = u_strToUpper(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                  reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // Some letters upper-case to more than one ("ß" to "SS").
        out.resize(length);
        // ICU functions return at once when the status they are given already holds a failure, so
        // the second call needs it reset.
        status = U_ZERO_ERROR;
        length = u_strToUpper(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                              reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "", &status);
    }
    // A result that fills the buffer exactly leaves only a warning about the missing terminator,
    // which U_FAILURE does not count.
    if (U_FAILURE(status))
        return Classifier::composed(text.toUpper());
    out.resize(length);
    return Classifier::composed(out);
}

bool hasNumeric(const QString &text)
{
    const QStringList characters = graphemes(text);
    return std::any_of(characters.cbegin(), characters.cend(), [](const QString &c) { return isNumeric(c); });
}

qsizetype letterCount(const QString &text)
{
    const QStringList characters = graphemes(text);
    return std::count_if(characters.cbegin(), characters.cend(), [](const QString &c) { return isLetter(c); });
}

// Works on whole clusters, so a letter is never parted from its marks. "--Total-" trimmed of
// punctuation has 8 characters, start stops at 2 and end at 7, leaving "Total"; a text that passes
// throughout gives an empty string.
QString trimmed(const QString &text, const Test &test)
{
    const QStringList characters = graphemes(text);
    qsizetype start = 0;
    qsizetype end = characters.size();
    while (start < end && test(characters[start]))
        ++start;
    while (end > start && test(characters[end - 1]))
        --end;
    return characters.mid(start, end - start).join(QString());
}

QString trimmedOfWhitespace(const QString &text)
{
    return trimmed(text, isWhitespace);
}

// Tabs and no-break spaces stay inside a word, though isWhitespace() accepts them.
QStringList words(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

QStringList runs(const QString &text, const Test &test)
{
    QStringList found;
    QString run;
    for (const QString &character : graphemes(text)) {
        if (test(character)) {
            run += character;
        } else if (!run.isEmpty()) {
            found.append(run);
            run.clear();
        }
    }
    // A run that reaches the end of the text has no failing character after it to close it:
    // "A12/7" by isNumeric gives "12" in the loop and "7" here.
    if (!run.isEmpty())
        found.append(run);
    return found;
}

} // namespace pellam::Characters
