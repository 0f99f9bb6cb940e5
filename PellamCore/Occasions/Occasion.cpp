// Occasion folder names and hashing.
#include "Occasions/Occasion.h"

#include "Foundation/SafeNames.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

QString dayText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// One day, the first day and the last's day of the month within one month, or both days. Only the month number is
// compared, so a range from December to the next December is written short too.
QString datePart(const QDate &first, const QDate &last)
{
    if (first == last)
        return dayText(first);
    if (first.month() == last.month())
        return dayText(first) + u" to "_s + QString::number(last.day()).rightJustified(2, u'0');
    return dayText(first) + u" to "_s + dayText(last);
}

} // namespace

QString Occasion::folderName(PellamSettings::DatePosition position) const
{
    const QString dates = datePart(start.toLocalTime().date(), end.toLocalTime().date());
    const QString named = position == PellamSettings::DatePosition::start ? dates + u' ' + name : name + u' ' + dates;
    return SafeNames::sanitize(named);
}

size_t qHash(const Occasion &occasion, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, occasion.kind);
    seed = combine(seed, occasion.name);
    seed = combine(seed, occasion.start);
    seed = combine(seed, occasion.end);
    return combine(seed, occasion.members);
}

} // namespace pellam
