// File name assembly: cleaning, dating, shaping and fitting names, and finding a free place on disk.
#include "Naming/NameBuilder.h"

#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileIdentity.h"

#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam::NameBuilder {
namespace {

constexpr qsizetype titleLimit = 80;                   // characters
constexpr qsizetype nameBudget = 240;                  // UTF-8 bytes, extension and its dot included
constexpr qsizetype nameMaximum = 255;                 // UTF-8 bytes the file system takes in one name
constexpr qint64 earliestNameDate = 631'152'000'000;   // 1990-01-01 00:00 UTC, in milliseconds
constexpr qint64 latestNameDateAhead = 34'560'000'000; // 400 days, in milliseconds

qsizetype byteCount(const QString &text)
{
    return text.toUtf8().size();
}

QString dayText(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString monthText(const QDateTime &date)
{
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%04d-%02d", day.year(), day.month());
}

// Reads "yyyy-MM-dd" as local midnight; nothing for a day that does not exist.
std::optional<QDateTime> readDay(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

// The date when it lies from 1990 to 400 days ahead: earlier or later ones are numbers that only look like dates.
std::optional<QDateTime> withinNameYears(const std::optional<QDateTime> &date)
{
    if (!date)
        return std::nullopt;
    const qint64 when = date->toMSecsSinceEpoch();
    const qint64 latest = QDateTime::currentMSecsSinceEpoch() + latestNameDateAhead;
    if (when < earliestNameDate || when > latest)
        return std::nullopt;
    return date;
}

// The title cleaned, capitalised and cut to its character limit; nothing when under two characters.
std::optional<QString> shapedTitle(const QString &raw)
{
    QStringList letters = graphemes(SafeNames::sanitize(raw));
    if (letters.size() < 2)
        return std::nullopt;
    letters.first() = letters.first().toUpper();
    QString title = letters.join(QString());
    if (letters.size() > titleLimit) {
        title = letters.mid(0, titleLimit).join(QString());
        const qsizetype space = title.lastIndexOf(u' ');
        if (space >= 0)
            title.truncate(space);
    }
    return title;
}

// Only a date the file states: when it was made is when it was copied or downloaded, most often the day it is sorted.
std::optional<QDateTime> nameDate(const FileDescription &description, const FileFacts &facts)
{
    if (description.undated)
        return std::nullopt;
    if (description.date)
        return description.date;
    return dateInName(facts.baseName);
}

// Whole characters only: the name stops before the first character that would take it over the budget.
QString fitted(const QString &name, qsizetype budget)
{
    if (byteCount(name) <= budget)
        return name;
    QString kept;
    qsizetype bytes = 0;
    for (const QString &character : graphemes(name)) {
        bytes += byteCount(character);
        if (bytes > budget)
            break;
        kept += character;
    }
    return SafeNames::trimmed(kept, SafeNames::edgeCharacters);
}

// Date stamps are read by hand: every row of an export reads two, and regular expressions made that the costliest
// part of a row. A stamp is "dddd-dd" or "dddd-dd-dd", then optionally " to dddd-dd-dd" or " to dd", where d is any
// decimal digit (general category Nd, as "\d" reads it; a surrogate pair counts once).

// The length in code units of the decimal digit starting at `index`, or 0.
qsizetype digitAt(QStringView text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return 0;
    const QChar c = text[index];
    if (c.unicode() < 0x80)
        return c >= u'0' && c <= u'9' ? 1 : 0; // the only ASCII digits, and most of what names hold
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return u_isdigit(UChar32(QChar::surrogateToUcs4(c, text[index + 1]))) ? 2 : 0;
    return u_isdigit(UChar32(c.unicode())) ? 1 : 0;
}

// Whether a decimal digit ends just before `index`.
bool digitBefore(QStringView text, qsizetype index)
{
    if (index >= 2 && text[index - 1].isLowSurrogate() && text[index - 2].isHighSurrogate())
        return digitAt(text, index - 2) == 2;
    return index >= 1 && digitAt(text, index - 1) == 1;
}

// The end of `count` digits from `index`, or -1 when they are not there (or `index` is -1).
qsizetype digitsEnd(QStringView text, qsizetype index, int count)
{
    for (int n = 0; n < count && index >= 0; ++n) {
        const qsizetype width = digitAt(text, index);
        index = width > 0 ? index + width : -1;
    }
    return index;
}

// The end of a hyphen at `index`, or -1.
qsizetype hyphenEnd(QStringView text, qsizetype index)
{
    return index >= 0 && index < text.size() && text[index] == u'-' ? index + 1 : -1;
}

// The end of "dddd-dd-dd" (`withDay`) or "dddd-dd" from `index`, or -1.
qsizetype dateEnd(QStringView text, qsizetype index, bool withDay)
{
    const qsizetype month = digitsEnd(text, hyphenEnd(text, digitsEnd(text, index, 4)), 2);
    return withDay ? digitsEnd(text, hyphenEnd(text, month), 2) : month;
}

struct StampMatch
{
    qsizetype stampEnd; // end of the first date, the part a stamp is read as
    qsizetype end;      // end of the whole stamp, range included
};

// The stamps that start at `index`, in the order a backtracking reader tries them (longer before shorter) and
// the first one `accepts` takes (by where it ends).
template <typename Accept> std::optional<StampMatch> stampAt(QStringView text, qsizetype index, Accept accepts)
{
    for (const bool withDay : {true, false}) {
        const qsizetype stampEnd = dateEnd(text, index, withDay);
        if (stampEnd < 0)
            continue;
        if (text.sliced(stampEnd).startsWith(u" to ")) {
            const qsizetype rangeStart = stampEnd + 4;
            for (const qsizetype end : {dateEnd(text, rangeStart, true), digitsEnd(text, rangeStart, 2)}) {
                if (end >= 0 && accepts(end))
                    return StampMatch{stampEnd, end};
            }
        }
        if (accepts(stampEnd))
            return StampMatch{stampEnd, stampEnd};
    }
    return std::nullopt;
}

bool isLineBreak(QChar c)
{
    return (c >= u'\n' && c <= u'\r') || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

// Where "$" matches: the end, or before one final line break ("\r\n" counting as one).
bool isTextEnd(QStringView text, qsizetype index)
{
    const qsizetype left = text.size() - index;
    if (left == 0)
        return true;
    if (left == 1)
        return isLineBreak(text[index]) && !(text[index] == u'\n' && index > 0 && text[index - 1] == u'\r');
    return left == 2 && text[index] == u'\r' && text[index + 1] == u'\n';
}

bool isJoiner(QChar c)
{
    return c == u' ' || c == u'_' || c == u'-';
}

// The text without a stamp at its end joined to it by a run of spaces, underscores or hyphens (the first such run
// that is followed by a stamp reaching the end).
QString withoutTrailingStamp(const QString &text)
{
    const auto atEnd = [&](qsizetype end) { return isTextEnd(text, end); };
    for (qsizetype start = 0; start < text.size();) {
        qsizetype joined = start;
        while (joined < text.size() && isJoiner(text[joined]))
            ++joined;
        if (joined == start) {
            ++start;
            continue;
        }
        if (const auto match = stampAt(text, joined, atEnd))
            return text.first(start) + text.sliced(match->end);
        start = joined;
    }
    return text;
}

// The text without a stamp at its start and the run of spaces, underscores or hyphens after it.
QString withoutLeadingStamp(const QString &text)
{
    const auto beforeJoiner = [&](qsizetype end) { return end < text.size() && isJoiner(text[end]); };
    const auto match = stampAt(text, 0, beforeJoiner);
    if (!match)
        return text;
    qsizetype end = match->end;
    while (end < text.size() && isJoiner(text[end]))
        ++end;
    return text.sliced(end);
}

} // namespace

std::optional<QString> fileName(const FileDescription &description, const FileFacts &facts,
                                const PellamSettings &settings)
{
    const auto title = shapedTitle(description.title);
    if (!title)
        return std::nullopt;
    QStringList parts{*title};
    if (settings.includeAmount && description.amount) {
        const QString amount = SafeNames::sanitize(*description.amount);
        if (!amount.isEmpty())
            parts.append(amount);
    }
    if (const auto date = nameDate(description, facts)) {
        std::optional<QString> written;
        if (settings.dateStyle == PellamSettings::DateStyle::day)
            written = dayText(*date);
        else if (settings.dateStyle == PellamSettings::DateStyle::month)
            written = monthText(*date);
        if (written && settings.datePosition == PellamSettings::DatePosition::start)
            parts.prepend(*written);
        else if (written)
            parts.append(*written);
    }
    const QString &extension = facts.fileExtension;
    const qsizetype budget = extension.isEmpty() ? nameBudget : nameBudget - (byteCount(extension) + 1);
    const QString name = fitted(separated(parts.join(u' '), settings.separator), budget);
    // An extension too long to leave room for any words would give a hidden, nameless file.
    if (name.isEmpty())
        return std::nullopt;
    return extension.isEmpty() ? name : name + u'.' + extension;
}

std::optional<QDateTime> dateInName(const QString &name)
{
    static const Regex pattern(uR"((?<!\d)((?:19|20)\d{2})[-_.]?(0[1-9]|1[0-2])[-_.]?(0[1-9]|[12]\d|3[01])(?!\d))"_s);
    const auto match = pattern.firstMatch(name);
    if (!match)
        return std::nullopt;
    return withinNameYears(
        readDay(match->captured(name, 1).toInt(), match->captured(name, 2).toInt(), match->captured(name, 3).toInt()));
}

std::optional<QDateTime> monthInName(const QString &name)
{
    const std::optional<QString> written = stamp(name);
    if (!written)
        return std::nullopt;
    bool year = false;
    bool month = false;
    const std::optional<QDateTime> first = readDay(written->first(4).toInt(&year), written->mid(5, 2).toInt(&month), 1);
    return year && month ? withinNameYears(first) : std::nullopt;
}

std::optional<QString> stamp(const QString &text)
{
    if (!text.contains(u'-'))
        return std::nullopt;
    const auto atEnd = [&](qsizetype end) { return isTextEnd(text, end); };
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (digitAt(text, start) == 0 || digitBefore(text, start))
            continue;
        if (const auto match = stampAt(text, start, atEnd))
            return text.sliced(start, match->stampEnd - start);
    }
    const auto beforeNoDigit = [&](qsizetype end) { return digitAt(text, end) == 0; };
    if (const auto match = stampAt(text, 0, beforeNoDigit))
        return text.first(match->stampEnd);
    return std::nullopt;
}

QString withoutStamp(const QString &text)
{
    if (!text.contains(u'-'))
        return text;
    return withoutLeadingStamp(withoutTrailingStamp(text));
}

bool isSafe(const QString &name, const QString &extension)
{
    QString stem = name;
    if (!extension.isEmpty()) {
        const QString ending = u'.' + extension;
        stem = name.endsWith(ending) ? name.chopped(ending.size()) : QString();
    }
    if (SafeNames::trimmed(stem, u" \t").isEmpty() || byteCount(name) > nameMaximum || name.startsWith(u'.') ||
        name.contains(u'/') || name.contains(u':') || SafeNames::reservedNames().contains(stem.toUpper()))
        return false;
    for (const char32_t scalar : name.toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return false;
    }
    return true;
}

QString separated(const QString &text, PellamSettings::Separator separator)
{
    if (separator == PellamSettings::Separator::space)
        return text;
    static const Regex whiteSpace(uR"(\s+)"_s);
    return whiteSpace.replacing(text, separator.character());
}

namespace {

// Names are case-sensitive here, so only the ignored file itself (by path, or by identity where the file system
// folds case or the path reaches it through another name) is free although something is there.
FileUrl freePlace(const FileUrl &wanted, const std::optional<FileUrl> &ignoring,
                  const std::optional<FileIdentity> &ignored, const Foreseen &foreseen, PlaceNumbers *numbers)
{
    const auto isFree = [&](const FileUrl &candidate) {
        if (foreseen.taken.contains(candidate))
            return false;
        if (foreseen.left.contains(candidate))
            return true;
        if (ignoring && FileUrl::fromPath(candidate.path()) == FileUrl::fromPath(ignoring->path()))
            return true;
        const auto found = FileIdentity::of(candidate);
        return !found || (ignored && found->sharesInode(*ignored));
    };
    const qint64 first = numbers ? numbers->firstToTry(wanted) : 1;
    // Below the first number worth trying only the file's own place can be free.
    if (const auto own = ignoring ? PlaceNumbers::numberOf(FileUrl::fromPath(ignoring->path()), wanted) : std::nullopt;
        own && *own < first && isFree(numbered(wanted, *own)))
        return numbered(wanted, *own);
    for (qint64 number = first;; ++number) {
        const FileUrl candidate = numbered(wanted, number);
        if (isFree(candidate)) {
            if (numbers)
                numbers->takenBelow(wanted, number);
            return candidate;
        }
    }
}

} // namespace

FileUrl uniqueURL(const FileUrl &wanted, const std::optional<FileUrl> &ignoring, const Foreseen &foreseen,
                  PlaceNumbers *numbers)
{
    return freePlace(wanted, ignoring, ignoring ? FileIdentity::of(*ignoring) : std::nullopt, foreseen, numbers);
}

FileUrl uniqueURL(const FileUrl &wanted, const FileUrl &ignoring, const std::optional<FileIdentity> &ignored,
                  const Foreseen &foreseen, PlaceNumbers *numbers)
{
    return freePlace(wanted, ignoring, ignored, foreseen, numbers);
}

FileUrl numbered(const FileUrl &wanted, qint64 number)
{
    if (number <= 1)
        return wanted;
    QString name = wanted.baseName() + u' ' + QString::number(number);
    if (const QString extension = wanted.pathExtension(); !extension.isEmpty())
        name += u'.' + extension;
    return wanted.parent().appending(name);
}

Example example(const PellamSettings &settings)
{
    const QString before = u"receipt_8823.pdf"_s;
    if (!settings.renameFiles)
        return {before, before};
    const FileDescription description(u"Uber receipt"_s, readDay(2026, 10, 14), u"₹1,255.00"_s, FileCategory::receipt,
                                      QString(), false);
    const QDateTime now = QDateTime::currentDateTime();
    FileFacts facts;
    facts.url = FileUrl::fromPath(u"/tmp/receipt_8823.pdf"_s);
    facts.name = before;
    facts.baseName = u"receipt_8823"_s;
    facts.fileExtension = u"pdf"_s;
    facts.size = 1;
    facts.created = facts.modified = QDateTime::currentDateTime();
    return {before, fileName(description, facts, settings).value_or(before)};
}

} // namespace pellam::NameBuilder
