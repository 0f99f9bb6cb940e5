// Names for occasions from a fitting calendar event or a contact's birthday on the occasion's day.
#pragma once

#include "Occasions/Occasion.h"
#include "Occasions/OccasionContext.h"
#include "Occasions/OccasionKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Pure functions over what they are handed: they read nothing, keep no state, never fail and are safe from any
// thread (the word tables are built once, thread-safely). `zone` is the calendar's time zone for day boundaries.
namespace pellam::OccasionNames {

// Words that mark an event as routine rather than an occasion ("sync", "office", ...).
const QStringList &routineWords();
// The lower-case words that name `kind` in a title.
const QStringList &kindWords(OccasionKind kind);

// True when one of the kind's words stands in `title` as a word of its own: the neighbours of the word in the
// lower-cased title are not the letters a to z ("Bday brunch" holds "bday", "Weddings" not "wedding").
bool matches(const QString &title, OccasionKind kind);

// A title or a contact name made fit as a folder name: emoji dropped, made safe, spaces collapsed, punctuation
// trimmed (apostrophes and a closing parenthesis stay), cut to 48 characters at a space; nothing when fewer than 3
// characters are left.
std::optional<QString> cleaned(const QString &title);

// The event the pictures (their capture dates, or the occasion's start and end when there are none) fall into that
// scores best for the occasion; of equal scores the earlier in `events`. Routine events are never chosen.
std::optional<CalendarEvent> bestEvent(const Occasion &occasion, const QList<QDateTime> &taken,
                                       const QList<CalendarEvent> &events,
                                       const QTimeZone &zone = QTimeZone::systemTimeZone());

// The cleaned title of the best event; else, for a birthday or a party, "<name>’s birthday" or "<name>’s birthday
// party" when exactly one contact's birthday falls on the occasion's first day; else nothing.
std::optional<QString> name(const Occasion &occasion, const QList<QDateTime> &taken, const OccasionContext &context,
                            const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace pellam::OccasionNames
