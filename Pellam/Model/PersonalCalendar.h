// What the model asks of the user's calendar and contacts: whether it may read them, asking for that, and what they
// say about the days of some occasions.
#pragma once

#include "Occasions/Occasion.h"
#include "Occasions/OccasionContext.h"

#include <QCoroTask>
#include <QList>

namespace pellam {

class Consent;

// Held by the model through its services; called and resumed on the main thread; never throws. Linux grants no
// per-application permission: "granted" is the consent the user gave the application itself.
class PersonalCalendar
{
public:
    virtual ~PersonalCalendar() = default;

    // The user's answers it goes by, told once as the model starts; the calendar must not outlive its use by it.
    virtual void attach(Consent &) {}

    // Whether the user let the application read the calendar or the contacts.
    virtual bool granted() const = 0;
    // Asks the user; true when reading either was allowed. A request that fails counts as refused.
    virtual QCoro::Task<bool> requestAccess() = 0;
    // The calendar events around the occasions' dates and the contacts' birthdays; a list stays empty when its
    // reading was not allowed.
    virtual QCoro::Task<OccasionContext> around(QList<Occasion> occasions) = 0;
};

// Until the calendar and contacts are plugged in: nothing allowed, nothing there.
class NoPersonalCalendar final : public PersonalCalendar
{
public:
    bool granted() const override { return false; }
    QCoro::Task<bool> requestAccess() override { co_return false; }
    QCoro::Task<OccasionContext> around(QList<Occasion>) override { co_return {}; }
};

} // namespace pellam
