// Reloading the badges from a full "history.json" (5,000 entries as the application writes them, one in ten put
// back), side by side with `jq '[.[] | select(.undone == false) | .to]'` on the same file, in one run.
#include "BadgeSet.h"
#include "BesidePeer.h"

#include "History/HistoryFile.h"
#include "Support/HistoryEntries.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The badge set of a fresh reader, as GNOME Files' module makes it at start: each round reads the file whole.
size_t badgedPaths(const std::string &file)
{
    badges::BadgeSet set(file);
    return set.reload().size();
}

// jq's side: the live destinations as one JSON array; gives how many it printed.
qsizetype jqDestinations(const QString &file)
{
    QProcess process;
    process.start(u"jq"_s, {u"-c"_s, u"[.[] | select(.undone == false) | .to]"_s, file});
    process.waitForFinished(-1);
    return process.readAllStandardOutput().count("\"file://");
}

void badgesBesideJq(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"history.json"_s);
    QList<HistoryEntry> entries = test::makeEntries(int(historyFileLimit));
    for (qsizetype n = 0; n < entries.size(); n += 10)
        entries[n].undone = true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(historyFileText(entries, historyFileLimit)) <= 0)
        state.SkipWithError("can't write the history");
    file.close();

    const std::string native = path.toStdString();
    if (qsizetype(badgedPaths(native)) != jqDestinations(path))
        state.SkipWithError("the badges and jq found different numbers of files");
    const Beside times = timeBeside(
        state, [&] { return badgedPaths(native); }, [&] { return jqDestinations(path); });
    std::printf("\n%lld entries, %.1f MB\n", qlonglong(entries.size()), double(file.size()) / 1e6);
    printBeside(state, "badge set reload", times.engine, "jq", times.peer, "s", 1.0);
    std::fflush(stdout);
}

BENCHMARK(badgesBesideJq)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
