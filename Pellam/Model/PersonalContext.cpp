// Calendar events and birthdays around occasions, read only where the user said yes.
#include "Model/PersonalContext.h"

#include "Model/Consent.h"

#include <QPointer>

#include <algorithm>

namespace pellam::PersonalContext {

namespace {

QList<Birthday> birthdaysOf(const QList<StoredContact> &contacts)
{
    QList<Birthday> birthdays;
    for (const StoredContact &contact : contacts) {
        // Both parts are needed because both are dereferenced when the birthday is built; a
        // contact with a month but no day is skipped.
        if (!contact.birthMonth || !contact.birthDay)
            continue;
        const QString name = contact.nickname.isEmpty() ? contact.givenName : contact.nickname;
        if (!name.isEmpty())
            birthdays.append(Birthday{name, *contact.birthMonth, *contact.birthDay});
    }
    return birthdays;
}

} // namespace

QCoro::Task<Snapshot> load(QList<Occasion> occasions, const Consent &consent)
{
    // With no occasions, the searches below would return the end of the list, and reading a date
    // from it would be undefined.
    if (occasions.isEmpty())
        co_return Snapshot{};
    const auto byStart = [](const Occasion &a, const Occasion &b) { return a.start < b.start; };
    // The occasion that starts first needn't end last, so each end of the span has its own order.
    // With 3 to 10 May and 5 to 6 May, both ends come from the first.
    const auto byEnd = [](const Occasion &a, const Occasion &b) { return a.end < b.end; };
    const QDateTime earliest = std::min_element(occasions.begin(), occasions.end(), byStart)->start;
    const QDateTime latest = std::max_element(occasions.begin(), occasions.end(), byEnd)->end;
    // The gate is read here, on the main thread, once: the stores carry it to the pool.
    const PersonalStores stores = consent.stores();
    Snapshot snapshot;
    for (const StoredEvent &event : co_await stores.events(earliest.addSecs(-86400), latest.addSecs(86400)))
        snapshot.events.append(CalendarEvent{event.title, event.start, event.end, event.allDay});
    snapshot.birthdays = birthdaysOf(co_await stores.contacts());
    co_return snapshot;
}

QCoro::Task<bool> requestAccess(Consent &consent)
{
    // The consent may be destroyed while the user is answering. The contacts then count as
    // refused, but the calendar's answer still stands.
    QPointer<Consent> guard(&consent);
    const bool calendar = co_await consent.request(Consent::Store::calendar);
    // The contacts are asked for whatever the calendar's answer was.
    const bool contacts = guard && co_await guard->request(Consent::Store::contacts);
    co_return calendar || contacts;
}

} // namespace pellam::PersonalContext
