// The digest's counts, its sentence and its date words.
#include "Model/Digest.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"
#include "Records/Proposal.h"

#include <unicode/dtitvfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace pellam {
namespace {

// ICU and Qt both hold UTF-16, so the buffer can be read as QChars without converting. The length
// is passed because getBuffer() promises no terminating zero, and QString makes its own copy, so
// the ICU string may go away afterwards.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const Reminders::Calendar &calendar)
{
    return icu::Locale(calendar.locale.toUtf8().constData());
}

// The caller owns the zone returned; both callers hand it straight to adoptTimeZone(), which takes
// it over. An ID that ICU doesn't know gives its unknown zone, which behaves as GMT, not a null
// pointer.
icu::TimeZone *icuZone(const Reminders::Calendar &calendar)
{
    return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.zone.id().constData()));
}

// The kind's name in the sentence: its label for one file, its plural for more; lower case when not translated.
QString kindName(const Digest::KindCount &pair)
{
    const QString name = pair.count == 1 ? pair.kind.label() : pair.kind.plural();
    const QString translated = localized(name);
    // An unchanged text is the only sign that no translation was found, so a translation spelled
    // exactly like the English label is put in lower case too.
    return translated == name ? name.toLower() : translated;
}

} // namespace

Digest Digest::of(const QList<HistoryEntry> &history, int days, const QDateTime &now,
                  const Reminders::Calendar &calendar)
{
    const QDate today = calendar.dayOf(now);
    // Today is itself one of the days, hence the minus one: 7 days asked on 12 December start at
    // the first moment of 6 December.
    QDateTime start = days >= 1 ? today.addDays(-(days - 1)).startOfDay(calendar.zone) : QDateTime();
    if (!start.isValid())
        start = now;
    const qint64 startMs = start.toMSecsSinceEpoch();

    Digest digest;
    // Indexed by the category's numeric value, so each value has to stay below
    // FileCategory::count.
    std::array<int, FileCategory::count> perKind{};
    for (const HistoryEntry &entry : history) {
        // The window has no upper end here: an entry dated later than `now` is still taken into
        // `entries` and the totals.
        if (entry.undone || entry.date.toMSecsSinceEpoch() < startMs)
            continue;
        digest.entries.append(entry);
        // The comparison adds 0 or 1. A file that moved to another folder under the same name
        // doesn't count as renamed.
        digest.renamed += entry.from.fileName() != entry.to.fileName();
        digest.duplicates += entry.to.parent().fileName() == Proposal::duplicatesFolder;
        if (entry.category)
            ++perKind[FileCategory::Value(*entry.category)];
    }

    // Pairs are appended in the order of allCases(), and the stable sort below keeps that order
    // among equal counts. A plain sort could shuffle ties from one call to the next platform's.
    for (FileCategory kind : FileCategory::allCases())
        if (perKind[FileCategory::Value(kind)] > 0)
            digest.kinds.append(KindCount{kind, perKind[FileCategory::Value(kind)]});
    std::stable_sort(digest.kinds.begin(), digest.kinds.end(),
                     [](const KindCount &a, const KindCount &b) { return a.count > b.count; });

    // Day bounds as instants, so a day of 23 or 25 hours counts by its own midnights.
    QList<qint64> bounds;
    // One more bound than there are days: 7 days give 8 midnights, the last being tomorrow's,
    // which closes today. With no days asked there is one bound and no day to count in.
    for (int k = 0; k <= std::max(days, 0); ++k) {
        const QDateTime midnight = start.date().addDays(k).startOfDay(calendar.zone);
        if (k < days && midnight.isValid())
            digest.perDay.append(DayCount{midnight, 0});
        bounds.append(midnight.isValid() ? midnight.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
    }
    for (const HistoryEntry &entry : std::as_const(digest.entries)) {
        const qint64 at = entry.date.toMSecsSinceEpoch();
        // The first bound later than the entry follows the day it belongs to, so one step back is
        // that day's index. With bounds from 6 to 13 December, an entry on the 7th at 15:00 finds
        // index 2 and counts for day 1; one at exactly midnight counts for the day that begins.
        const auto after = std::upper_bound(bounds.cbegin(), bounds.cend(), at);
        const qsizetype day = after - bounds.cbegin() - 1;
        // An entry dated tomorrow or later gets an index past the last day and is left out here,
        // so the days can add up to less than `entries`.
        if (day >= 0 && day < digest.perDay.size())
            ++digest.perDay[day].count;
    }
    return digest;
}

QString Digest::sentence() const
{
    if (entries.isEmpty())
        return localized(
            QStringLiteral("Nothing sorted this week yet. New files will show up here as Quillory files them."));
    QString text = CountWording::counted(entries.size(), QStringLiteral("%lld files sorted this week"));
    QStringList pieces;
    // `kinds` is already sorted by falling count, so the first two are the largest. The minimum is
    // needed because first() must not be asked for more than the list holds.
    for (const KindCount &pair : kinds.first(std::min<qsizetype>(kinds.size(), 2)))
        pieces.append(kindName(pair) + QStringLiteral(" (") + QString::number(pair.count) + u')');
    // Entries without a category make no kind, so a week can have files and still no "mostly"
    // part.
    if (!pieces.isEmpty())
        text += localized(QStringLiteral(", mostly %@"))
                    .replace(QStringLiteral("%@"), pieces.join(localized(QStringLiteral(" and "))));
    text += localized(QStringLiteral("."));
    if (duplicates > 0)
        text += u' ' + CountWording::counted(duplicates, QStringLiteral("%lld copies gathered."));
    return text;
}

QString Digest::weekRange(const QDateTime &now, const Reminders::Calendar &calendar)
{
    // Six days back and today make seven. The step is taken in the calendar's zone, so the local
    // time of day is kept when the clocks change in between.
    QDateTime from = now.toTimeZone(calendar.zone).addDays(-6);
    if (!from.isValid())
        from = now;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateIntervalFormat> format(
        icu::DateIntervalFormat::createInstance(icu::UnicodeString("MMMd"), icuLocale(calendar), status));
    if (U_FAILURE(status) || !format)
        return calendar.abbreviated(from) + QStringLiteral(" – ") + calendar.abbreviated(now);
    // Without this the formatter would use the process's default zone, and an instant near
    // midnight could be written as a neighbouring day.
    format->adoptTimeZone(icuZone(calendar));
    icu::UnicodeString written;
    icu::FieldPosition position;
    const icu::DateInterval interval(UDate(from.toMSecsSinceEpoch()), UDate(now.toMSecsSinceEpoch()));
    format->format(&interval, written, position, status);
    return U_FAILURE(status) ? calendar.abbreviated(now) : fromIcu(written);
}

QString Digest::dayName(const QDateTime &date, const QDateTime &now, const Reminders::Calendar &calendar)
{
    // Calendar days are compared, not hours: 23:50 and 00:10 the next morning are one day apart,
    // so the first is "Yesterday". A date after `now` gives a negative number and is written out
    // as a weekday below.
    const qint64 back = calendar.dayOf(date).daysTo(calendar.dayOf(now));
    if (back == 0)
        return localized(QStringLiteral("Today"));
    if (back == 1)
        return localized(QStringLiteral("Yesterday"));
    UErrorCode status = U_ZERO_ERROR;
    // The skeleton only names the wanted fields; ICU picks their order and punctuation for the
    // locale.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createInstanceForSkeleton(icu::UnicodeString("EEEEMMMd"), icuLocale(calendar), status));
    if (U_FAILURE(status) || !format)
        return calendar.abbreviated(date);
    format->adoptTimeZone(icuZone(calendar));
    icu::UnicodeString written;
    format->format(UDate(date.toMSecsSinceEpoch()), written);
    return fromIcu(written);
}

} // namespace pellam
