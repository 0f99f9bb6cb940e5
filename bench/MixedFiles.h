// The naming benchmarks' folder of mixed files: four in ten text PDFs, two in ten pictures with text, two in ten
// office files and two in ten recordings and videos.
#pragma once

#include "Naming/SampleFiles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace pellam::bench {

using namespace Qt::Literals::StringLiterals;

// Dated ten minutes back, so that a folder listing doesn't take the file for one still being written.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
}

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

} // namespace pellam::bench
