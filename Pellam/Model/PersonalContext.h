// What the user's calendar and address book say about the days of some occasions: events and birthdays.
#pragma once

#include "Occasions/Occasion.h"
#include "Occasions/OccasionContext.h"

#include <QCoroTask>
#include <QList>

namespace pellam {

class Consent;

// Entered on and returning to the main thread; the reading runs on the pool. Holds nothing between calls and never
// writes. Never fails: what can't be read is missing from the snapshot.
namespace PersonalContext {

using Snapshot = OccasionContext;

// The events of every calendar from a day (86400 s) before the earliest occasion's start to a day after the latest
// end, and the birthdays of every contact (nickname, else given name; a birthday lacking month or day, or a contact
// without a name, left out). Only stores the user authorised are read; nothing is asked here. No occasions: an empty
// snapshot without touching either store.
QCoro::Task<Snapshot> load(QList<Occasion> occasions, const Consent &consent);

// Asks for the calendar, then for contacts; true when at least one was allowed.
QCoro::Task<bool> requestAccess(Consent &consent);

} // namespace PersonalContext

} // namespace pellam
