// QLocale's locale handed to ICU.
#include "Look/IcuLocale.h"

#include <QLocale>

namespace pellam {

icu::Locale icuLocale()
{
    const QString name = QLocale().name();
    return name == QLatin1StringView("C") ? icu::Locale::getEnglish() : icu::Locale(name.toUtf8().constData());
}

} // namespace pellam
