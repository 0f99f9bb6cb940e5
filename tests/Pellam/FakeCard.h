// A camera card in a test's temporary home: the media a camera writes and what a card holds besides.
#pragma once

#include "Foundation/FileUrl.h"
#include "Support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace pellam::test {

using namespace Qt::Literals::StringLiterals;

// Writes a small JPEG at `path`, folders made as needed.
inline void writeJpeg(const QString &path, int shade = 120)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor(shade, 90, 60));
    ASSERT_TRUE(picture.save(path, "JPEG"));
}

// "media/NAME" in `home`, with DCIM/100MEDIA holding the JPEGs IMG_0001.JPG and IMG_0002.JPG, the empty CLIP_0003.MOV,
// RAW_0004.dng and CLIP_0005.mts and, in the nested folder 101MEDIA, IMG_0006.JPG: the six media files. Beside them
// what is never media: a hidden JPEG, a note, and a link to a JPEG outside the card.
inline FileUrl fakeCard(const TempFolder &home, const QString &name = u"CARD"_s)
{
    const QString root = home.filePath(u"media/"_s + name);
    const QString folder = root + u"/DCIM/100MEDIA/"_s;
    writeJpeg(folder + u"IMG_0001.JPG"_s, 60);
    writeJpeg(folder + u"IMG_0002.JPG"_s, 140);
    for (const QString &empty : {u"CLIP_0003.MOV"_s, u"RAW_0004.dng"_s, u"CLIP_0005.mts"_s})
        home.write(u"media/"_s + name + u"/DCIM/100MEDIA/"_s + empty);
    writeJpeg(root + u"/DCIM/101MEDIA/IMG_0006.JPG"_s, 200);
    writeJpeg(folder + u".IMG_0007.JPG"_s);
    home.write(u"media/"_s + name + u"/DCIM/100MEDIA/NOTES.TXT"_s, "not a photo");
    writeJpeg(home.filePath(u"outside/IMG_0008.JPG"_s));
    EXPECT_TRUE(QFile::link(home.filePath(u"outside/IMG_0008.JPG"_s), folder + u"IMG_0008.JPG"_s));
    // Taken an hour ago, as a card's files are: no copy looks like a download still under way.
    QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    return FileUrl::fromPath(root);
}

// The names of the files in `folder`, sorted.
inline QStringList fileNames(const FileUrl &folder)
{
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file below `folder` with its bytes, by path below it: what a card held.
inline QMap<QString, QByteArray> contents(const FileUrl &folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator walk(folder.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        found.insert(path.mid(folder.path().size()), file.open(QIODevice::ReadOnly) ? file.readAll() : "unread");
    }
    return found;
}

} // namespace pellam::test
