// The twelve kinds of occasion a group of photos can be: their titles, the scene labels that prove them, and the
// days of the year some of them fall on.
#pragma once

#include "Foundation/EnumCases.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

namespace pellam {

struct OccasionKindCases
{
    // Declaration order is the order of allCases(); the stored form is the case name.
    enum Value : quint8 {
        wedding,
        birthday,
        graduation,
        christmas,
        diwali,
        halloween,
        newYear,
        concert,
        festival,
        sports,
        party,
        trip,
    };
};

// A plain value; every operation is pure and safe from any thread.
class OccasionKind : public EnumCases<OccasionKind, OccasionKindCases, 12>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    // The display title ("Match day" for sports).
    QString title() const;
    // The lower-case scene labels that prove the kind; empty for newYear and trip. Compare lower-cased labels.
    const QSet<QString> &strongLabels() const;
    // Whether the day of `date`, read in `zone`, falls in the kind's days of the year; false for every kind that has
    // none (all but christmas, diwali, halloween and newYear).
    bool fits(const QDateTime &date, const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
};

} // namespace pellam
