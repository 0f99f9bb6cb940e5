// Occasion kinds: one row per kind with its title, its proving labels and its days of the year.
#include "Occasions/OccasionKind.h"

#include <array>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Answers what is fixed about an occasion kind from one table, with the kind's enum value as the
// row index. Raw names and titles come straight from a row, the labels are turned into sets once,
// and the day test is a function kept in the row. The index is the only link between a kind and
// its facts, so the rows must stand in the order of the enum.
struct Row
{
    const char *raw;
    const char *title;
    std::initializer_list<const char *> labels;
    std::function<bool(int month, int day)> days; // empty for kinds that fall on no set day
};

// The day ranges overlap: 31 October fits both halloween and diwali, and 31 December both
// christmas and newYear. A caller can't take a fit as proof of one kind alone.
const std::array<Row, OccasionKind::count> rows{{
    {"wedding", "Wedding", {"wedding", "wedding dress", "wedding cake", "bride", "groom", "bridesmaid"}, {}},
    {"birthday", "Birthday", {"birthday cake"}, {}},
    {"graduation", "Graduation", {"graduation"}, {}},
    {"christmas",
     "Christmas",
     {"christmas tree", "christmas decoration", "santa claus"},
     [](int month, int day) { return month == 12 && day >= 20; }},
    {"diwali", "Diwali", {"rangoli"}, [](int month, int) { return month == 10 || month == 11; }},
    {"halloween",
     "Halloween",
     {"jack o lantern"},
     [](int month, int day) { return (month == 10 && day >= 25) || (month == 11 && day <= 2); }},
    {"newYear",
     "New Year",
     {},
     [](int month, int day) { return (month == 12 && day == 31) || (month == 1 && day == 1); }},
    {"concert", "Concert", {"concert"}, {}},
    {"festival", "Festival", {"parade", "dragon parade", "carnival", "fairground"}, {}},
    {"sports", "Match day", {"stadium"}, {}},
    {"party", "Party", {"celebration"}, {}},
    {"trip", "Trip", {}, {}},
}};

} // namespace

const char *OccasionKind::rawName(Value value)
{
    return rows[value].raw;
}

QString OccasionKind::title() const
{
    return QString::fromUtf8(rows[m_value].title);
}

const QSet<QString> &OccasionKind::strongLabels() const
{
    // Built once, on the first call, so the returned reference stays valid. A kind without labels
    // gets an empty set.
    static const std::array<QSet<QString>, count> sets = [] {
        std::array<QSet<QString>, count> made;
        for (int kind = 0; kind < count; ++kind) {
            for (const char *label : rows[size_t(kind)].labels)
                made[size_t(kind)].insert(QString::fromUtf8(label));
        }
        return made;
    }();
    return sets[m_value];
}

bool OccasionKind::fits(const QDateTime &date, const QTimeZone &zone) const
{
    const auto &days = rows[m_value].days;
    // Calling an empty std::function would throw, so kinds without days must leave here.
    if (!days || !date.isValid())
        return false;
    // The zone decides the day: 23:30 UTC on 31 December is already 1 January one hour further
    // east, which fits newYear but no longer christmas.
    const QDate day = date.toTimeZone(zone).date();
    return days(day.month(), day.day());
}

} // namespace pellam
