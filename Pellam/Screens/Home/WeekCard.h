// The week-at-a-glance card's words: the change against the week before, the busiest day, a count of files.
#pragma once

#include "Model/Digest.h"
#include "Model/Reminders.h"

#include <QString>

#include <optional>

// Pure: any thread. Texts go through the localisation with their numbers filled in after.
namespace pellam::WeekCard {

struct Change
{
    QString text;
    int direction = 0; // the sign of this week's count less the week before's
    friend bool operator==(const Change &, const Change &) = default;
};

// None when both weeks are empty; else "2 more than the week before", "3 fewer than the week before" or "The same
// as the week before".
std::optional<Change> change(int week, int before);
// "Busiest: Monday, 3 files" ("…, 1 file") for the first day with the largest count (so a tie goes to the earliest
// day); empty when no day has a file.
QString busiest(const QList<Digest::DayCount> &perDay, const Reminders::Calendar &calendar);
// "1 file", "3 files".
QString files(int count);
// A whole number with the locale's grouping ("12,480").
QString grouped(qsizetype value);

} // namespace pellam::WeekCard
