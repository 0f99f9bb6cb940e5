// What one side pays to start a process: a program run to its end on (almost) no work, shown beside the figures of
// the work so that a peer started once per run is not charged for a start the engine, working in a warm process,
// never pays.
#pragma once

#include "Spread.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <vector>

// Seconds from the start of `program` with `arguments` to its end, over `rounds` runs; its output is dropped.
inline Spread processStart(const QString &program, const QStringList &arguments, int rounds = 20)
{
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        process.waitForFinished(-1);
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return spreadOf(seconds);
}
