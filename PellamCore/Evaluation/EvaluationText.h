// Small text and clock helpers the evaluation runs share: code-point order, printf-style numbers, elapsed seconds.
#pragma once

#include "Foundation/BootClock.h"
#include "Foundation/FileUrl.h"

#include <QString>
#include <QStringList>

// Pure functions; any thread may call them.
namespace pellam::EvaluationText {

// Whether `a` sorts before `b` by Unicode scalar values after canonical composition: no locale, case counts.
bool scalarLess(const QString &a, const QString &b);
// The texts sorted by scalarLess, stably.
QStringList scalarSorted(QStringList texts);

// Seconds since `start` on the monotonic clock.
double secondsSince(BootClock::time_point start);

// `file`'s path with `folder`'s path and the separator after it cut from the front.
QString relativePath(const FileUrl &file, const FileUrl &folder);

// Whether a group is held out: its name begins with "sealed" (case counts).
bool isSealed(const QString &group);

// The text in double quotes; a quote, apostrophe or backslash gets a backslash before it, NUL, tab, line feed and
// carriage return are written \0, \t, \n and \r, any other ASCII control character as \u{…} in hexadecimal.
QString quoted(const QString &text);
// The texts quoted, separated by ", " and in square brackets.
QString quotedList(const QStringList &texts);

} // namespace pellam::EvaluationText
