// The user's own calendar and contacts behind the model's consent: occasion names from events and birthdays.
#pragma once

#include "Model/PersonalCalendar.h"

#include <QPointer>

namespace pellam {

class Consent;

// Held by the model through its services and told its consent once, as the model starts; main thread only. Before
// that, or once the consent is gone, it allows nothing and reads nothing. Nothing fails: what can't be read is missing.
class ConsentedCalendar final : public PersonalCalendar
{
public:
    void attach(Consent &consent) override;
    // The user allowed the calendar or the contacts, and one of them is there to read.
    bool granted() const override;
    // Asks for the calendar, then for the contacts, each only once.
    QCoro::Task<bool> requestAccess() override;
    QCoro::Task<OccasionContext> around(QList<Occasion> occasions) override;

private:
    QPointer<Consent> m_consent;
};

} // namespace pellam
