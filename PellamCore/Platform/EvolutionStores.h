// The user's calendars, address books and default task list as Evolution Data Server keeps them.
#pragma once

#include "Platform/PersonalStores.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Held by the stores plug-in and loaded on first use (Platform/PlugIn.h). Blocking calls over the session bus, answered
// by the server's local backends without waiting for remote ones: run them on a pool thread, never the main thread.
// Each call connects afresh and lets go of everything before it returns. None fails towards its caller: a source that
// can't be reached is passed over with one log line. The consent gate is the caller's (PersonalStores), which calls
// these only for stores the user allowed.
namespace pellam::EvolutionStores {

// True when the registry of sources answers on the session bus.
bool present();
// Every instance of every event in every enabled calendar that overlaps [from, to], recurrences expanded.
QList<StoredEvent> events(const QDateTime &from, const QDateTime &to);
// Every contact of every enabled address book.
QList<StoredContact> contacts();
// Creates the to-do in the default task list; nothing when it was saved.
std::optional<PersonalStores::Failure> add(const NewReminder &reminder);

// The stores plug-in's table: the calls above as it makes them. Without the plug-in the server counts as absent, its
// stores as empty, and a to-do as not written.
struct Calls
{
    bool (*present)();
    QList<StoredEvent> (*events)(const QDateTime &from, const QDateTime &to);
    QList<StoredContact> (*contacts)();
    std::optional<PersonalStores::Failure> (*add)(const NewReminder &reminder);
};
inline constexpr char plugIn[] = "QuilloryStores";
inline constexpr char plugInEntry[] = "quilloryStores";

} // namespace pellam::EvolutionStores
