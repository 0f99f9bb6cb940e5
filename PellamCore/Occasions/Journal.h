// The photo journal of an occasion folder: an A4 PDF with a cover (dates, days, pictures, distance, route or the
// first picture) and a page of framed photos for every twelve pictures of each day.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Occasions/Stills.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pellam {

class LocalCalendar;

// Stateless. make() runs in the caller's coroutine (a thread with an event loop); the pages are drawn on a pool
// thread that it awaits. The pure steps may be called from any thread.
namespace Journal {

// The stills of one day (none for the undated ones), in time order.
struct Day
{
    std::optional<QDate> date;
    QList<Still> stills;
};

// The stills, already in time order with the undated last, grouped by their day in `calendar`.
QList<Day> days(const QList<Still> &stills, const LocalCalendar &calendar);

// The length in kilometres of the path through the located stills, in order, along great circles.
double distance(const QList<Still> &stills);

// The cover's line of facts: the dates, the days (from two), the pictures, the distance (from 5 km), joined by " · ".
QString facts(const QList<Still> &stills, int days, const LocalCalendar &calendar);

// Writes the journal of `files` to `output`, or to its first free numbered name when that is taken, and gives where it
// went once complete. The document goes to a hidden file beside the output and takes its name only when whole; no file
// is ever replaced. Throws PellamError::missing (the first file, else the output) when no file gives a still,
// Cancelled when `cancel` is cancelled, std::runtime_error when the PDF cannot be written, std::system_error when the
// final move fails. The calendar outlives the call.
QCoro::Task<FileUrl> make(QList<FileUrl> files, QString title, FileUrl output, const LocalCalendar &calendar,
                          CancelToken cancel = {});

} // namespace Journal

} // namespace pellam
