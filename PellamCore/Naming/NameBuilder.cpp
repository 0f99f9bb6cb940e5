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

std::optional<QDateTime> nameDate(const FileDescription &description, const FileFacts &facts)
{
    if (description.undated)
        return std::nullopt;
    if (description.date)
        return description.date;
    if (const auto written = dateInName(facts.baseName))
        return written;
    if (facts.created.isValid())
        return facts.created;
    return std::nullopt;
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

// The code point at `index` as ICU reads it: a surrogate pair read from either half, an unpaired one by itself.
char32_t codePointAt(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[index + 1]);
    if (c.isLowSurrogate() && index > 0 && text[index - 1].isHighSurrogate())
        return QChar::surrogateToUcs4(text[index - 1], c);
    return c.unicode();
}

// Whether ICU's "\d" (general category Nd) takes the code point at `index`.
bool isDigitAt(QStringView text, qsizetype index)
{
    return index >= 0 && index < text.size() && u_isdigit(UChar32(codePointAt(text, index)));
}

// The stamp expressions are costly and most names hold no stamp, so they run only where one could match: every
// stamp holds a hyphen and starts, and ends, with a digit. "$" also matches before one final line break.
bool mayStartWithStamp(QStringView text)
{
    return text.contains(u'-') && isDigitAt(text, 0);
}

bool mayEndWithStamp(QStringView text)
{
    if (!text.contains(u'-'))
        return false;
    qsizetype end = text.size();
    if (text.endsWith(u"\r\n"))
        end -= 2;
    else if (!text.isEmpty() && QStringView(u"\n\v\f\r\u0085\u2028\u2029").contains(text.back()))
        end -= 1;
    return isDigitAt(text, end - 1) || isDigitAt(text, text.size() - 1);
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
    const auto date =
        readDay(match->captured(name, 1).toInt(), match->captured(name, 2).toInt(), match->captured(name, 3).toInt());
    if (!date)
        return std::nullopt;
    const qint64 when = date->toMSecsSinceEpoch();
    const qint64 latest = QDateTime::currentMSecsSinceEpoch() + latestNameDateAhead;
    if (when < earliestNameDate || when > latest)
        return std::nullopt;
    return date;
}

std::optional<QString> stamp(const QString &text)
{
    static const Regex atEnd(uR"((?<!\d)(\d{4}-\d{2}(?:-\d{2})?)(?: to (?:\d{4}-\d{2}-\d{2}|\d{2}))?$)"_s);
    static const Regex atStart(uR"(^(\d{4}-\d{2}(?:-\d{2})?)(?: to (?:\d{4}-\d{2}-\d{2}|\d{2}))?(?!\d))"_s);
    if (mayEndWithStamp(text)) {
        if (const auto match = atEnd.firstMatch(text))
            return match->captured(text, 1);
    }
    if (mayStartWithStamp(text)) {
        if (const auto match = atStart.firstMatch(text))
            return match->captured(text, 1);
    }
    return std::nullopt;
}

QString withoutStamp(const QString &text)
{
    static const Regex trailing(uR"([ _-]+(\d{4}-\d{2}(?:-\d{2})?)(?: to (?:\d{4}-\d{2}-\d{2}|\d{2}))?$)"_s);
    static const Regex leading(uR"(^(\d{4}-\d{2}(?:-\d{2})?)(?: to (?:\d{4}-\d{2}-\d{2}|\d{2}))?[ _-]+)"_s);
    const QString trimmed = mayEndWithStamp(text) ? trailing.replacing(text, QString()) : text;
    return mayStartWithStamp(trimmed) ? leading.replacing(trimmed, QString()) : trimmed;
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

FileUrl uniqueURL(const FileUrl &wanted, const std::optional<FileUrl> &ignoring, const Foreseen &foreseen)
{
    // Names are case-sensitive here, so only the ignored file itself (by path, or by identity where the file
    // system folds case or the path reaches it through another name) is free although something is there.
    const auto ignored = ignoring ? FileIdentity::of(*ignoring) : std::nullopt;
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
    for (qint64 number = 1;; ++number) {
        const FileUrl candidate = numbered(wanted, number);
        if (isFree(candidate))
            return candidate;
    }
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
