// Byte counts in file style.
#include "Foundation/ByteCount.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace pellam::ByteCount {

QString fileStyle(qint64 bytes)
{
    const QLocale locale;
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (std::llabs(bytes) < 1000)
        return locale.toString(bytes) + (std::llabs(bytes) == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static constexpr std::array<const char *, 6> units{"KB", "MB", "GB", "TB", "PB", "EB"};
    const auto decimals = [](std::size_t unit) { return std::min(int(unit), 2); };
    const auto rounded = [](double value, int places) {
        const double scale = std::pow(10.0, places);
        return std::round(value * scale) / scale;
    };
    double value = double(bytes) / 1000;
    std::size_t unit = 0;
    // Rounding may carry a value into the next unit: 999,999 bytes are 1 MB, not 1,000 KB.
    while (unit + 1 < units.size() && std::abs(rounded(value, decimals(unit))) >= 1000) {
        value /= 1000;
        ++unit;
    }
    const int places = decimals(unit);
    QString number = locale.toString(value, 'f', places);
    // Trailing zeros of the fraction are not written: "2 MB", "1.5 GB".
    if (places > 0) {
        const QString point = locale.decimalPoint();
        while (number.endsWith(locale.zeroDigit()) && number.contains(point))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return number + u' ' + QLatin1StringView(units[unit]);
}

} // namespace pellam::ByteCount
