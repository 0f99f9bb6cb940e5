// Listing a folder of 10,000 files, with and without every file's facts, against find(1) over the same folder.
#include "Files/FileInspector.h"
#include "Platform/FileDescriptor.h"

#include "FindBaseline.h"
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Also the count that `listing` and `find` check their results against, so a run that misses files
// is reported as an error, not as a fast time.
constexpr int fileCount = 10000;

// A folder of documents, pictures and text with believable first bytes, all last changed a day ago so that none
// falls in the write window.
class SampleFolder
{
public:
    SampleFolder()
    {
        // The jpg and docx bytes contain zeros, so their lengths are given: built from the bare
        // literal, a QByteArray would stop at the first zero and keep only 4 of the jpg's 11
        // bytes.
        const struct
        {
            const char *extension;
            QByteArray bytes;
        } kinds[] = {
            {"pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"},
            {"jpg", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)},
            {"txt", "Shopping list: bread, milk, tea.\n"},
            {"docx", QByteArray("PK\x03\x04\x14\0\x06\0", 8)},
        };
        const timespec dayAgo{time(nullptr) - 86400, 0};
        const timespec times[2] = {dayAgo, dayAgo};
        for (int i = 0; i < fileCount; ++i) {
            // The four kinds take turns, 2,500 files of each: file 5 is a jpg.
            const auto &kind = kinds[i % std::size(kinds)];
            const QByteArray path =
                u"%1/file %2.%3"_s.arg(m_dir.path()).arg(i).arg(QLatin1StringView(kind.extension)).toUtf8();
            const FileDescriptor fd(open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            // The dates are set after the write, which would otherwise move the modification time
            // back to now. A failure is only printed; a file that couldn't be created shows up
            // later as a wrong count.
            if (!fd || write(fd.get(), kind.bytes.constData(), size_t(kind.bytes.size())) < 0 ||
                futimens(fd.get(), times) != 0)
                std::perror("sample file");
        }
    }

    FileUrl url() const { return FileUrl::fromPath(m_dir.path()); }
    QString path() const { return m_dir.path(); }

private:
    // Removes the folder with its files when the sample is destroyed at exit.
    QTemporaryDir m_dir;
};

// Static, because the library may call a benchmark function several times while it settles on a
// number of iterations; the files are written once and shared by all three benchmarks.
const SampleFolder &sample()
{
    static const SampleFolder folder;
    return folder;
}

void listing(benchmark::State &state)
{
    const FileUrl folder = sample().url();
    for (auto _ : state) {
        const auto found = FileInspector::listing(folder, std::nullopt, QDateTime::currentDateTimeUtc());
        if (found.files.size() != fileCount)
            state.SkipWithError("the listing missed files");
        benchmark::DoNotOptimize(found);
    }
}

// Lists the folder again in every round, so the time beyond that of `listing` is the cost of
// 10,000 calls to `facts`.
void listingWithFacts(benchmark::State &state)
{
    const FileUrl folder = sample().url();
    for (auto _ : state) {
        const auto found = FileInspector::listing(folder, std::nullopt, QDateTime::currentDateTimeUtc());
        for (const FileUrl &file : found.files)
            benchmark::DoNotOptimize(FileInspector::facts(file));
    }
}

void find(benchmark::State &state)
{
    bench::findListing(state, sample().path(), fileCount);
}

} // namespace

// Real time, since find does its work in a child process, which this process's CPU time would
// leave out.
BENCHMARK(find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listingWithFacts)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Writes the files before the first benchmark starts.
    sample();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
