// The trips card: tickets split at today into journeys coming up and journeys taken.
#include "Insights/TripsInsight.h"

#include "Insights/DayLine.h"
#include "Insights/Insights.h"
#include "Insights/Wording.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A ticket with the date of its journey.
struct Trip
{
    const InsightFile *file; // in the context
    QDateTime date;
};

// The paper's own date, else the file's.
QDateTime tripDate(const InsightFile &file)
{
    // Key details may be missing, or present without a date; either way the file's date stands in.
    // The split at today, the sorting and the month counts all go by this one date.
    return file.details && file.details->date ? *file.details->date : file.date;
}

// "Tomorrow", "In 12 days": the words for a date at the start of a detail line.
QString firstCapitalised(QString text)
{
    // Only the first character changes, so "in 12 days" becomes "In 12 days"; the card's line uses
    // the same words in mid-sentence, as they come.
    if (!text.isEmpty())
        text = text.left(1).toUpper() + text.mid(1);
    return text;
}

// `pressing` is the line three days ahead, made once by the caller for all rows. Trips here are
// today or later already, so a date short of that line is near enough to be urgent.
Insight::Row upcomingRow(const Context &context, const DayLine &pressing, const Trip &trip)
{
    return {.title = context.title(*trip.file),
            .detail = firstCapitalised(context.when(trip.date)),
            .value = day(trip.date),
            .date = trip.date,
            .urgent = !pressing.reaches(trip.date),
            .files = {trip.file->url}};
}

Insight::Row pastRow(const Context &context, const Trip &trip)
{
    return {.title = context.title(*trip.file), .value = day(trip.date), .date = trip.date, .files = {trip.file->url}};
}

} // namespace

std::optional<Insight> trips(const Context &context)
{
    // Caps the rows, not the counts: of 70 past tickets the section lists the newest 60, while the
    // past-year count and the card's files still go by all 70.
    constexpr qsizetype mostPastRows = 60;
    const QList<const InsightFile *> tickets = context.of({FileCategory::ticket});
    // A day the calendar cannot tell counts as today: upcoming, soon and pressing.
    const DayLine today(context, 0);
    QList<Trip> upcoming;
    QList<Trip> past;
    for (const InsightFile *file : tickets) {
        const Trip trip{file, tripDate(*file)};
        (today.reaches(trip.date) ? upcoming : past).append(trip);
    }
    // One upcoming ticket is enough for a card, one past ticket is not. After this check an empty
    // `upcoming` means `past` holds at least two, which past.first() in the last branch relies on.
    if (upcoming.isEmpty() && tickets.size() < 2)
        return std::nullopt;
    // The lists run in opposite directions so that each starts with the trip nearest today, the
    // one the card's line names. Equal dates keep the order of `tickets`.
    std::stable_sort(upcoming.begin(), upcoming.end(), [](const Trip &a, const Trip &b) { return a.date < b.date; });
    std::stable_sort(past.begin(), past.end(), [](const Trip &a, const Trip &b) { return a.date > b.date; });

    // If the calendar cannot step back twelve months, the window starts at now and no past trip
    // counts.
    const QDateTime yearAgo = context.calendar().addingMonths(context.now(), -12).value_or(context.now());
    const qsizetype pastYear =
        std::count_if(past.cbegin(), past.cend(), [&](const Trip &trip) { return trip.date >= yearAgo; });

    Insight card{.kind = InsightKind::trips};
    if (!upcoming.isEmpty()) {
        const DayLine pressing(context, 3);
        Insight::Section section{u"Coming up"_s, u"soonest first"_s, {}};
        for (const Trip &trip : upcoming)
            section.rows.append(upcomingRow(context, pressing, trip));
        card.sections.append(section);
    }
    if (!past.isEmpty()) {
        Insight::Section section{u"Journeys taken"_s, u"newest first"_s, {}};
        for (const Trip &trip : past.first(std::min(past.size(), mostPastRows)))
            section.rows.append(pastRow(context, trip));
        card.sections.append(section);
    }

    if (!upcoming.isEmpty()) {
        const Trip &next = upcoming.first();
        card.line = u"Next: "_s + context.title(*next.file) + u", "_s + context.when(next.date) + u"."_s;
        card.figure = QString::number(upcoming.size());
        card.figureLabel = upcoming.size() == 1 ? u"trip coming up"_s : u"trips coming up"_s;
        const DayLine monthAhead(context, 31);
        const bool soon = std::any_of(upcoming.cbegin(), upcoming.cend(),
                                      [&](const Trip &trip) { return !monthAhead.reaches(trip.date); });
        card.relevance = soon ? 0.9 : 0.7;
    } else { // two tickets or more, all of them past
        card.line = plural(pastYear, u"journey"_s, u"journeys"_s) + u" in the past year; the latest was "_s +
                    context.title(*past.first().file) + u"."_s;
        card.figure = QString::number(pastYear);
        card.figureLabel = pastYear == 1 ? u"journey in the past year"_s : u"journeys in the past year"_s;
        // Grows with the tickets up to a cap: 5 tickets give 0.3 + 0.1 = 0.4, and 8 or more give
        // 0.45, below the 0.7 of a card with a trip coming up.
        card.relevance = 0.3 + std::min(double(tickets.size()) / 50, 0.15);
    }
    card.months = context.months(tickets, tripDate);
    for (const InsightFile *file : tickets)
        card.files.append(file->url);
    return with(
        card, {{QString::number(upcoming.size()), u"coming up"_s}, {QString::number(pastYear), u"in the past year"_s}});
}

} // namespace pellam::Insights
