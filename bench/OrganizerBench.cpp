// Applying and undoing 2000 renames in one batch, against a shell loop of `mv -n` over the same files; a crowded sort,
// where thousands of files want the same few names, whose cost a file must not grow with the folder; and a sort of a
// folder by kind, the organizer's part of a sort of a folder.
#include "Moving/MoveJournal.h"
#include "Moving/Organizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

constexpr int fileCount = 2000;

// A folder of small files named "scan 0000.pdf" …; every benchmark leaves them as it found them.
class SampleFolder
{
public:
    SampleFolder()
    {
        for (int i = 0; i < fileCount; ++i) {
            QFile file(m_dir.filePath(name(i)));
            if (!file.open(QIODevice::WriteOnly) || file.write("%PDF-1.7\n" + QByteArray::number(i)) < 0)
                std::perror("sample file");
        }
    }

    static QString name(int i) { return u"scan %1.pdf"_s.arg(i, 4, 10, QLatin1Char('0')); }
    FileUrl url(int i) const { return FileUrl::fromPath(m_dir.filePath(name(i))); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// One batch of renames applied, then every entry undone; range(0) = 1 keeps the crash journal in use, as the
// application does (one synced line per change).
void applyThenUndo(benchmark::State &state)
{
    SampleFolder folder;
    QTemporaryDir support;
    if (state.range(0))
        MoveJournal::setCurrent(std::make_shared<MoveJournal>(FileUrl::fromPath(support.filePath("journal.jsonl"))));
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    for (auto _ : state) {
        const QUuid batch = QUuid::createUuid();
        QList<HistoryEntry> entries;
        entries.reserve(fileCount);
        for (int i = 0; i < fileCount; ++i) {
            const Proposal proposal(folder.url(i), u"Invoice %1.pdf"_s.arg(i), std::nullopt, FileCategory::invoice, {},
                                    Proposal::Source::basicRules, std::nullopt);
            entries.append(Organizer::apply(proposal, batch, settings).entry);
        }
        for (const HistoryEntry &entry : entries)
            benchmark::DoNotOptimize(Organizer::undo(entry));
        if (auto journal = MoveJournal::current())
            journal->clear();
    }
    MoveJournal::setCurrent(nullptr);
    state.counters["moves"] = benchmark::Counter(2.0 * fileCount, benchmark::Counter::kIsIterationInvariantRate);
}

// The same renames there and back with `mv -n`, one shell run; names reach the shell as arguments, never as code.
void shellMv(benchmark::State &state)
{
    SampleFolder folder;
    QStringList arguments{u"-c"_s,
                          u"for f; do mv -n -- \"$f\" \"renamed $f\"; done; "
                          "for f; do mv -n -- \"renamed $f\" \"$f\"; done"_s,
                          u"sh"_s};
    for (int i = 0; i < fileCount; ++i)
        arguments.append(SampleFolder::name(i));
    for (auto _ : state) {
        QProcess shell;
        shell.setWorkingDirectory(folder.path());
        shell.start(u"sh"_s, arguments);
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            state.SkipWithError("the shell loop failed");
    }
    state.counters["moves"] = benchmark::Counter(2.0 * fileCount, benchmark::Counter::kIsIterationInvariantRate);
}

// Applies `proposals` as one run within `folder`, timed; answers how many were moved. Timing is paused on return.
int appliedTimed(benchmark::State &state, const QList<Proposal> &proposals, const PellamSettings &settings,
                 const QString &folder)
{
    int moved = 0;
    state.ResumeTiming();
    Organizer::apply(proposals, QUuid::createUuid(), settings, FileMover(), FileUrl::fromPath(folder), {},
                     [&moved](qsizetype, Organizer::Attempt attempt) { moved += attempt.applied.has_value(); });
    state.PauseTiming();
    return moved;
}

// range(0) notes moved as one run into "Notes", wanting 7 names between them, as a folder of exported notes does; the
// cost a file is the figure, to compare between sizes.
void crowdedNames(benchmark::State &state)
{
    const auto count = int(state.range(0));
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        QList<Proposal> proposals;
        proposals.reserve(count);
        for (int i = 0; i < count; ++i) {
            const QString path = folder.filePath(u"note %1.txt"_s.arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(i)) < 0)
                std::perror("sample file");
            proposals.append(Proposal(FileUrl::fromPath(path), u"Meeting notes %1.txt"_s.arg(i % 7),
                                      FileUrl::fromPath(folder.filePath(u"Notes"_s)), FileCategory::document, {},
                                      Proposal::Source::basicRules, std::nullopt));
        }
        if (appliedTimed(state, proposals, settings, folder.path()) != count)
            state.SkipWithError("a note was not moved");
        state.ResumeTiming();
    }
    state.counters["per file"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// range(0) files sorted as one run into two folders by kind, journalled and tagged as the application does by
// default: the engine's own cost a file of a sort like `quillory --sort-folder`'s.
void sortedByKind(benchmark::State &state)
{
    const auto count = int(state.range(0));
    const PellamSettings settings;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        MoveJournal::setCurrent(std::make_shared<MoveJournal>(FileUrl::fromPath(folder.filePath(u".journal"_s))));
        QList<Proposal> proposals;
        proposals.reserve(count);
        for (int i = 0; i < count; ++i) {
            const QString name = i % 2 == 0 ? u"backup %1.zip"_s.arg(i) : u"setup-%1_amd64.deb"_s.arg(i);
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(64, 'x')) < 0)
                std::perror("sample file");
            const QString kind = i % 2 == 0 ? u"Archives"_s : u"Installers"_s;
            proposals.append(Proposal(FileUrl::fromPath(file.fileName()), name,
                                      FileUrl::fromPath(folder.filePath(kind)), FileCategory::archive, {},
                                      Proposal::Source::basicRules, std::nullopt));
        }
        const int moved = appliedTimed(state, proposals, settings, folder.path());
        MoveJournal::setCurrent(nullptr);
        if (moved != count)
            state.SkipWithError("a file was not moved");
        state.ResumeTiming();
    }
    state.counters["per file"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(crowdedNames)->Arg(1000)->Arg(10000)->ArgName("notes")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(sortedByKind)->Arg(1000)->Arg(10000)->ArgName("files")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(applyThenUndo)->Arg(0)->Arg(1)->ArgName("journal")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(shellMv)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
