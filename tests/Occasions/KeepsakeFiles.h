// Picture and video files for the keepsake tests: JPEG and PNG with EXIF written by exiv2, HEIC by libheif, MOV
// and MP4 with a creation date and an ISO 6709 place by FFmpeg; and the command-line tools that read outputs back.
#pragma once

#include "Support/Patience.h"
#include "Support/PhotoSeries.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>
#include <libheif/heif.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace pellam::test {

// Where a picture says it was taken: EXIF "2023:07:14 10:00:00" wall-clock time and decimal degrees.
struct Shot
{
    QString name;
    QString taken; // empty: no date tag
    std::optional<double> latitude;
    std::optional<double> longitude;
    QSize size{320, 240};
    quint32 seed = 1;
};

// A 320 × 240 shot without a place, taken at `taken` when given.
inline Shot shot(const QString &name, const QString &taken = {})
{
    return Shot{name, taken, std::nullopt, std::nullopt, QSize(320, 240), 1};
}

inline void setDegrees(Exiv2::ExifData &exif, const char *key, const char *reference, double degrees,
                       const char *positive, const char *negative)
{
    const double value = std::abs(degrees);
    const int whole = int(value);
    const double minutes = (value - whole) * 60;
    Exiv2::URationalValue rationals;
    rationals.read(
        QStringLiteral("%1/1 %2/1000000 0/1").arg(whole).arg(qint64(std::llround(minutes * 1000000))).toStdString());
    exif[key] = rationals;
    exif[reference] = std::string(degrees < 0 ? negative : positive);
}

// Writes the shot as a JPEG or PNG (by its extension) with its EXIF tags; gives its path.
inline QString writeShot(const TempFolder &folder, const Shot &shot)
{
    const QString path = folder.filePath(shot.name);
    const QImage picture = scene(shot.seed, shot.size);
    EXPECT_TRUE(picture.save(path));
    if (shot.taken.isEmpty() && !shot.latitude)
        return path;
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    if (!shot.taken.isEmpty())
        exif["Exif.Photo.DateTimeOriginal"] = shot.taken.toStdString();
    if (shot.latitude && shot.longitude) {
        setDegrees(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", *shot.latitude, "N", "S");
        setDegrees(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", *shot.longitude, "E", "W");
    }
    image->setExifData(exif);
    image->writeMetadata();
    return path;
}

// A HEIC picture of the scene, coded by libheif's HEVC encoder; an empty path when it has none.
inline QString writeHeic(const TempFolder &folder, const QString &name, QSize size, quint32 seed)
{
    const QImage picture = scene(seed, size).convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    bool made =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
            heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8).code == heif_error_Ok;
    const QString path = folder.filePath(name);
    if (made) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, picture.constScanLine(y), size_t(size.width()) * 3);
        made = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
               heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return made ? path : QString();
}

// A two-second video in `container` ("mov" or "mp4") with a creation time (ISO 8601, UTC) and an ISO 6709 place
// when given, turned by `rotation` degrees in its display matrix; gives its path.
inline QString writeClip(const TempFolder &folder, const QString &name, const QByteArray &container,
                         const QByteArray &created, const QByteArray &place, QSize size = {320, 240}, int rotation = 0)
{
    SampleVideo video;
    video.rotation = rotation;
    video.width = size.width();
    video.height = size.height();
    video.seconds = 2;
    video.container = container;
    if (!created.isEmpty())
        video.tags.append({"creation_time", created});
    if (!place.isEmpty())
        video.tags.append({"location", place});
    const QString path = folder.filePath(name);
    EXPECT_TRUE(video.write(path));
    return path;
}

// Runs a tool to its end and gives what it printed; a failed run fails the test.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(patience(120'000))) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace pellam::test
