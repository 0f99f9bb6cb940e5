// Similar-photo sets over 1,000 generated photos (250 scenes, four shots of each: as taken, re-encoded, noised with
// the camera moved, cropped; scenes five minutes apart), side by side with a plain perceptual-hash pass over the
// same files: a difference hash (dHash, 64 bits) per picture and grouping by Hamming distance, as duplicate-photo
// finders such as czkawka do. Both decode the files the same way; the counters tell how well each groups.
#include "Reading/Pictures/BestShot.h"
#include "Reading/Pictures/PictureScaling.h"
#include "Support/AsyncTest.h"
#include "Support/PhotoSeries.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <bit>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int sceneCount = 250;
constexpr int shotsPerScene = 4;
// The hash pass's limit: czkawka's "medium" similarity for 8-by-8 hashes.
constexpr int mostDifferentBits = 5;

struct Photos
{
    QList<FileUrl> files;
    QHash<FileUrl, int> scene;
};

// Written once, in a temporary folder removed at exit.
const Photos &photos()
{
    static QTemporaryDir folder;
    static const Photos written = [] {
        Photos made;
        const QDateTime start(QDate(2024, 5, 12), QTime(8, 0));
        for (int scene = 0; scene < sceneCount; ++scene) {
            const QImage view = test::scene(quint32(scene + 1));
            const QImage shot = test::framed(view, 0.8, 0.5, 0.5);
            const QList<QImage> shots{shot, test::reencoded(shot, 60),
                                      test::noised(test::framed(view, 0.78, 0.3, 0.6), 6, quint32(scene)),
                                      test::framed(shot, 0.93, 0.4, 0.5)};
            for (int index = 0; index < shotsPerScene; ++index) {
                const QDateTime taken = start.addSecs(qint64(scene) * 300 + index * 7);
                const QString path = folder.filePath(u"IMG_%1.jpg"_s.arg(taken.toString(u"yyyyMMdd_HHmmss"_s)));
                if (!shots[index].save(path, "JPEG", 90))
                    qFatal("can't write %s", qPrintable(path));
                made.files.append(FileUrl::fromPath(path));
                made.scene.insert(made.files.last(), scene);
            }
        }
        return made;
    }();
    return written;
}

// How a grouping fares: sets that are one whole scene, and sets that mix scenes.
void count(benchmark::State &state, const QList<QList<FileUrl>> &groups)
{
    int whole = 0;
    int mixed = 0;
    for (const QList<FileUrl> &group : groups) {
        QSet<int> scenes;
        for (const FileUrl &file : group)
            scenes.insert(photos().scene.value(file));
        if (scenes.size() > 1)
            ++mixed;
        else if (group.size() == shotsPerScene)
            ++whole;
    }
    state.counters["sets"] = double(groups.size());
    state.counters["wholeScenes"] = double(whole);
    state.counters["mixedSets"] = double(mixed);
    state.counters["photos/s"] =
        benchmark::Counter(double(photos().files.size()), benchmark::Counter::kIsIterationInvariantRate);
}

QList<QList<FileUrl>> groupsOf(const QList<SimilarPhotos> &sets)
{
    QList<QList<FileUrl>> groups;
    for (const SimilarPhotos &set : sets)
        groups.append(set.all());
    return groups;
}

// Argument 0: every photo measured; 1: every look served by the cache of an earlier run.
void similarSets(benchmark::State &state)
{
    const Photos &all = photos();
    PhotoLooks::shared().use(std::nullopt);
    if (state.range(0) == 1)
        test::await(BestShot::sets(all.files, 1000));
    QList<SimilarPhotos> sets;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            state.PauseTiming();
            PhotoLooks::shared().use(std::nullopt);
            state.ResumeTiming();
        }
        sets = test::await(BestShot::sets(all.files, 1000));
    }
    count(state, groupsOf(sets));
}

// The difference hash: a 9-by-8 grey copy, one bit per pair of neighbours in a row.
quint64 differenceHash(const QImage &picture)
{
    const QImage small = picture.convertToFormat(QImage::Format_Grayscale8)
                             .scaled(9, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    quint64 hash = 0;
    for (int y = 0; y < 8; ++y) {
        const uchar *row = small.constScanLine(y);
        for (int x = 0; x < 8; ++x)
            hash = hash << 1 | (row[x] < row[x + 1] ? 1U : 0U);
    }
    return hash;
}

void perceptualHashes(benchmark::State &state)
{
    const Photos &all = photos();
    QList<QList<FileUrl>> groups;
    for (auto _ : state) {
        QList<quint64> hashes;
        for (const FileUrl &file : all.files)
            hashes.append(differenceHash(PictureReading::picture(file, 512)));
        // Each photo not yet in a group starts one with every later photo within the limit.
        groups.clear();
        QList<bool> grouped(hashes.size(), false);
        for (qsizetype first = 0; first < hashes.size(); ++first) {
            if (grouped[first])
                continue;
            QList<FileUrl> group{all.files[first]};
            for (qsizetype other = first + 1; other < hashes.size(); ++other) {
                if (!grouped[other] && std::popcount(hashes[first] ^ hashes[other]) <= mostDifferentBits) {
                    grouped[other] = true;
                    group.append(all.files[other]);
                }
            }
            if (group.size() > 1)
                groups.append(group);
        }
    }
    count(state, groups);
}

} // namespace

BENCHMARK(similarSets)->Arg(0)->Arg(1)->ArgName("cached")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(perceptualHashes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
