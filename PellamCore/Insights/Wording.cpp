// Insight wording on ICU's number and date formats, in the locale and time zone current at each call.
#include "Insights/Wording.h"

#include "Foundation/ByteCount.h"
#include "Foundation/Logging.h"

#include <QHash>
#include <QLocale>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

namespace number = icu::number;

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The user's locale as QLocale has it now ("en_GB"); the C locale is ICU's POSIX English.
QString localeName()
{
    const QString name = QLocale().name();
    return name == u"C"_s ? u"en_US_POSIX"_s : name;
}

// Formatters are slow to make and cheap to keep: each thread keeps its own, by locale, time zone and kind.
template <typename Formatter> using Kept = QHash<QString, std::shared_ptr<Formatter>>;

// The host's time zone as ICU detects it, and its id. Detecting reads zone data, so it is done again only when TZ
// has changed since the last call on this thread; without TZ, ICU reads the system's zone once for the process anyway.
struct HostZone
{
    std::unique_ptr<icu::TimeZone> zone;
    QString id;
};

const HostZone &hostZone()
{
    thread_local std::optional<std::string> seenTz; // TZ at the last detection; none when it was unset
    thread_local HostZone host;
    const char *tz = std::getenv("TZ");
    const std::optional<std::string> nowTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    if (!host.zone || nowTz != seenTz) {
        host.zone.reset(icu::TimeZone::detectHostTimeZone());
        icu::UnicodeString id;
        host.zone->getID(id);
        host.id = fromIcu(id);
        seenTz = nowTz;
    }
    return host;
}

std::shared_ptr<icu::DateFormat> dateFormat(const char16_t *skeleton)
{
    thread_local Kept<icu::DateFormat> kept;
    const HostZone &host = hostZone();
    const QString locale = localeName();
    const QString key = locale + u'|' + host.id + u'|' + QString::fromUtf16(skeleton);
    if (const auto found = kept.constFind(key); found != kept.cend())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
        icu::UnicodeString(skeleton), icu::Locale(locale.toUtf8().constData()), status));
    if (U_FAILURE(status) || !format) {
        qCWarning(logInsights) << "No date format for" << QString::fromUtf16(skeleton) << "in" << locale
                               << u_errorName(status);
        return nullptr;
    }
    format->adoptTimeZone(host.zone->clone());
    kept.insert(key, format);
    return format;
}

QString formatted(const char16_t *skeleton, const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const std::shared_ptr<icu::DateFormat> format = dateFormat(skeleton);
    if (!format)
        return date.toString(Qt::ISODate);
    icu::UnicodeString text;
    format->format(UDate(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString formatted(const number::LocalizedNumberFormatter &format, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = format.formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

} // namespace

QString plural(qint64 count, const QString &one, const QString &many)
{
    return count == 1 ? u"1 "_s + one : QString::number(count) + u' ' + many;
}

QString money(double amount, const QString &currency)
{
    const int digits = std::round(amount) == amount ? 0 : 2;
    const QString locale = localeName();
    thread_local Kept<number::LocalizedNumberFormatter> kept;
    const QString key = locale + u'|' + currency + u'|' + QString::number(digits);
    auto found = kept.constFind(key);
    if (found == kept.cend()) {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray code = currency.toUtf8();
        const icu::CurrencyUnit unit(icu::StringPiece(code.constData(), int32_t(code.size())), status);
        if (U_FAILURE(status)) {
            // Not a code ICU can take: the plain number, then the code as given.
            const auto plain = number::NumberFormatter::withLocale(icu::Locale(locale.toUtf8().constData()))
                                   .precision(number::Precision::fixedFraction(digits));
            return formatted(plain, amount) + u' ' + currency;
        }
        found = kept.insert(key, std::make_shared<number::LocalizedNumberFormatter>(
                                     number::NumberFormatter::withLocale(icu::Locale(locale.toUtf8().constData()))
                                         .unit(unit)
                                         .precision(number::Precision::fixedFraction(digits))));
    }
    return formatted(**found, amount);
}

QString percent(double share)
{
    thread_local Kept<number::LocalizedNumberFormatter> kept;
    const QString locale = localeName();
    auto found = kept.constFind(locale);
    if (found == kept.cend()) {
        found = kept.insert(locale, std::make_shared<number::LocalizedNumberFormatter>(
                                        number::NumberFormatter::withLocale(icu::Locale(locale.toUtf8().constData()))
                                            .unit(icu::MeasureUnit::getPercent())
                                            .scale(number::Scale::powerOfTen(2))
                                            .precision(number::Precision::integer())));
    }
    return formatted(**found, share);
}

QString day(const QDateTime &date)
{
    return formatted(u"yMMMd", date);
}

QString monthName(const QDateTime &date)
{
    return formatted(u"MMMM", date);
}

QString shortMonthName(const QDateTime &date)
{
    return formatted(u"MMM", date);
}

QString byteText(qint64 bytes)
{
    return ByteCount::fileStyle(bytes);
}

} // namespace pellam::Insights
