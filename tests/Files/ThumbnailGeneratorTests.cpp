// The own thumbnailer on files written here: photos turned by their orientation, PDF pages, videos and bad files.
#include "Files/ThumbnailGenerator.h"

#include "Support/MarkedPicture.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QSemaphore>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace pellam;
using test::encoded;
using test::isRed;
using test::marked;
using namespace Qt::Literals::StringLiterals;

namespace {

// A thumbnailer that reads no desktop cache.
OwnThumbnailer plainThumbnailer()
{
    return OwnThumbnailer(2, {}, QString());
}

} // namespace

TEST(OwnThumbnailer, PhotoIsDecodedSmallAndTurnedUpright)
{
    const test::TempFolder folder;
    QImageWriter probe(new QBuffer, "JPEG");
    if (!probe.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "this Qt's JPEG writer stores no orientation";
    delete probe.device();
    // Stored wide, orientation 6 ("turn right to show"): shown tall with the red quarter at the top right.
    const FileUrl url = FileUrl::fromPath(
        folder.write(u"turned.jpg"_s, encoded(marked(800, 400), "JPEG", QImageIOHandler::TransformationRotate90)));

    const QImage picture = plainThumbnailer().make(url, 192);
    ASSERT_EQ(picture.size(), QSize(96, 192));
    EXPECT_TRUE(isRed(picture.pixel(90, 5)));
    EXPECT_FALSE(isRed(picture.pixel(5, 5)));
}

TEST(OwnThumbnailer, PdfGivesItsFirstPageAndVideoAFrame)
{
    const test::TempFolder folder;
    test::PdfPage page;
    page.width = 300;
    page.height = 600;
    page.operators = "0 0 0 rg 0 300 300 300 re f\n"; // the upper half black
    const FileUrl pdf = FileUrl::fromPath(folder.write(u"portrait.pdf"_s, test::samplePdf({page, test::PdfPage{}})));
    const FileUrl blank = FileUrl::fromPath(folder.write(u"blank.pdf"_s, test::samplePdf({test::PdfPage{}})));

    const OwnThumbnailer thumbnailer = plainThumbnailer();
    const QImage first = thumbnailer.make(pdf, 360);
    ASSERT_EQ(first.size(), QSize(180, 360));
    EXPECT_EQ(qGray(first.pixel(90, 10)), 0);
    EXPECT_EQ(qGray(first.pixel(90, 350)), 255);
    const QImage empty = thumbnailer.make(blank, 360);
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(qGray(empty.pixel(empty.width() / 2, empty.height() / 2)), 255);

    test::SampleVideo video;
    video.seconds = 2;
    const QString movie = folder.filePath(u"short.mov"_s);
    ASSERT_TRUE(video.write(movie));
    EXPECT_EQ(thumbnailer.make(FileUrl::fromPath(movie), 192).size(), QSize(192, 144));
}

TEST(OwnThumbnailer, DamagedHugeAndUnknownFilesFailFast)
{
    const test::TempFolder folder;
    const QByteArray pdf = test::samplePdf({test::textPage(u"Invoice"_s, 20)});
    // A PNG header claiming 200,000 × 200,000 pixels, and nothing after it.
    QByteArray huge = encoded(QImage(8, 8, QImage::Format_RGB32), "PNG");
    huge.replace(16, 8, QByteArray::fromHex("00030d4000030d40"));
    const uLong sum = crc32(0, reinterpret_cast<const Bytef *>(huge.constData() + 12), 17);
    huge.replace(29, 4, QByteArray::fromHex(QByteArray::number(quint32(sum), 16).rightJustified(8, '0')));
    const QList<QString> files{folder.write(u"truncated.pdf"_s, pdf.left(120)), folder.write(u"huge.png"_s, huge),
                               folder.write(u"notes.txt"_s, "plain words"), folder.write(u"empty.jpg"_s),
                               folder.filePath(u"missing.pdf"_s)};
    const OwnThumbnailer thumbnailer = plainThumbnailer();
    // Refused by their headers: decoding the claimed pixels would take far past the test's patience.
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : files)
        EXPECT_TRUE(thumbnailer.make(FileUrl::fromPath(file), 360).isNull()) << file.toStdString();
    EXPECT_LT(clock.elapsed(), test::patience());
}

TEST(OwnThumbnailer, TakesAFreshPictureFromTheDesktopCache)
{
    const test::TempFolder folder;
    const QString file = folder.write(u"movie.mkv"_s, "not a video FFmpeg can open");
    const FileUrl url = FileUrl::fromPath(file);
    QImage thumbnail(256, 144, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    thumbnail.setText(u"Thumb::URI"_s, url.toUrlText());
    thumbnail.setText(u"Thumb::MTime"_s, QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    const QByteArray name = QCryptographicHash::hash(url.toUrlText().toUtf8(), QCryptographicHash::Md5).toHex();
    ASSERT_TRUE(thumbnail.save(folder.write(u"cache/large/"_s + QString::fromLatin1(name) + u".png"_s), "PNG"));

    const QImage picture = OwnThumbnailer(2, {}, folder.filePath(u"cache"_s)).make(url, 192);
    ASSERT_EQ(picture.size(), QSize(192, 108));
    EXPECT_EQ(picture.pixelColor(96, 54).green(), 255);
    EXPECT_TRUE(plainThumbnailer().make(url, 192).isNull());
}

TEST(OwnThumbnailer, AnswersEveryRequestOnItsPool)
{
    const test::TempFolder folder;
    const FileUrl photo = FileUrl::fromPath(folder.write(u"photo.png"_s, encoded(marked(64, 32), "PNG")));
    const FileUrl text = FileUrl::fromPath(folder.write(u"notes.txt"_s, "words"));
    OwnThumbnailer thumbnailer = plainThumbnailer();
    QSemaphore answered;
    QList<QSize> sizes(2, QSize(-1, -1));
    thumbnailer.generate(photo, 16, [&](QImage picture) {
        sizes[0] = picture.size();
        answered.release();
    });
    thumbnailer.generate(text, 16, [&](QImage picture) {
        sizes[1] = picture.size();
        answered.release();
    });
    ASSERT_TRUE(answered.tryAcquire(2, test::patience()));
    EXPECT_EQ(sizes[0], QSize(16, 8));
    EXPECT_EQ(sizes[1], QSize(0, 0)) << "a null picture";
}

TEST(OwnThumbnailer, ALateRequestIsAnsweredWithNothingWhenItsTimeIsUp)
{
    const test::TempFolder folder;
    // A page of many thousand small shapes: drawing it takes far longer than the time given.
    test::PdfPage page;
    for (int i = 0; i < 60000; ++i)
        page.operators += QByteArray::number(i % 600) + ' ' + QByteArray::number(i / 100) + " 0.5 0.5 re f\n";
    const FileUrl url = FileUrl::fromPath(folder.write(u"crowded.pdf"_s, test::samplePdf({page})));
    OwnThumbnailer thumbnailer(2, {.time = std::chrono::milliseconds(20)}, QString());
    QSemaphore answered;
    QImage picture(1, 1, QImage::Format_RGB32);
    thumbnailer.generate(url, 2000, [&](QImage answer) {
        picture = answer;
        answered.release();
    });
    ASSERT_TRUE(answered.tryAcquire(1, test::patience()));
    EXPECT_TRUE(picture.isNull());
}
