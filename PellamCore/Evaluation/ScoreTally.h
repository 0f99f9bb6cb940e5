// The tallies of one scoring run and its report: files right and scored per group, sureness, pictures named by their
// heading, and files whose reading ran out of time, which are counted apart rather than scored.
#pragma once

#include "Evaluation/ScoreboardRecords.h"
#include "Records/Proposal.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Plain values and pure functions; any thread may call them.
namespace pellam::Scoreboard {

// What one entry came to: its mistakes and the proposed name (empty for a copy check).
struct Outcome
{
    QStringList mistakes;
    QString name;
};

// The tallies of one run. Groups keep the order of their first entry.
struct Tally
{
    QStringList groups;
    QHash<QString, int> right;
    QHash<QString, int> total;
    QHash<QString, double> seconds;
    int unsureRight = 0;
    int unsureWrong = 0;
    int sureWrong = 0;
    int sealedWrong = 0;
    int pictures = 0;
    int sealedHeadings = 0;
    int notRead = 0; // files whose reading ran out of time after its tries
    QStringList wrongLines;
    QStringList unsureLines;
    QStringList headingLines;
    QStringList notReadLines;
};

// Counts the picture and sureness of an ordinary entry's proposal.
void countAnswer(Tally &tally, const Truth &entry, const Proposal &proposal, bool right);
// Counts an entry scored: right, or wrong with its mistakes listed unless its group is sealed.
void countOutcome(Tally &tally, const Truth &entry, const Outcome &outcome, double seconds);
// Counts an entry whose reading ran out of time: "not read (time)", neither right nor wrong; listed unless sealed.
void countNotRead(Tally &tally, const Truth &entry);
// The report's lines: each group's score (compared with `earlier` when it has the group), everything, sureness,
// files not read, pictures named by their heading, and the lists.
QStringList report(const Tally &tally, const QString &label, const std::optional<Past> &earlier);

} // namespace pellam::Scoreboard
