// Name clean-up: separators, forbidden and invisible characters, spacing, edges and device names.
#include "Foundation/SafeNames.h"

#include "Foundation/Regex.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::SafeNames {

// Cleans a name in a fixed order of replacements, then trims its edges and compares what is left
// with the device names. The order matters: earlier steps may leave doubled spaces, which the
// white space step joins before the trim. The set and the patterns are built once, on first use.
const QSet<QString> &reservedNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
        for (int digit = 1; digit <= 9; ++digit) {
            set.insert(u"COM"_s + QString::number(digit));
            set.insert(u"LPT"_s + QString::number(digit));
        }
        return set;
    }();
    return names;
}

QString sanitize(const QString &text)
{
    // "Note- draft" becomes "Note - draft", while "Vor- und Nachname" stays, since a joining word
    // follows the hyphen.
    static const Regex spacedHyphen(
        uR"((?i)(?<=\p{L})- (?!(?:and|or|und|oder|bzw|et|ou|y|e|o|en|of|og|och|i)\b)(?=\S))"_s);
    static const Regex separators(uR"([/\\|])"_s);
    // Tabs and line breaks are control characters too, but they part words: they become spaces below.
    static const Regex removed(uR"(["*?<>]|(?!\s)[\p{Cc}\p{Cf}])"_s);
    static const Regex whiteSpace(uR"(\s+)"_s);

    QString name = text;
    name.replace(u':', " - "_L1);
    name = spacedHyphen.replacing(name, u" - "_s);
    name = separators.replacing(name, u"-"_s);
    name = removed.replacing(name, QString());
    name = whiteSpace.replacing(name, u" "_s);
    name = trimmed(name, edgeCharacters);
    // Tested after trimming, because ".con" is only then "con"; it becomes "con file".
    if (reservedNames().contains(name.toUpper()))
        name += " file"_L1;
    return name;
}

QString trimmed(const QString &text, QStringView set)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && set.contains(text[start]))
        ++start;
    while (end > start && set.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace pellam::SafeNames
