// The naming benchmarks' folder of mixed files: four in ten text PDFs, two in ten pictures with text, two in ten
// office files and two in ten recordings and videos.
#pragma once

#include "DatedFiles.h"
#include "Foundation/FileUrl.h"
#include "Naming/SampleFiles.h"
#include "Support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace pellam::bench {

using namespace Qt::Literals::StringLiterals;

// Writes `count` files into `folder`. Pictures and movies are encoded once and copied, so making the folder stays
// quick; each copy is a file of its own to the content cache.
inline void writeMixedFiles(const QTemporaryDir &folder, int count)
{
    const QByteArray receipt = test::samples::receiptPhoto();
    const QByteArray screenshot = test::samples::screenshotPicture();
    const QByteArray sound = test::samples::recording(1.0);
    const QString movie = folder.filePath(u".movie-source.mov"_s);
    test::samples::writeMovie(movie);
    QFile source(movie);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("can't read the sample movie");
    const QByteArray movieBytes = source.readAll();
    QFile::remove(movie);
    for (int i = 0; i < count; ++i) {
        const QString name = folder.filePath(u"file-%1"_s.arg(i, 4, 10, QChar(u'0')));
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            writeFile(name + u".pdf"_s, test::samples::report(i));
            break;
        case 3:
            writeFile(name + u".pdf"_s, test::samples::invoice(i));
            break;
        case 4:
            writeFile(name + u".jpg"_s, receipt);
            break;
        case 5:
            writeFile(u"%1/Screenshot %2.png"_s.arg(folder.path()).arg(i), screenshot);
            break;
        case 6:
            writeFile(name + u".docx"_s, test::samples::contract());
            break;
        case 7:
            writeFile(name + u".xlsx"_s, test::samples::budget());
            break;
        case 8:
            writeFile(name + u".wav"_s, sound);
            break;
        default:
            writeFile(name + u".mov"_s, movieBytes);
        }
    }
}

// The folder of `count` mixed files, made on first use and kept for the process (one count per process), and its
// files.
inline const QTemporaryDir &mixedFolder(int count)
{
    static QTemporaryDir made;
    static const bool written = [count] {
        writeMixedFiles(made, count);
        return true;
    }();
    Q_UNUSED(written);
    return made;
}

inline QList<FileUrl> filesIn(const QTemporaryDir &folder)
{
    QList<FileUrl> urls;
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files))
        urls.append(FileUrl::fromPath(folder.filePath(name)));
    return urls;
}

// Runs the benchmarks as the application reads these files: Tesseract's OpenMP threads one each (their limit is read
// only at process start, so the program starts again with it), a home of its own so nothing reaches the real one,
// fonts to draw the pictures and no screen.
inline int runBenchmarks(int argc, char **argv)
{
    if (qgetenv("OMP_THREAD_LIMIT") != "1") {
        qputenv("OMP_THREAD_LIMIT", "1");
        ::execv("/proc/self/exe", argv);
    }
    QTemporaryDir home;
    test::moveHomeInto(home);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pellam::bench
