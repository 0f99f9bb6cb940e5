// 20 generated videos of 30 seconds read for their metadata, sampled frames and fingerprints, side by side with the
// ffprobe command for the metadata plus one ffmpeg command per frame for the same frames, one video at a time.
#include "Reading/Media/FramePicker.h"
#include "Reading/Media/VideoReader.h"
#include "Support/AsyncTest.h"
#include "Support/SampleVideo.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int videoCount = 20;
constexpr double videoSeconds = 30;
constexpr int patience = 60'000;

// Written once: 640 by 360 at 10 frames a second, with tags and chapters, each video's pattern of its own.
const QStringList &videoPaths()
{
    static QTemporaryDir folder;
    static const QStringList paths = [] {
        QStringList written;
        for (int index = 0; index < videoCount; ++index) {
            pellam::test::SampleVideo video;
            video.width = 640;
            video.height = 360;
            video.fps = 10;
            video.seconds = videoSeconds;
            video.tags = {{"title", QByteArray("Clip ") + QByteArray::number(index)}, {"artist", "Bench"}};
            video.chapters = {{0, 15, u"Start"_s}, {15, 30, u"End"_s}};
            video.picture = [index](double time) { return pellam::test::SampleVideo::pattern(time + index, 640, 360); };
            const QString path = folder.filePath(u"video-%1.mov"_s.arg(index));
            if (!video.write(path))
                qFatal("can't write %s", qPrintable(path));
            written.append(path);
        }
        return written;
    }();
    return paths;
}

// The times the reading decodes: the sampled frames, then the fingerprint's.
QList<double> frameTimes()
{
    QList<double> times;
    const int sampled = pellam::FramePicker::sampleCount(videoSeconds);
    for (int index = 0; index < sampled; ++index)
        times.append((index + 0.5) * videoSeconds / sampled);
    for (int index = 0; index < 12; ++index)
        times.append((index + 0.5) * videoSeconds / 12);
    return times;
}

void videoReader(benchmark::State &state)
{
    const QStringList &paths = videoPaths();
    qint64 frames = 0;
    for (auto _ : state) {
        for (const QString &path : paths) {
            pellam::FileFacts facts;
            facts.url = pellam::FileUrl::fromPath(path);
            // Default services read nothing: the frames are decoded, measured and picked, as ffmpeg only decodes.
            const pellam::FileContent content = pellam::test::await(pellam::VideoReader::read(facts, {}));
            const auto print = pellam::test::await(pellam::FramePicker::fingerprint(facts.url, videoSeconds));
            frames += print.size();
            benchmark::DoNotOptimize(content);
        }
    }
    state.counters["fingerprint frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["videos/s"] =
        benchmark::Counter(double(paths.size()), benchmark::Counter::kIsIterationInvariantRate);
}

bool run(const QString &command, const QStringList &arguments)
{
    QProcess process;
    process.start(command, arguments);
    return process.waitForFinished(patience) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0 && !process.readAllStandardOutput().isEmpty();
}

void ffmpegCommands(benchmark::State &state)
{
    const QString ffprobe = QStandardPaths::findExecutable(u"ffprobe"_s);
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    if (ffprobe.isEmpty() || ffmpeg.isEmpty()) {
        state.SkipWithError("the ffprobe and ffmpeg commands are not installed (Debian package ffmpeg)");
        return;
    }
    const QStringList &paths = videoPaths();
    const QList<double> times = frameTimes();
    for (auto _ : state) {
        for (const QString &path : paths) {
            if (!run(ffprobe, {u"-v"_s, u"error"_s, u"-show_format"_s, u"-show_streams"_s, u"-show_chapters"_s,
                               u"-of"_s, u"json"_s, path})) {
                state.SkipWithError("ffprobe failed");
                return;
            }
            // One decoder thread, as the reader decodes; a fast seek to each time, one small grey picture out.
            for (const double time : times) {
                if (!run(ffmpeg, {u"-v"_s, u"error"_s, u"-threads"_s, u"1"_s, u"-ss"_s, QString::number(time), u"-i"_s,
                                  path, u"-frames:v"_s, u"1"_s, u"-s"_s, u"64x48"_s, u"-pix_fmt"_s, u"gray"_s, u"-f"_s,
                                  u"rawvideo"_s, u"-"_s})) {
                    state.SkipWithError("ffmpeg failed");
                    return;
                }
            }
        }
    }
    state.counters["videos/s"] =
        benchmark::Counter(double(paths.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(videoReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ffmpegCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    videoPaths(); // written before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
