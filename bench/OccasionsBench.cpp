// Occasions of a large scan (50,000 pictures: home days, trips away and labelled event runs) and the cover of a
// 24-megapixel JPEG beside a full-size decode of the same file. The cover runs first, so the process's peak memory
// after it is the cover's; the decode's peak follows.
#include "Occasions/CoverIcon.h"
#include "Occasions/EventFinder.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr int pictureCount = 50000;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Every tenth day away, some runs of a party or a beach: the mix a few years of a phone's pictures give.
const QList<EventFinder::Picture> &scan()
{
    static const QList<EventFinder::Picture> made = [] {
        QList<EventFinder::Picture> pictures;
        const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc());
        for (int index = 0; index < pictureCount; ++index) {
            const int day = index / 20;
            const bool away = day % 10 == 3 || day % 10 == 4;
            const bool party = day % 7 == 5;
            Moment moment;
            moment.taken = start.addSecs(qint64(day) * 86400 + (index % 20) * 1500);
            moment.latitude = away ? 43.3 : 48.85 + (index % 5) * 0.001;
            moment.longitude = away ? 5.37 : 2.35;
            moment.labels = party  ? QStringList{u"balloon"_s, u"cake"_s, u"person"_s}
                            : away ? QStringList{u"beach"_s, u"sky"_s}
                                   : QStringList{u"indoor"_s};
            moment.text = party ? u"Happy Birthday"_s : QString();
            pictures.append({FileUrl::fromPath(u"/photos/%1.jpg"_s.arg(index)), moment});
        }
        return pictures;
    }();
    return made;
}

void occasions(benchmark::State &state)
{
    const auto &pictures = scan();
    qsizetype found = 0;
    for (auto _ : state)
        found = EventFinder::occasions(pictures, QTimeZone::utc()).size();
    state.counters["occasions"] = double(found);
}

// Written by a child process, so that making the picture adds nothing to this process's peak memory.
void writeBigPhoto(const QString &path)
{
    const pid_t child = fork();
    if (child == 0) {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        for (int ring = 0; ring < 40; ++ring)
            painter.drawEllipse(QPoint(3000, 2000), 60 * ring, 45 * ring);
        painter.end();
        _exit(image.save(path, "JPEG", 90) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("can't write %s", qPrintable(path));
}

const QString &bigPhoto()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString written = folder.filePath(u"IMG_20250315_100400.jpg"_s);
        writeBigPhoto(written);
        return written;
    }();
    return path;
}

void cover(benchmark::State &state)
{
    const FileUrl photo = FileUrl::fromPath(bigPhoto());

    for (auto _ : state)
        benchmark::DoNotOptimize(CoverIcon::drawn(photo, 512));
    state.counters["peakMB"] = peakMegabytes();
}

void fullDecode(benchmark::State &state)
{

    for (auto _ : state)
        benchmark::DoNotOptimize(QImage(bigPhoto()));
    state.counters["peakMB"] = peakMegabytes();
}

} // namespace

BENCHMARK(occasions)->Name("EventFinder.occasions/50000")->Unit(benchmark::kMillisecond);
BENCHMARK(cover)->Name("EventCover.icon/24MP")->Unit(benchmark::kMillisecond);
BENCHMARK(fullDecode)->Name("QImage.fullDecode/24MP")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
