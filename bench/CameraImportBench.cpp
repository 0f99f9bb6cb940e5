// The copy phase of a camera-card import: 300 files of 8 MB on a card folder copied by the application's import run
// (each file to a free name, written as a new file, flushed and read back, one at a time on the pool), side by side
// with `cp -n` of the same files into an empty folder, taking turns; prints min/median/max of each and their ratio
// (wanted: at most 1.2). The run is timed from "Import and Sort" until the copies would rest before their sort.
// Everything lies in temporary folders on /tmp, removed at the end.
#include "BesidePeer.h"
#include "Model/Banners.h"
#include "Model/CameraImport.h"
#include "Model/LaunchArguments.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"
#include "Platform/UserDefaults.h"
#include "Reading/Pictures/CameraCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int fileCount = 300;
constexpr qsizetype fileBytes = 8 << 20;
constexpr double wantedRatio = 1.2;

// The card's DCIM folder of camera-sized files that don't compress, as photos and films don't.
void writeCard(const QString &card)
{
    const QString folder = card + u"/DCIM/100MEDIA"_s;
    QDir().mkpath(folder);
    std::mt19937_64 random(7);
    QByteArray contents(fileBytes, Qt::Uninitialized);
    for (int n = 1; n <= fileCount; ++n) {
        for (qsizetype at = 0; at + 8 <= contents.size(); at += 8) {
            const quint64 word = random();
            std::memcpy(contents.data() + at, &word, 8);
        }
        QFile file(folder + u"/IMG_%1.JPG"_s.arg(n, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("can't write %s", qPrintable(file.fileName()));
    }
}

// What the import run stands on, in a throw-away folder; the sort of the copies does nothing.
struct Import
{
    explicit Import(const QString &home)
        : defaults(std::make_shared<UserDefaults>(home + u"/Quillory.conf"_s)),
          preferences(defaults, LaunchArguments(), nullptr), watched(defaults, nullptr), navigation(defaults),
          import(CameraImport::Sources{
              .preferences = preferences,
              .banners = banners,
              .watchedFolders = watched,
              .navigation = navigation,
              .sortNow = [](QList<FileUrl>) -> QCoro::Task<> { co_return; },
              .pause = [this](std::chrono::milliseconds, CancelToken) -> QCoro::Task<bool> {
                  copied = true;
                  co_return false;
              },
          })
    {}

    // Seconds from "Import and Sort" to the end of the copies.
    double copy(const FileUrl &card, const QList<FileUrl> &files, const FileUrl &into)
    {
        copied = false;
        preferences.setImportedFromCards(ImportKeys());
        import.setImportOffer(ImportOffer{card, files});
        QElapsedTimer timer;
        timer.start();
        import.importOffered(into);
        while (!copied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return double(timer.nsecsElapsed()) / 1e9;
    }

    std::shared_ptr<UserDefaults> defaults;
    Preferences preferences;
    Banners banners;
    WatchedFolders watched;
    Navigation navigation;
    bool copied = false;
    CameraImport import;
};

void copyPhaseBesideCp(benchmark::State &state)
{
    QTemporaryDir home(u"/tmp/quillory-card-XXXXXX"_s);
    const FileUrl card = FileUrl::fromPath(home.filePath(u"media/EOS_DIGITAL"_s));
    writeCard(card.path());
    const QList<FileUrl> files = CameraCard::media(card);
    QStringList paths;
    for (const FileUrl &file : files)
        paths.append(file.path());
    Import import(home.path());
    std::vector<double> ours, theirs;
    int round = 0;
    for (auto _ : state) {
        const QString peerFolder = home.filePath(u"cp-%1"_s.arg(round));
        const QString ourFolder = home.filePath(u"imports-%1"_s.arg(round++));
        QDir().mkpath(peerFolder);
        // Each side starts with nothing waiting to be written, so neither pays for the other's writes.
        ::sync();
        QElapsedTimer timer;
        timer.start();
        QProcess cp;
        cp.start(u"cp"_s, QStringList{u"-n"_s} + paths + QStringList{peerFolder});
        if (!cp.waitForFinished(-1) || cp.exitCode() != 0)
            state.SkipWithError("cp -n failed");
        theirs.push_back(double(timer.nsecsElapsed()) / 1e9);
        ::sync();
        ours.push_back(import.copy(card, files, FileUrl::fromPath(ourFolder)));
        state.SetIterationTime(ours.back());
        if (QDir(ourFolder).entryList(QDir::Files).size() != fileCount)
            state.SkipWithError("the import did not copy every file");
        QDir(peerFolder).removeRecursively();
        QDir(ourFolder).removeRecursively();
    }
    std::printf("%d files of %lld MB from a card folder\n", fileCount, qlonglong(fileBytes >> 20));
    printBeside(state, "engine import copies", spreadOf(ours), "cp -n", spreadOf(theirs), "s", wantedRatio);
}

BENCHMARK(copyPhaseBesideCp)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
