// The Apertium machine translator, run as a child process for the language pairs installed on the computer.
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// Apertium names a pair by a mode file ("eng-spa.mode") in its modes folder, with two- or three-letter language
// codes. The program gets plain arguments, never a shell; each run has a time limit and a cap on what it may print.
// A plain value; any thread may call; runs block a pool thread, never the caller's.
struct Apertium
{
    QString program = QStringLiteral("apertium");
    QString modesFolder = QStringLiteral("/usr/share/apertium/modes");
    int milliseconds = 30'000; // for one whole run

    // The installed direction ("eng-spa") from one language to another, given as ISO 639 codes ("en", "es");
    // nothing when no pair for the two is installed.
    [[nodiscard]] std::optional<QString> direction(const QString &from, const QString &to) const;

    // The lines translated in one run, one for one; nothing when the program fails, is late, prints too much or
    // gives back another number of lines (one log line says which). Lines must hold no line feed.
    [[nodiscard]] QCoro::Task<std::optional<QStringList>> translate(QString direction, QStringList lines) const;
};

} // namespace pellam
