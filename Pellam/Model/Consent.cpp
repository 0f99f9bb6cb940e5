// Quillory's own question before it reaches the user's personal stores.
#include "Model/Consent.h"

#include "Platform/UserDefaults.h"

#include <QCoroSignal>
#include <QPointer>

namespace pellam {

namespace {

// The preference row that holds a store's answer. allowed() reads through it and answer() and
// setAllowed() write through it, so with a changed string an answer already given would read as
// none, and request() would ask again.
QString keyOf(Consent::Store store)
{
    switch (store) {
    case Consent::Store::calendar:
        return QStringLiteral("calendarAccess");
    case Consent::Store::contacts:
        return QStringLiteral("contactsAccess");
    case Consent::Store::reminders:
        return QStringLiteral("remindersAccess");
    }
    return {};
}

QString nameOf(Consent::Store store)
{
    switch (store) {
    case Consent::Store::calendar:
        return QStringLiteral("calendar");
    case Consent::Store::contacts:
        return QStringLiteral("contacts");
    case Consent::Store::reminders:
        return QStringLiteral("reminders");
    }
    return {};
}

} // namespace

QString Consent::privacyPlace()
{
    return QStringLiteral("Settings \u203A About \u203A Privacy");
}

Consent::Consent(std::shared_ptr<UserDefaults> defaults, bool evolution, QObject *parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_evolution(evolution)
{}

std::optional<bool> Consent::allowed(Store store) const
{
    return m_defaults->boolean(keyOf(store));
}

PersonalFiles Consent::files() const
{
    return PersonalFiles{.calendars = m_defaults->strings(QStringLiteral("calendarFiles")).value_or(QStringList()),
                         .addressBooks = m_defaults->strings(QStringLiteral("contactFiles")).value_or(QStringList()),
                         .tasks = m_defaults->string(QStringLiteral("reminderFile")).value_or(QString()),
                         .evolution = m_evolution};
}

Consent::State Consent::state(Store store) const
{
    // Without a kept answer the stores aren't looked at. After that, a yes whose store can't be
    // reached gives denied rather than notDetermined: the question has been answered and request()
    // won't open it again.
    const auto answer = allowed(store);
    if (!answer)
        return State::notDetermined;
    const PersonalStores reachable({}, files());
    const bool there = store == Store::calendar   ? reachable.hasCalendar()
                       : store == Store::contacts ? reachable.hasContacts()
                                                  : reachable.hasReminderList();
    return *answer && there ? State::authorised : State::denied;
}

PersonalStores Consent::stores() const
{
    // Works out all three states at each call, so an answer changed through setAllowed() counts
    // from the next call on.
    return PersonalStores({.calendar = state(Store::calendar) == State::authorised,
                           .contacts = state(Store::contacts) == State::authorised,
                           .reminders = state(Store::reminders) == State::authorised},
                          files());
}

QCoro::Task<bool> Consent::request(Store store)
{
    // This object can be destroyed while the coroutine waits, so every step after a wait goes
    // through the pointer and checks it first.
    QPointer<Consent> self(this);
    // answered() doesn't say which store it was about, so each waiting request looks up its own
    // row again. With calendar open and contacts waiting, the calendar's answer wakes both: the
    // first finds its row filled and leaves the loop, the second finds none and opens its own
    // question or waits for the next.
    while (self && !self->allowed(store)) {
        if (!self->m_asking) {
            self->m_asking = store;
            emit self->askingChanged();
        }
        // Answered while it was being asked: look again without waiting.
        if (self && self->m_asking)
            co_await qCoro(self.get(), &Consent::answered);
    }
    // A yes alone isn't enough: state() also wants the store within reach, so this can be false
    // right after the user agreed.
    co_return self && self->state(store) == State::authorised;
}

void Consent::answer(bool yes)
{
    if (!m_asking)
        return;
    // The question is closed and its answer kept before either signal goes out. A request woken by
    // answered() must find its row filled, or it would ask again, and m_asking empty, or it
    // couldn't open the next question.
    const Store store = *std::exchange(m_asking, std::nullopt);
    m_defaults->set(keyOf(store), yes);
    emit askingChanged();
    emit answered();
}

void Consent::setAllowed(Store store, bool allowed)
{
    m_defaults->set(keyOf(store), allowed);
}

QString Consent::asking() const
{
    return m_asking ? nameOf(*m_asking) : QString();
}

} // namespace pellam
