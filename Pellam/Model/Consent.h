// The user's yes or no to Quillory reading the calendar and contacts and adding reminders, asked in the app itself.
#pragma once

#include "Platform/PersonalStores.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace pellam {

class UserDefaults;

// Owned by the application model; main thread only. Linux grants no per-application permission, so the answer the
// user gives to Quillory's own question is the permission: kept as a preference row per store ("calendarAccess",
// "contactsAccess", "remindersAccess"), asked once, changed only in the Privacy pane (privacyPlace()). The chosen files
// ("calendarFiles", "contactFiles", "reminderFile") say where the stores are when Evolution Data Server doesn't hold
// them. Nothing fails: an unanswered question
// stays open until answered.
class Consent : public QObject
{
    Q_OBJECT
    // The store the open question is about ("calendar", "contacts", "reminders"), empty when none is open.
    Q_PROPERTY(QString asking READ asking NOTIFY askingChanged)

public:
    enum class Store { calendar, contacts, reminders };

    // Where sentences send the user to change a kept answer: the Privacy pane as the Settings window lays it out,
    // its tab and then its segment.
    static QString privacyPlace();
    enum class State { notDetermined, denied, authorised };

    // With `evolution`, the stores are the server's.
    explicit Consent(std::shared_ptr<UserDefaults> defaults, bool evolution = false, QObject *parent = nullptr);

    // Authorised needs the user's yes and a store to reach.
    State state(Store store) const;
    // The stores as far as the user allowed them.
    PersonalStores stores() const;

    // The kept answer, or the user's answer to the question it opens (one question at a time; later requests wait
    // for it). True when the store is authorised afterwards.
    QCoro::Task<bool> request(Store store);
    // The user's answer to the open question; ignored when none is open.
    Q_INVOKABLE void answer(bool yes);
    // The Privacy pane: a changed mind.
    void setAllowed(Store store, bool allowed);
    // The user's kept answer; none before the question was answered.
    std::optional<bool> allowed(Store store) const;

    QString asking() const;

signals:
    void askingChanged();
    void answered();

private:
    PersonalFiles files() const;

    std::shared_ptr<UserDefaults> m_defaults;
    bool m_evolution;
    std::optional<Store> m_asking;
};

} // namespace pellam
