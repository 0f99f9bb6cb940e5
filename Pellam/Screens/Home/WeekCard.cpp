// The week card's words.
#include "Screens/Home/WeekCard.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"

#include <QLocale>

#include <algorithm>

namespace pellam::WeekCard {

using namespace Qt::Literals::StringLiterals;

// A week of 5 after one of 8 gives a difference of -3, shown without its sign as "3 fewer" with
// direction -1.
std::optional<Change> change(int week, int before)
{
    if (week == 0 && before == 0)
        return std::nullopt;
    const int difference = week - before;
    // The text is looked up with its placeholder still in it, since the key has to be the same for
    // any number.
    if (difference > 0)
        return Change{localized(u"%lld more than the week before"_s).replace(u"%lld"_s, QString::number(difference)),
                      1};
    if (difference < 0)
        return Change{localized(u"%lld fewer than the week before"_s).replace(u"%lld"_s, QString::number(-difference)),
                      -1};
    return Change{localized(u"The same as the week before"_s), 0};
}

QString busiest(const QList<Digest::DayCount> &perDay, const Reminders::Calendar &calendar)
{
    // max_element keeps the first of equals.
    const auto most = std::max_element(perDay.cbegin(), perDay.cend(),
                                       [](const auto &a, const auto &b) { return a.count < b.count; });
    // An empty list gives the end iterator, so that test must come before `most` is read.
    if (most == perDay.cend() || most->count < 1)
        return {};
    // Both the day and its name follow the calendar handed in, whereas grouped() uses the default
    // locale.
    const QString weekday = QLocale(calendar.locale).dayName(calendar.dayOf(most->day).dayOfWeek());
    return CountWording::counted(most->count, u"Busiest: %@, %lld files"_s).replace(u"%@"_s, weekday);
}

QString files(int count)
{
    return CountWording::counted(count, u"%lld files"_s);
}

QString grouped(qsizetype value)
{
    return QLocale().toString(value);
}

} // namespace pellam::WeekCard
