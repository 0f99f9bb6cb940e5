// The fields a fixed-layout paper prints for its own title: a labelled value, an employer, a person, a train and its
// route, a bus or flight route, the amount paid and the date on a labelled line.
#pragma once

#include "Platform/LocalCalendar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

// Pure functions without state: any thread may call them at any time. None fails: a label, name or date that is not
// there, or a pattern that does not compile, gives an absent result. Lines are cut as Classifier::lines() cuts them.
namespace pellam::KnownDocuments {

// The value printed after the first label (lower case, tried in order on each line in turn) that starts its line,
// or follows only its own translation ("नियोक्ता का नाम / Name of the Employer"), trimmed of " :.-–" and white space.
// After a translated label with nothing behind it, the next line.
std::optional<QString> value(const QString &text, const QStringList &labels);

// The word's first character upper-cased and the rest lower-cased: ‘RAHUL’ gives ‘Rahul’, ‘A.K.’ gives ‘A.k.’.
QString capitalized(const QString &word);

// A company's name without its place after a comma and its company form, at most five words: ‘ACME SOFTWARE
// PRIVATE LIMITED, Pune’ gives ‘ACME SOFTWARE’.
QString company(const QString &text);

// The present parts trimmed, empty ones dropped, joined with single spaces.
QString join(std::initializer_list<std::optional<QString>> parts);

// Group 1 of the pattern's first match in the text (the whole match for a pattern without groups), trimmed.
std::optional<QString> match(const QString &pattern, const QString &text);

// A person's name: two to four words of letters and "." capitalized (‘RAHUL KUMAR’ gives ‘Rahul Kumar’), or one
// word of two to five letters of a script written without spaces, unchanged.
std::optional<QString> person(const std::optional<QString> &text);

// The train's name after a "train name" label, one to three words capitalized: ‘12951 / MUMBAI RAJDHANI’ gives
// ‘Mumbai Rajdhani’.
std::optional<QString> trainName(const QString &text);

// A station's name from a printed station field, without codes, "jn" and the like: ‘NEW DELHI (NDLS)’ gives ‘New
// Delhi’; a field of codes alone keeps them (‘NDLS’ gives ‘Ndls’).
std::optional<QString> station(const std::optional<QString> &field);

// ‘Pune to Mumbai’ from the ticket's "From" and "To" stations; none when they are the same.
std::optional<QString> trainRoute(const QString &text);

// A bus route: the first line of two places of at most two words each around " to ".
std::optional<QString> route(const QString &text);

// ‘BLR to DEL’: two airport codes around " to ".
std::optional<QString> airportRoute(const QString &text);

// The amount of a bill or receipt as "₹" and the number printed: what was paid, else what is payable, else the
// total. Without a rupee sign or code, only a number that ends its line and is grouped by commas above 999.
std::optional<QString> sum(const QString &text);

// The date of the first line that begins with a label (labels tried in order, lower case); when that line's first
// date is its due date, the line's first other date.
std::optional<QDateTime> labelledDate(const QString &text, const QStringList &labels,
                                      const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                      const LocalCalendar &calendar = LocalCalendar::user());

} // namespace pellam::KnownDocuments
