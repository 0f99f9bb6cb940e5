// 500 mixed files dropped at once into a watched folder with auto-sort on, sorted by one arrivals run of the model,
// beside a plain loop of whole proposals and moves, one file at a time, over copies of the same files in the same
// run. Each side sorts fresh copies, so neither finds the other's readings in the content cache. Reports both times
// and their ratio (wanted: at most 1.15).
#include "MixedFiles.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Moving/Organizer.h"
#include "Naming/Pellamer.h"
#include "Platform/UserDefaults.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int fileCount = 500;

PellamSettings automatic()
{
    PellamSettings settings;
    settings.automatic = true;
    settings.timing = PellamSettings::Timing::arrival;
    return settings;
}

// Fresh copies of the first `count` sample files in `into`, dated as finished downloads.
FileUrl dropCopies(const QTemporaryDir &into, int count = fileCount)
{
    const QString downloads = into.filePath(u"Downloads"_s);
    QDir().mkpath(downloads);
    for (const FileUrl &file : bench::filesIn(bench::mixedFolder(fileCount)).mid(0, count)) {
        const QString copy = downloads + u'/' + file.fileName();
        QFile::copy(file.path(), copy);
        QFile written(copy);
        if (!written.open(QIODevice::ReadWrite))
            qFatal("can't date %s", qPrintable(copy));
        written.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
    }
    return FileUrl::fromPath(downloads);
}

QList<FileUrl> filesOf(const FileUrl &folder)
{
    QList<FileUrl> urls;
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
        urls.append(folder.appending(name));
    return urls;
}

// The baseline: each file's whole proposal, then its move when it is sure and changes something.
QCoro::Task<> sortEach(QList<FileUrl> urls, FileUrl watched)
{
    const PellamSettings settings = automatic();
    const Pellamer engine{settings, Lessons()};
    const QUuid batch = QUuid::createUuid();
    for (const FileUrl &url : urls) {
        const std::optional<Proposal> proposal = co_await engine.proposal(url, watched, Arrivals::arrivalSeconds);
        if (proposal && proposal->sure && proposal->changesSomething())
            benchmark::DoNotOptimize(Organizer::apply(*proposal, batch, settings, FileMover(), watched));
    }
}

struct Sorted
{
    double seconds = 0;
    int left = 0;
};

// How long `work` takes to sort the folder, and how many files it leaves there.
Sorted sorting(const FileUrl &downloads, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e9, int(filesOf(downloads).size())};
}

Sorted plainLoop(int count = fileCount)
{
    const QTemporaryDir scratch;
    const FileUrl downloads = dropCopies(scratch, count);
    const QList<FileUrl> urls = filesOf(downloads);
    return sorting(downloads, [&] { test::await(sortEach(urls, downloads)); });
}

// The model's own run over the whole folder, auto-sort switched on an hour before the files came.
Sorted arrivalsRun()
{
    const QTemporaryDir scratch;
    const FileUrl downloads = dropCopies(scratch);
    {
        UserDefaults defaults(scratch.filePath(u"Quillory.conf"_s));
        defaults.set(u"settings"_s,
                     QJsonDocument(json::Coder<PellamSettings>::encode(automatic()).toObject()).toJson());
        defaults.set(u"chosenSettings"_s, QStringList{u"automatic"_s, u"timing"_s});
        defaults.set(u"automaticSince"_s, QDateTime::currentDateTimeUtc().addSecs(-3600));
        defaults.set(u"folders"_s, QStringList{downloads.path()});
    }
    AppModel model(AppModel::Services::test(scratch.path()));
    QEventLoop loop;
    QObject::connect(&model.arrivals(), &Arrivals::arrivalRunsChanged, [&] {
        if (!model.arrivals().sortingArrivals(downloads))
            loop.quit();
    });
    return sorting(downloads, [&] {
        model.arrivals().pellamArrivals(downloads, std::nullopt);
        loop.exec();
        // The look-up hands over to the sorting task at once; the run ends when no task is left.
        while (model.arrivals().sortingArrivals(downloads))
            loop.exec();
    });
}

void arrivals(benchmark::State &state)
{
    // Readings stay in memory: the stored cache's saves grow with every pass and would weigh on the later one.
    ContentCache::shared().use(std::nullopt);
    test::await(PictureReading::warmUp());
    plainLoop(20); // every kind of reader loaded once, for both
    Sorted plain;
    Sorted run;
    for (auto _ : state) {
        state.PauseTiming();
        plain = plainLoop();
        state.ResumeTiming();
        run = arrivalsRun();
    }
    if (plain.left != run.left)
        qFatal("the plain loop left %d files, the run %d", plain.left, run.left);
    state.counters["files"] = fileCount;
    state.counters["moved"] = fileCount - run.left;
    state.counters["plain loop s"] = plain.seconds;
    state.counters["arrivals run s"] = run.seconds;
    state.counters["ratio"] = run.seconds / plain.seconds;
    state.counters["wanted ratio"] = 1.15;
}

} // namespace

BENCHMARK(arrivals)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
