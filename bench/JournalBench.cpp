// 2,000 renames carried out by a move run and put back, with the move journal written and synced as the application
// does, beside the same with no journal, in one run: min, median and max of several rounds, and their ratio.
#include "Model/MoveRun.h"
#include "Model/PutBack.h"

#include "Moving/MoveJournal.h"
#include "Spread.h"
#include "Support/AsyncTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 2'000;
constexpr int rounds = 5;
constexpr double wantedRatio = 5;

// Fresh small files in `folder`, each to be renamed in place.
QList<Proposal> freshFiles(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QList<Proposal> proposals;
    for (int n = 0; n < fileCount; ++n) {
        QFile file(folder + u"/scan %1.txt"_s.arg(n));
        if (!file.open(QIODevice::WriteOnly) || file.write("Minutes of the garden club.\n") <= 0)
            qFatal("can't write %s", qPrintable(file.fileName()));
        proposals.append(Proposal(FileUrl::fromPath(file.fileName()), u"Minutes %1.txt"_s.arg(n), std::nullopt,
                                  FileCategory::other, {}, Proposal::Source::basicRules, std::nullopt));
    }
    return proposals;
}

// Milliseconds to sort the files through a move run and put every one of them back.
double renameAndUndo(const QString &folder)
{
    const QList<Proposal> proposals = freshFiles(folder);
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    const MoveRun run{proposals, QUuid::createUuid(), settings, FileUrl::fromPath(folder), {}};
    OutcomeQueue<MoveRun::Outcome> outcomes;
    QElapsedTimer timer;
    timer.start();
    run.run(outcomes, CancelToken());
    QList<HistoryEntry> entries;
    // The queue is read on this thread once the run is over, as the caller would read it.
    while (const std::optional<MoveRun::Outcome> outcome = test::await(outcomes.next(CancelToken()))) {
        if (!outcome->applied)
            qFatal("a rename failed");
        entries.prepend(outcome->applied->entry);
    }
    const PutBack back = PutBack::run(entries);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    if (back.entries.size() != fileCount)
        qFatal("an undo failed");
    return elapsed;
}

void print(const char *what, const Spread &spread)
{
    std::printf("%-40s min %8.1f ms  median %8.1f ms  max %8.1f ms\n", what, spread.min, spread.median, spread.max);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    const QString folder = home.filePath(u"Inbox"_s);
    const auto journal = std::make_shared<MoveJournal>(
        FileUrl::fromPath(home.filePath(u"support/"_s + QLatin1String(MoveJournal::fileName))));
    std::vector<double> journalled;
    std::vector<double> unjournalled;
    // Rounds alternate, so that a load on the machine weighs on both alike.
    for (int round = 0; round < rounds; ++round) {
        MoveJournal::setCurrent(journal);
        journalled.push_back(renameAndUndo(folder));
        journal->clear();
        MoveJournal::setCurrent(nullptr);
        unjournalled.push_back(renameAndUndo(folder));
    }
    const Spread on = spreadOf(journalled);
    const Spread off = spreadOf(unjournalled);
    std::printf("%d renames with undo, %d rounds\n", fileCount, rounds);
    print("through the move journal:", on);
    print("with the journal off:", off);
    std::printf("ratio of medians: %.1f\u00D7  (wanted: \u2264 %.0f\u00D7)\n", on.median / off.median, wantedRatio);
    return 0;
}
