// The file browser: listing a folder of 100,000 files against find(1) over the same folder, and one filter keystroke
// over 20,000 listed items.
#include "Screens/Browser/Browser.h"

#include "Platform/UserDefaults.h"

#include "FindBaseline.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 100000;

// Empty files with names and extensions of everyday folders and distinct times, in memory where a memory file
// system is at hand (removing 100,000 files from a disk takes long).
class SampleFolder
{
public:
    SampleFolder()
        : m_dir(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm/BrowserBench-XXXXXX"_s
                                                      : QDir::tempPath() + u"/BrowserBench-XXXXXX"_s)
    {
        const char *extensions[] = {"pdf", "jpg", "txt", "docx", "png", "zip", "mp4"};
        const int folder = open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < fileCount; ++i) {
            const QByteArray name = "file " + QByteArray::number(i) + '.' + extensions[i % std::size(extensions)];
            const int file = openat(folder, name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            const timespec times[2] = {{1'700'000'000 + i, 0}, {1'700'000'000 + i, 0}};
            if (file < 0 || futimens(file, times) != 0)
                std::perror("sample file");
            close(file);
        }
        close(folder);
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const SampleFolder &sample()
{
    static const SampleFolder folder;
    return folder;
}

void find(benchmark::State &state)
{
    bench::findListing(state, sample().path(), fileCount);
}

void listing(benchmark::State &state)
{
    const QUrl folder = FolderUrls::fromPath(sample().path(), true);
    for (auto _ : state) {
        const Browser::Listing found = Browser::list(folder);
        // The newest files stay, however often the growing list was cut back on the way.
        const auto oldest = std::min_element(found.items.begin(), found.items.end(),
                                             [](const auto &a, const auto &b) { return a.modified < b.modified; });
        if (found.total != fileCount || found.items.size() != Browser::cap ||
            oldest->modified != 1'700'000'000 + fileCount - Browser::cap)
            state.SkipWithError("the listing missed files");
        benchmark::DoNotOptimize(found);
    }
}

// One keystroke: the filter grows by a letter and the shown items are worked out again, then it shrinks back.
void filterKeystroke(benchmark::State &state)
{
    QTemporaryDir preferences;
    Browser browser(FolderUrls::fromPath(QDir::homePath(), true),
                    std::make_shared<UserDefaults>(preferences.filePath(u"Quillory.conf"_s)));
    QEventLoop loop;
    QObject::connect(&browser, &Browser::listed, &loop, &QEventLoop::quit);
    browser.go(FolderUrls::fromPath(sample().path(), true));
    loop.exec();
    if (browser.items().size() != Browser::cap)
        state.SkipWithError("the listing missed files");
    bool longer = false;
    for (auto _ : state) {
        browser.setFilter(longer ? u"file 9"_s : u"file 99"_s);
        longer = !longer;
        benchmark::DoNotOptimize(browser.shown());
    }
}

} // namespace

BENCHMARK(find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(listing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(filterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    sample();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
