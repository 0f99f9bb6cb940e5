// Naming occasions from the calendar and contacts, and the user's leave to read them.
#include "Model/Consent.h"
#include "Model/PersonalCalendar.h"
#include "Model/Preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Saves the switched setting at once, then asks for leave in a coroutine that takes it back and
// emits `refused` when leave is denied.
void Preferences::setNamesFromCalendar(bool on)
{
    PellamSettings changed = m_settings;
    changed.namesFromCalendar = on;
    setSettings(changed);
    if (on && m_calendar)
        askForCalendar(this);
}

QCoro::Task<> Preferences::askForCalendar(QPointer<Preferences> self)
{
    // Held here so that the calendar outlives the wait even if the preferences go first.
    const std::shared_ptr<PersonalCalendar> calendar = self->m_calendar;
    if (calendar->granted())
        co_return;
    const bool allowed = co_await calendar->requestAccess();
    if (allowed || !self)
        co_return;
    // Copied after the wait, so settings changed meanwhile are kept.
    PellamSettings reverted = self->m_settings;
    reverted.namesFromCalendar = false;
    self->setSettings(reverted);
    emit self->refused(u"Quillory wasn\u2019t allowed to read Calendar or Contacts. You can allow it in "_s +
                       Consent::privacyPlace() + u'.');
}

} // namespace pellam
