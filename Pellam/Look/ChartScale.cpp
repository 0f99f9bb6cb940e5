// Round ticks and compact numbers for the column chart.
#include "Look/ChartScale.h"

#include <unicode/numberformatter.h>

#include <cmath>

namespace pellam::ChartScale {

// Two independent helpers with no shared state: one picks a round step and lists its multiples as
// tick values, the other has ICU write a number in a locale's short form.
QList<double> ticks(double top, int desired)
{
    // Written as a negation so that NaN, which fails the comparison, also ends here.
    if (!(top > 0) || !std::isfinite(top) || desired < 1)
        return {0, 1};
    const double rough = top / desired;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        // The step is rounded up: top 130 with 4 wanted gives rough 32.5 and power 10, so step 50
        // and ticks 0, 50, 100, 150.
        if (rough <= factor * power) {
            step = factor * power;
            break;
        }
    }
    QList<double> values;
    // The empty check comes first because last() needs an element.
    for (int n = 0; values.isEmpty() || values.last() < top; ++n)
        values.append(n * step);
    return values;
}

QString compact(double value, const QString &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(locale.toUtf8().constData()))
                               .notation(icu::number::Notation::compactShort());
    const icu::UnicodeString written = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return QString(reinterpret_cast<const QChar *>(written.getBuffer()), written.length());
}

} // namespace pellam::ChartScale
