// Occasion names from the calendar and contacts, only as far as the user allowed them.
#include "Model/ConsentedCalendar.h"

#include "Model/Consent.h"
#include "Model/PersonalContext.h"

namespace pellam {

void ConsentedCalendar::attach(Consent &consent)
{
    m_consent = &consent;
}

bool ConsentedCalendar::granted() const
{
    return m_consent && (m_consent->state(Consent::Store::calendar) == Consent::State::authorised ||
                         m_consent->state(Consent::Store::contacts) == Consent::State::authorised);
}

QCoro::Task<bool> ConsentedCalendar::requestAccess()
{
    if (!m_consent)
        co_return false;
    co_return co_await PersonalContext::requestAccess(*m_consent);
}

QCoro::Task<OccasionContext> ConsentedCalendar::around(QList<Occasion> occasions)
{
    if (!m_consent)
        co_return OccasionContext{};
    co_return co_await PersonalContext::load(std::move(occasions), *m_consent);
}

} // namespace pellam
