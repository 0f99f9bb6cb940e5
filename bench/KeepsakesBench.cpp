// The keepsakes' cost: the highlight film of ten photos beside the ffmpeg command making a 30-second 1280 × 720
// H.264 slideshow at 6 Mb/s of the same photos, a journal of 300 photos, and the peak memory of a film and a journal
// of 300 twelve-megapixel photos, each measured in a process of its own.
// Usage: KeepsakesBench [film-speed | journal-speed | film-memory | journal-memory]; without one, all in turn.
#include "Occasions/HighlightReel.h"
#include "Occasions/Journal.h"
#include "Platform/LocalCalendar.h"
#include "Support/AsyncTest.h"
#include "Support/PhotoSeries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// `count` photos of `size` in `folder`: a few distinct scenes, copied under their own names.
QList<FileUrl> photos(const QTemporaryDir &folder, int count, QSize size)
{
    QList<FileUrl> urls;
    for (int index = 0; index < count; ++index) {
        const QString path = folder.filePath(u"IMG_%1.jpg"_s.arg(index, 4, 10, QChar(u'0')));
        if (index < 10)
            test::scene(quint32(index + 1), size).save(path, "JPEG", 90);
        else
            QFile::copy(folder.filePath(u"IMG_%1.jpg"_s.arg(index % 10, 4, 10, QChar(u'0'))), path);
        urls.append(FileUrl::fromPath(path));
    }
    return urls;
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void filmSpeed()
{
    QTemporaryDir folder;
    const QList<FileUrl> urls = photos(folder, 10, {4000, 3000});
    const FileUrl film = FileUrl::fromPath(folder.filePath(u"Bench highlights.mp4"_s));
    const double ours = seconds([&] { test::await(HighlightReel::make(urls, u"Bench"_s, u"10 photos"_s, film, 30)); });
    // ffmpeg: each photo shown 3 s, scaled to cover and cropped to 1280 × 720, in one run.
    QStringList arguments{u"-v"_s, u"error"_s, u"-y"_s};
    for (const FileUrl &url : urls)
        arguments << u"-loop"_s << u"1"_s << u"-t"_s << u"3"_s << u"-framerate"_s << u"30"_s << u"-i"_s << url.path();
    QString graph;
    for (int index = 0; index < urls.size(); ++index)
        graph += u"[%1:v]scale=1280:720:force_original_aspect_ratio=increase,crop=1280:720,setsar=1[v%1];"_s.arg(index);
    for (int index = 0; index < urls.size(); ++index)
        graph += u"[v%1]"_s.arg(index);
    graph += u"concat=n=%1:v=1:a=0,format=yuv420p[out]"_s.arg(urls.size());
    arguments << u"-filter_complex"_s << graph << u"-map"_s << u"[out]"_s << u"-c:v"_s << u"libx264"_s << u"-b:v"_s
              << u"6M"_s << u"-r"_s << u"30"_s << u"-movflags"_s << u"+faststart"_s << folder.filePath(u"ffmpeg.mp4"_s);
    const double theirs = seconds([&] { QProcess::execute(u"ffmpeg"_s, arguments); });
    std::printf("film of 10 photos: %.2f s; ffmpeg slideshow: %.2f s; ratio %.2f (target within 2.5)\n", ours, theirs,
                ours / theirs);
}

void journalSpeed()
{
    QTemporaryDir folder;
    const QList<FileUrl> urls = photos(folder, 300, {1600, 1200});
    const double taken = seconds([&] {
        test::await(Journal::make(urls, u"Bench"_s, FileUrl::fromPath(folder.filePath(u"Bench journal.pdf"_s)),
                                  LocalCalendar::user()));
    });
    std::printf("journal of 300 photos: %.2f s (target under 20 s), %lld bytes\n", taken,
                QFile(folder.filePath(u"Bench journal.pdf"_s)).size());
}

void memory(bool film)
{
    QTemporaryDir folder;
    const QList<FileUrl> urls = photos(folder, 300, {4000, 3000});
    const long before = peakMegabytes();
    if (film)
        test::await(HighlightReel::make(urls, u"Bench"_s, {}, FileUrl::fromPath(folder.filePath(u"B.mp4"_s)), 30));
    else
        test::await(
            Journal::make(urls, u"Bench"_s, FileUrl::fromPath(folder.filePath(u"B.pdf"_s)), LocalCalendar::user()));
    std::printf("%s of 300 12-megapixel photos: peak %ld MB (%ld MB before; target under %d MB)\n",
                film ? "film" : "journal", peakMegabytes(), before, film ? 500 : 1000);
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode.isEmpty()) {
        for (const char *each : {"film-speed", "journal-speed", "film-memory", "journal-memory"})
            QProcess::execute(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(each)});
        return 0;
    }
    QGuiApplication application(argc, argv);
    if (mode == u"film-speed"_s)
        filmSpeed();
    else if (mode == u"journal-speed"_s)
        journalSpeed();
    else
        memory(mode == u"film-memory"_s);
    return 0;
}
