// The user's calendars, address books and reminder list, read and written only where the user said yes.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// What the user allowed Quillory to reach; every store is closed unless its flag is set. Linux lets any process into
// these stores, so this gate sits here, below every caller.
struct PersonalAccess
{
    bool calendar = false;
    bool contacts = false;
    bool reminders = false;
};

// Where the stores are: Evolution Data Server when it is there, else the iCalendar and vCard files the user chose and
// the task file reminders go to.
struct PersonalFiles
{
    QStringList calendars;    // .ics files
    QStringList addressBooks; // .vcf files
    QString tasks;            // the .ics file reminders are appended to (made when missing)
    bool evolution = false;   // the server's calendars, address books and default task list instead of the files
};

// One event as a calendar holds it; a recurring event gives one entry per occurrence.
struct StoredEvent
{
    QString title;
    QDateTime start;
    QDateTime end; // an all-day event ends at the midnight after its last day
    bool allDay = false;

    friend bool operator==(const StoredEvent &, const StoredEvent &) = default;
};

// The parts of one contact that are read: never the family name, never the year of birth.
struct StoredContact
{
    QString givenName;
    QString nickname;
    std::optional<int> birthMonth; // 1 to 12
    std::optional<int> birthDay;   // 1 to 31, and a day the month has when the month is known

    // Sets both when each is absent or in range and the day is one its month has (29 February is); else neither.
    void setBirthday(std::optional<int> month, std::optional<int> day);

    friend bool operator==(const StoredContact &, const StoredContact &) = default;
};

// A reminder to add: due at `due` (a wall-clock time in its own zone, written with that zone's id), with one alarm
// at that same instant.
struct NewReminder
{
    QString title;
    std::optional<FileUrl> file; // written as its URL
    QString notes;
    QDateTime due;
};

// A plain value made on the main thread for one piece of work; its calls read or write on the global pool (the
// server's clients block until their backends answer, each wait bounded) and
// resume the caller on its own thread. Reading never fails: a closed store, a missing or broken file gives nothing
// (one log line for a broken file). Writing says why it failed.
class PersonalStores
{
public:
    enum class Failure { notAllowed, noList, writeFailed };

    PersonalStores(PersonalAccess access, PersonalFiles files) : m_access(access), m_files(std::move(files)) {}

    // Whether there is something to read or write behind each store, whatever the access.
    bool hasCalendar() const { return m_files.evolution || !m_files.calendars.isEmpty(); }
    bool hasContacts() const { return m_files.evolution || !m_files.addressBooks.isEmpty(); }
    bool hasReminderList() const { return m_files.evolution || !m_files.tasks.isEmpty(); }

    // Every event of every calendar that overlaps [from, to], recurrences expanded, in file order.
    QCoro::Task<QList<StoredEvent>> events(QDateTime from, QDateTime to) const;
    // Every contact of every address book, in file order.
    QCoro::Task<QList<StoredContact>> contacts() const;
    // Appends one to-do to the reminder list; nothing when it was written.
    QCoro::Task<std::optional<Failure>> add(NewReminder reminder) const;

    // What expanding one calendar file may cost: every occurrence a rule gives counts, before the span asked for or
    // in it. An event or file past its bound gives what it gave until then.
    static constexpr int mostOccurrencesPerEvent = 10'000;
    static constexpr int mostOccurrencesPerFile = 100'000;

    // The file parsers, for a file's text (pure; any thread). An event that ends before it starts is left out, and
    // so is one whose rule can't be walked in bounded time (see the .cpp); one log line a file tells what was left.
    static QList<StoredEvent> eventsIn(const QByteArray &calendar, const QDateTime &from, const QDateTime &to);
    static QList<StoredContact> contactsIn(const QByteArray &addressBook);
    // The to-do as iCalendar text: SUMMARY, URL, DESCRIPTION, DUE with its TZID and a VALARM with an absolute
    // trigger.
    static QByteArray todoText(const NewReminder &reminder);

private:
    PersonalAccess m_access;
    PersonalFiles m_files;
};

} // namespace pellam
