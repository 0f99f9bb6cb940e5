// Phrasing a past moment relative to now through ICU's relative date formatter.
#include "Look/RelativeDate.h"

#include "Look/AppLogging.h"
#include "Look/IcuLocale.h"

#include <QLocale>

#include <unicode/reldatefmt.h>

#include <algorithm>
#include <array>
#include <memory>

namespace pellam {

namespace {

// Whole calendar months from `from` to `to`, never negative.
int wholeMonths(const QDateTime &from, const QDateTime &to)
{
    int months = (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return std::max(months, 0);
}

// The largest unit of which at least one whole has passed, and how many, as a relative-date formatter counts.
std::pair<double, URelativeDateTimeUnit> elapsed(const QDateTime &date, const QDateTime &now)
{
    const qint64 seconds = std::max<qint64>(date.secsTo(now), 0);
    const int months = wholeMonths(date, now);
    if (months >= 12)
        return {months / 12, UDAT_REL_UNIT_YEAR};
    if (months >= 1)
        return {months, UDAT_REL_UNIT_MONTH};
    constexpr std::array<std::pair<qint64, URelativeDateTimeUnit>, 4> steps{{{7 * 86400, UDAT_REL_UNIT_WEEK},
                                                                             {86400, UDAT_REL_UNIT_DAY},
                                                                             {3600, UDAT_REL_UNIT_HOUR},
                                                                             {60, UDAT_REL_UNIT_MINUTE}}};
    for (const auto &[size, unit] : steps) {
        if (seconds >= size)
            return {double(seconds / size), unit};
    }
    return {double(seconds), UDAT_REL_UNIT_SECOND};
}

} // namespace

QString relativeDate(const QDateTime &date, const QDateTime &now)
{
    const auto [count, unit] = elapsed(date, now);
    // Made once per thread and locale: a page of cards asks for many dates at once.
    thread_local QString madeFor;
    thread_local std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    UErrorCode error = U_ZERO_ERROR;
    if (!formatter || madeFor != QLocale().name()) {
        madeFor = QLocale().name();
        formatter = std::make_unique<icu::RelativeDateTimeFormatter>(icuLocale(), nullptr, UDAT_STYLE_LONG,
                                                                     UDISPCTX_CAPITALIZATION_NONE, error);
        if (U_FAILURE(error))
            formatter.reset();
    }
    icu::UnicodeString text;
    if (formatter)
        formatter->format(-count, unit, text, error);
    else
        error = U_MISSING_RESOURCE_ERROR;
    if (U_FAILURE(error)) {
        qCWarning(logLook) << "relative date" << date << "not phrased:" << u_errorName(error);
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    }
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace pellam
