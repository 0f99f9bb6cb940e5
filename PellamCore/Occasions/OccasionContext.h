// What the user's calendar and address book say about the days of an occasion, as handed in by the application.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace pellam {

// One calendar event as the calendar store gives it. A plain value.
struct CalendarEvent
{
    QString title; // empty when the event has none
    QDateTime start;
    QDateTime end; // for an all-day event a later midnight is the exclusive end of its last day
    bool allDay = false;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};

// One contact's birthday, without a year. A plain value; `name` is never empty.
struct Birthday
{
    QString name;  // the nickname, else the given name
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31

    friend bool operator==(const Birthday &, const Birthday &) = default;
};

// A snapshot read once for all the occasions of a scan; either list may be empty (no access, nothing there).
// A plain value, copied between threads freely.
struct OccasionContext
{
    QList<CalendarEvent> events;
    QList<Birthday> birthdays;

    friend bool operator==(const OccasionContext &, const OccasionContext &) = default;
};

} // namespace pellam
