// XML helpers that scan in linear time whatever the input, text decoding and the order people count in.
#include "Reading/Documents/MarkupText.h"

#include "Foundation/Regex.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::MarkupText {
namespace {

// ICU's \w, near enough for tag names.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.category() == QChar::Punctuation_Connector || c == u'\u200c' ||
           c == u'\u200d';
}

bool isWordCharacterAt(const QString &text, qsizetype at)
{
    return at >= 0 && at < text.size() && isWordCharacter(text.at(at));
}

// Where `tag` ends when it is written at `at`, after an optional "prefix:" made of word characters; -1 otherwise.
qsizetype afterPrefixedName(const QString &text, qsizetype at, const QString &tag)
{
    qsizetype wordEnd = at;
    while (isWordCharacterAt(text, wordEnd))
        ++wordEnd;
    if (wordEnd > at && wordEnd < text.size() && text.at(wordEnd) == u':' &&
        QStringView(text).sliced(wordEnd + 1).startsWith(tag))
        return wordEnd + 1 + tag.size();
    if (QStringView(text).sliced(at).startsWith(tag))
        return at + tag.size();
    return -1;
}

// The end of "</prefix:tag>" (prefix optional) at or after `from`, and where it begins; nothing when none follows.
std::optional<std::pair<qsizetype, qsizetype>> closingTag(const QString &xml, const QString &tag, qsizetype from)
{
    for (qsizetype at = xml.indexOf(u"</", from); at >= 0; at = xml.indexOf(u"</", at + 2)) {
        const qsizetype nameEnd = afterPrefixedName(xml, at + 2, tag);
        if (nameEnd >= 0 && nameEnd < xml.size() && xml.at(nameEnd) == u'>')
            return std::pair{at, nameEnd + 1};
    }
    return std::nullopt;
}

// The end of an opening tag "<prefix:tag>" or "<prefix:tag attributes>" whose "<" is at `at`; -1 when there is none.
qsizetype openingTagEnd(const QString &xml, const QString &tag, qsizetype at)
{
    const qsizetype nameEnd = afterPrefixedName(xml, at + 1, tag);
    if (nameEnd < 0 || nameEnd >= xml.size())
        return -1;
    if (xml.at(nameEnd) == u'>')
        return nameEnd + 1;
    if (!xml.at(nameEnd).isSpace())
        return -1;
    const qsizetype close = xml.indexOf(u'>', nameEnd);
    return close < 0 ? -1 : close + 1;
}

// Runs of digits compare by value, other runs without regard to letter case.
int standardCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digits = a.at(i).isDigit();
        if (digits != b.at(j).isDigit())
            return QStringView(a).sliced(i).compare(QStringView(b).sliced(j), Qt::CaseInsensitive);
        qsizetype iEnd = i;
        qsizetype jEnd = j;
        while (iEnd < a.size() && a.at(iEnd).isDigit() == digits)
            ++iEnd;
        while (jEnd < b.size() && b.at(jEnd).isDigit() == digits)
            ++jEnd;
        QStringView left = a.sliced(i, iEnd - i);
        QStringView right = b.sliced(j, jEnd - j);
        int order = 0;
        if (digits) {
            while (left.size() > 1 && left.front() == u'0')
                left = left.sliced(1);
            while (right.size() > 1 && right.front() == u'0')
                right = right.sliced(1);
            order = left.size() != right.size() ? (left.size() < right.size() ? -1 : 1) : left.compare(right);
        } else {
            order = left.compare(right, Qt::CaseInsensitive);
        }
        if (order != 0)
            return order;
        i = iEnd;
        j = jEnd;
    }
    return (a.size() - i > 0) - (b.size() - j > 0);
}

} // namespace

QString unescape(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString named = text;
    named.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&apos;"_s, u"'"_s);

    static const Regex reference(u"&#(x?)([0-9a-fA-F]+);"_s);
    QString result;
    qsizetype copied = 0;
    for (const Regex::Match &match : reference.matches(named)) {
        bool parsed = false;
        const uint value = match.captured(named, 2).toUInt(&parsed, match.ranges[1].length > 0 ? 16 : 10);
        if (!parsed || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            continue;
        const Regex::Range whole = match.ranges[0];
        result += QStringView(named).sliced(copied, whole.start - copied);
        const char32_t scalar = value;
        result += QString::fromUcs4(&scalar, 1);
        copied = whole.start + whole.length;
    }
    result += QStringView(named).sliced(copied);
    return result.replace(u"&amp;"_s, u"&"_s);
}

// Design note: the element helpers stand for the patterns
//   "<(?:\w+:)?TAG(?:\s[^>]*)?>(.*?)</(?:\w+:)?TAG>" and "<TAG\b[^>]*>.*?</TAG>" (dot matching line ends),
// but scan instead of backtracking, since a regular-expression engine takes quadratic time over hostile entries of
// 8 MiB (thousands of openings with no closing). Invariants that make the scan linear:
//  1. the shortest match of an opening ends at the first closing after it, so the search for the next element
//     starts after that closing;
//  2. when no closing follows an opening, none follows any later opening either: the scan ends.
QStringList texts(const QString &xml, const QString &tag, qsizetype most)
{
    QStringList found;
    if (tag.isEmpty())
        return found;
    // Past the last ">" no opening can end; before it, every opening with attributes ends at the next ">".
    const qsizetype lastClose = xml.lastIndexOf(u'>');
    for (qsizetype at = xml.indexOf(u'<'); at >= 0 && at < lastClose && found.size() != most;
         at = xml.indexOf(u'<', at + 1)) {
        const qsizetype openEnd = openingTagEnd(xml, tag, at);
        if (openEnd < 0)
            continue;
        const auto closing = closingTag(xml, tag, openEnd);
        if (!closing)
            break;
        found.append(unescape(withoutTags(xml.sliced(openEnd, closing->first - openEnd))));
        at = closing->second - 1;
    }
    return found;
}

QStringList rawElements(const QString &xml, const QString &tag, qsizetype most)
{
    QStringList found;
    if (tag.isEmpty())
        return found;
    const QString opening = u'<' + tag;
    const QString closing = u"</"_s + tag + u'>';
    for (qsizetype at = xml.indexOf(opening); at >= 0 && found.size() != most; at = xml.indexOf(opening, at + 1)) {
        const qsizetype nameEnd = at + opening.size();
        if (isWordCharacterAt(xml, nameEnd - 1) == isWordCharacterAt(xml, nameEnd))
            continue; // no word boundary after the name
        const qsizetype openEnd = xml.indexOf(u'>', nameEnd);
        if (openEnd < 0)
            break;
        const qsizetype close = xml.indexOf(closing, openEnd + 1);
        if (close < 0)
            break;
        found.append(xml.sliced(at, close + closing.size() - at));
        at = close + closing.size() - 1;
    }
    return found;
}

QString withoutTags(const QString &text)
{
    QString kept;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const qsizetype close = text.indexOf(u'>', at + 1);
        if (close < 0)
            break;
        if (close == at + 1)
            continue;
        kept += QStringView(text).sliced(copied, at - copied);
        copied = close + 1;
        at = close;
    }
    if (copied == 0)
        return text;
    kept += QStringView(text).sliced(copied);
    return kept;
}

QString entryText(const QByteArray &bytes)
{
    if (auto text = strictUtf8(bytes))
        return *text;
    return QString::fromLatin1(bytes);
}

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString trimmedOfSpaces(const QString &text)
{
    const auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

QStringList inStandardOrder(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return standardCompare(a, b) < 0; });
    return names;
}

} // namespace pellam::MarkupText
