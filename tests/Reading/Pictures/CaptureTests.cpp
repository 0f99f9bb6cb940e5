// Capture dates and places: EXIF tags written into real pictures and read back, stored dates with their offsets,
// and dates written in file names.
#include "Reading/Pictures/Capture.h"

#include "Support/AsyncTest.h"
#include "Support/InTimeZone.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

extern "C" {
#include <libavformat/avformat.h>
}

#include <functional>
#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the system time zone at the moment of the call, so the tables that use it must be built
// after their test has set its zone.
QDateTime local(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::systemTimeZone());
}

// Qt compares date-times as moments, so an answer in another zone or offset still equals this one
// if it names the same instant.
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

using Tags = std::function<void(Exiv2::ExifData &)>;

// A small JPEG with `tags` written into its EXIF block by exiv2.
QString pictureWith(const test::TempFolder &folder, const Tags &tags)
{
    // The name is fixed, so a second picture in the same folder replaces the first.
    const QString path = folder.filePath(u"photo.jpg"_s);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    EXPECT_TRUE(picture.save(path, "JPEG"));
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    // Starts empty, so the picture's EXIF block holds just what `tags` puts in.
    Exiv2::ExifData exif;
    tags(exif);
    image->setExifData(exif);
    // setExifData changes only the picture in memory; this call puts the tags into the file.
    image->writeMetadata();
    return path;
}

void set(Exiv2::ExifData &exif, const char *key, const char *text)
{
    // Indexing adds the tag if it isn't there yet and otherwise replaces its value.
    exif[key] = std::string(text);
}

// Takes fractions separated by spaces, for coordinates in the order degrees, minutes, seconds:
// "48/1 30/1 0/1" is 48 degrees 30 minutes.
void setRationals(Exiv2::ExifData &exif, const char *key, const char *rationals)
{
    Exiv2::URationalValue value;
    value.read(rationals);
    exif[key] = value;
}

// A QuickTime movie of a tenth of a second of silence with `tags` as its container tags, written by FFmpeg; with
// `keyed`, every tag is written under its own name, as QuickTime's keyed metadata.
void writeMovie(const QString &path, const QList<std::pair<const char *, const char *>> &tags, bool keyed)
{
    // The ASSERT macros need a function that returns nothing, and a failed one leaves only this
    // function, not the test that called it.
    AVFormatContext *movie = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&movie, nullptr, "mov", QFile::encodeName(path).constData()), 0);
    AVStream *sound = avformat_new_stream(movie, nullptr);
    sound->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    sound->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    sound->codecpar->sample_rate = 8000;
    sound->codecpar->bits_per_coded_sample = 16;
    av_channel_layout_default(&sound->codecpar->ch_layout, 1);
    // One tick is one sample, so durations and timestamps below count samples.
    sound->time_base = {1, 8000};
    for (const auto &[key, value] : tags)
        av_dict_set(&movie->metadata, key, value, 0);
    // Without the flag, the muxer writes only the tags it has a place for and drops names it
    // doesn't know, such as com.apple.quicktime.creationdate.
    AVDictionary *options = nullptr;
    if (keyed)
        av_dict_set(&options, "movflags", "use_metadata_tags", 0);
    ASSERT_GE(avio_open(&movie->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(movie, &options), 0);
    // avformat_write_header leaves the options it didn't use in the dictionary, which the caller
    // must free.
    av_dict_free(&options);
    AVPacket *packet = av_packet_alloc();
    // 16-bit mono takes two bytes a sample, so 1600 bytes are 800 samples, a tenth of a second at
    // 8000 a second.
    ASSERT_GE(av_new_packet(packet, 1600), 0);
    // A new packet's data is not initialised; zeros are silence in signed 16-bit sound.
    std::fill(packet->data, packet->data + packet->size, 0);
    packet->duration = 800;
    packet->pts = packet->dts = 0;
    EXPECT_GE(av_interleaved_write_frame(movie, packet), 0);
    // Writing took over the packet's data, but the packet itself still has to be freed.
    av_packet_free(&packet);
    // The trailer completes the movie's index, without which the file can't be read, so it must
    // come before the output is closed.
    EXPECT_GE(av_write_trailer(movie), 0);
    // Freeing the context does not close a file opened with avio_open, so this has to be done
    // first.
    avio_closep(&movie->pb);
    avformat_free_context(movie);
}

} // namespace

TEST(Capture, PhotoFromExifTags)
{
    // New York is four hours behind UTC in July, so 18:03:22 read as local time is 22:03:22 UTC,
    // and with the +02:00 offset 16:03:22. The two readings can't be mistaken for each other.
    const test::InTimeZone zone("America/New_York");
    const struct
    {
        const char *what;
        Tags tags;
        // Empty when no date may be found; the coordinates below work the same way.
        std::optional<QDateTime> taken;
        std::optional<double> latitude;
        std::optional<double> longitude;
    } rows[] = {
        {"capture time with its offset is absolute",
         [](Exiv2::ExifData &exif) {
             set(exif, "Exif.Photo.DateTimeOriginal", "2023:07:14 18:03:22");
             set(exif, "Exif.Photo.OffsetTimeOriginal", "+02:00");
         },
         utc(2023, 7, 14, 16, 3, 22),
         {},
         {}},
        {"capture time without an offset is wall-clock time here",
         [](Exiv2::ExifData &exif) { set(exif, "Exif.Photo.DateTimeOriginal", "2023:07:14 18:03:22"); },
         local(2023, 7, 14, 18, 3, 22),
         {},
         {}},
        {"the capture time wins over the main date",
         [](Exiv2::ExifData &exif) {
             set(exif, "Exif.Image.DateTime", "2024:01:01 09:00:00");
             set(exif, "Exif.Photo.DateTimeOriginal", "2023:07:14 18:03:22");
         },
         local(2023, 7, 14, 18, 3, 22),
         {},
         {}},
        {"without a capture time the main date stands in",
         [](Exiv2::ExifData &exif) { set(exif, "Exif.Image.DateTime", "2021:03:04 05:06:07"); },
         local(2021, 3, 4, 5, 6, 7),
         {},
         {}},
        {"a capture time stored as numbers is no date, and the main date doesn't stand in",
         [](Exiv2::ExifData &exif) {
             set(exif, "Exif.Image.DateTime", "2021:03:04 05:06:07");
             // Stored as short integers rather than text, so the tag is present but holds no
             // readable date. A tag that is present, even an unusable one, keeps the main date
             // from being used.
             Exiv2::UShortValue numbers;
             numbers.read("2023 7 14");
             exif.add(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"), &numbers);
         },
         {},
         {},
         {}},
        {"a date that doesn't parse is no date",
         [](Exiv2::ExifData &exif) { set(exif, "Exif.Photo.DateTimeOriginal", "2023-07-14 18:03:22"); },
         {},
         {},
         {}},
        {"south and east",
         [](Exiv2::ExifData &exif) {
             // 3600/100 is 36 seconds, so this is 33 + 51/60 + 36/3600 = 33.86, and the S makes it
             // negative.
             setRationals(exif, "Exif.GPSInfo.GPSLatitude", "33/1 51/1 3600/100");
             set(exif, "Exif.GPSInfo.GPSLatitudeRef", "S");
             // 151 + 12/60 + 36/3600 = 151.21, left positive by the E.
             setRationals(exif, "Exif.GPSInfo.GPSLongitude", "151/1 12/1 3600/100");
             set(exif, "Exif.GPSInfo.GPSLongitudeRef", "E");
         },
         {},
         -33.86,
         151.21},
        {"north and west",
         [](Exiv2::ExifData &exif) {
             setRationals(exif, "Exif.GPSInfo.GPSLatitude", "48/1 30/1 0/1");
             set(exif, "Exif.GPSInfo.GPSLatitudeRef", "N");
             // 2 + 15/60 = 2.25, made negative by the W.
             setRationals(exif, "Exif.GPSInfo.GPSLongitude", "2/1 15/1 0/1");
             set(exif, "Exif.GPSInfo.GPSLongitudeRef", "W");
         },
         {},
         48.5,
         -2.25},
        {"a reference in lower case leaves the number as stored",
         [](Exiv2::ExifData &exif) {
             // Only a capital S turns the sign, so the latitude stays at +33.86. The longitude has
             // no reference at all and is also left as stored.
             setRationals(exif, "Exif.GPSInfo.GPSLatitude", "33/1 51/1 3600/100");
             set(exif, "Exif.GPSInfo.GPSLatitudeRef", "s");
             setRationals(exif, "Exif.GPSInfo.GPSLongitude", "151/1 12/1 3600/100");
         },
         {},
         33.86,
         151.21},
        {"a latitude without a longitude is no place",
         [](Exiv2::ExifData &exif) {
             // Half a place is not reported: the latitude is readable, yet both answers must be
             // empty.
             setRationals(exif, "Exif.GPSInfo.GPSLatitude", "33/1 51/1 3600/100");
             set(exif, "Exif.GPSInfo.GPSLatitudeRef", "S");
         },
         {},
         {},
         {}},
        {"a coordinate over zero is no place",
         [](Exiv2::ExifData &exif) {
             // Degrees with a zero denominator have no value. The longitude beside them is sound,
             // but it is dropped along with the latitude.
             setRationals(exif, "Exif.GPSInfo.GPSLatitude", "33/0 51/1 0/1");
             setRationals(exif, "Exif.GPSInfo.GPSLongitude", "151/1 12/1 0/1");
         },
         {},
         {},
         {}},
        {"no tags at all", [](Exiv2::ExifData &) {}, {}, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets a folder of its own, since pictureWith always writes to the same name.
        const test::TempFolder folder;
        const Capture::Answer answer = Capture::photo(FileUrl::fromPath(pictureWith(folder, row.tags)));
        EXPECT_EQ(answer.taken, row.taken);
        // These stop the test on a mismatch, so the values below are read only when they exist.
        ASSERT_EQ(answer.latitude.has_value(), row.latitude.has_value());
        ASSERT_EQ(answer.longitude.has_value(), row.longitude.has_value());
        // Checking the latitude is enough, because each row of the table gives both coordinates or
        // neither.
        if (row.latitude) {
            // Degrees, minutes and seconds are summed as binary fractions, so the result may miss
            // the decimal by a rounding error.
            EXPECT_NEAR(*answer.latitude, *row.latitude, 1e-9);
            EXPECT_NEAR(*answer.longitude, *row.longitude, 1e-9);
        }
    }
}

TEST(Capture, PhotoOfWhatIsNoPictureIsAllAbsent)
{
    const test::TempFolder folder;
    const QString text = folder.write(u"notes.jpg"_s, "not a picture at all");
    const QString empty = folder.write(u"empty.jpg"_s);
    // Wrong content, no content, no file and a folder must all end in an empty answer rather than
    // an exception or a partial result.
    for (const QString &path : {text, empty, folder.filePath(u"missing.jpg"_s), folder.path()})
        EXPECT_EQ(Capture::photo(FileUrl::fromPath(path)), Capture::Answer{}) << path.toStdString();
}

TEST(Capture, ExifDatesAndOffsets)
{
    // Zones ahead of UTC, behind it and at it. Rows with an offset must give the same instant in
    // each, while rows without one must follow the zone.
    for (const char *zoneName : {"Asia/Kolkata", "America/Los_Angeles", "UTC"}) {
        SCOPED_TRACE(zoneName);
        const test::InTimeZone zone(zoneName);
        // Built inside the loop, after the zone is set, so that local() gives the wall-clock time
        // of the current zone.
        const struct
        {
            const char *text;
            // nullopt means that no offset was stored, and the date is read as local time. An
            // offset that is there but malformed, even an empty string, spoils the whole date.
            // Worked rows: 18:03:22 at -05:30 is 23:33:22 UTC, and 23:30 on 31 December at -01:00
            // is 00:30 UTC on 1 January.
            std::optional<QString> offset;
            std::optional<QDateTime> expected;
        } rows[] = {
            {"2023:07:14 18:03:22", u"+02:00"_s, utc(2023, 7, 14, 16, 3, 22)},
            {"2023:07:14 18:03:22", u"-05:30"_s, utc(2023, 7, 14, 23, 33, 22)},
            {"2023:07:14 18:03:22", u"Z"_s, utc(2023, 7, 14, 18, 3, 22)},
            {"2023:12:31 23:30:00", u"-01:00"_s, utc(2024, 1, 1, 0, 30, 0)},
            {"2023:07:14 18:03:22", std::nullopt, local(2023, 7, 14, 18, 3, 22)},
            {"2024:02:29 00:00:00", std::nullopt, local(2024, 2, 29, 0, 0, 0)},
            {"2023:02:29 12:00:00", std::nullopt, std::nullopt},
            {"2023:07:14 24:00:00", std::nullopt, std::nullopt},
            {"2023:07:14 18:03:22 ", std::nullopt, std::nullopt},
            {"2023-07-14 18:03:22", std::nullopt, std::nullopt},
            {"    :  :     :  :  ", std::nullopt, std::nullopt},
            {"", std::nullopt, std::nullopt},
            {"2023:07:14 18:03:22", u"+2:00"_s, std::nullopt},
            {"2023:07:14 18:03:22", u" +02:00"_s, std::nullopt},
            {"2023:07:14 18:03:22", QString(), std::nullopt},
        };
        for (const auto &row : rows) {
            SCOPED_TRACE(row.text);
            const std::optional<QDateTime> read = Capture::exifDate(QString::fromLatin1(row.text), row.offset);
            EXPECT_EQ(read, row.expected);
        }
    }
}

TEST(Capture, DatesInFileNames)
{
    // Names carry no offset, so their times are read as wall-clock time in the zone set here.
    const test::InTimeZone zone("Europe/Berlin");
    const struct
    {
        const char *name;
        // Empty where the name holds no full, valid date and time: a date alone, the year 1899,
        // hour 25, second 60, 31 February, month 13, or digits from another script. Digits after
        // the seconds are ignored, as in 180322123, and of two dates the first counts.
        std::optional<QDateTime> expected;
    } rows[] = {
        {"IMG_20230714_180322", local(2023, 7, 14, 18, 3, 22)},
        {"VID_20230714_180322", local(2023, 7, 14, 18, 3, 22)},
        {"PXL_20230714_180322123", local(2023, 7, 14, 18, 3, 22)},
        {"Screenshot 2023-07-14 at 18.03.22", local(2023, 7, 14, 18, 3, 22)},
        {"Screenshot_2023-07-14-18-03-22", local(2023, 7, 14, 18, 3, 22)},
        {"WhatsApp Image 2023-07-14 at 18.03.22", local(2023, 7, 14, 18, 3, 22)},
        {"WhatsApp Video 2023-07-14 at 18.03.22 (1)", local(2023, 7, 14, 18, 3, 22)},
        {"signal-2023-07-14-180322", local(2023, 7, 14, 18, 3, 22)},
        {"2023-07-14T18:03:22", local(2023, 7, 14, 18, 3, 22)},
        {"DSC 1999.12.31 23.59.59", local(1999, 12, 31, 23, 59, 59)},
        {"first 20230714_180322 then 20240101_000000", local(2023, 7, 14, 18, 3, 22)},
        {"Screen Shot 2023-07-14 at 6.03.22 PM", std::nullopt},
        {"2023-07-14", std::nullopt},
        {"IMG_18990714_180322", std::nullopt},
        {"20230714_256000", std::nullopt},
        {"IMG_20230714_186000", std::nullopt},
        {"IMG_20230714_180360", std::nullopt},
        {"IMG_20230231_120000", std::nullopt},
        {"IMG_20231314_120000", std::nullopt},
        {"IMG_20\u0662\u06630714_180322", std::nullopt},
        {"holiday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Decoded as UTF-8 because one row has Arabic-Indic digits, which must not pass for ASCII
        // ones.
        EXPECT_EQ(Capture::inName(QString::fromUtf8(row.name)), row.expected);
    }
}

TEST(Capture, VideoTags)
{
    // The dates in these tags carry their own offset, so a zone five and a half hours ahead must
    // leave the results alone.
    const test::InTimeZone zone("Asia/Kolkata");
    const struct
    {
        const char *what;
        // Keyed by tag name. The QuickTime row has a date one second later than creation_time and
        // a different place, so the result shows which tags were used: 18:03:23 at +0200 is
        // 16:03:23 UTC. Places are written as signed latitude, signed longitude and perhaps a
        // height, which is dropped: +48.8577+002.2950+035.000/ gives 48.8577 and 2.295.
        QHash<QString, QString> tags;
        std::optional<QDateTime> taken;
        std::optional<double> latitude;
        std::optional<double> longitude;
    } rows[] = {
        {"the container's creation time and place",
         {{u"creation_time"_s, u"2023-07-14T16:03:22.000000Z"_s}, {u"location"_s, u"+48.8577+002.2950+035.000/"_s}},
         utc(2023, 7, 14, 16, 3, 22),
         48.8577,
         2.295},
        {"QuickTime's own date and place win",
         {{u"creation_time"_s, u"2023-07-14T16:03:22.000000Z"_s},
          {u"com.apple.quicktime.creationdate"_s, u"2023-07-14T18:03:23+0200"_s},
          {u"location"_s, u"+10.0+020.0/"_s},
          {u"com.apple.quicktime.location.ISO6709"_s, u"-33.8688+151.2093+012.500/"_s}},
         utc(2023, 7, 14, 16, 3, 23),
         -33.8688,
         151.2093},
        {"a place without a height", {{u"location"_s, u"-12.5-077.25/"_s}}, {}, -12.5, -77.25},
        {"a single number is no place, the date stays",
         {{u"creation_time"_s, u"2023-07-14T16:03:22Z"_s}, {u"location"_s, u"+48.8577/"_s}},
         utc(2023, 7, 14, 16, 3, 22),
         {},
         {}},
        {"a date that doesn't parse, the place stays",
         {{u"creation_time"_s, u"last summer"_s}, {u"location"_s, u"+48.8577+002.2950/"_s}},
         {},
         48.8577,
         2.295},
        {"no tags", {}, {}, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const Capture::Answer answer = Capture::videoTags(row.tags);
        EXPECT_EQ(answer.taken, row.taken);
        // Compared exactly, unlike the photo coordinates, because the numbers are read straight
        // from decimal text without any sums.
        EXPECT_EQ(answer.latitude, row.latitude);
        EXPECT_EQ(answer.longitude, row.longitude);
    }
}

TEST(Capture, VideoFromItsContainer)
{
    const test::TempFolder folder;
    const QString plain = folder.filePath(u"plain.mov"_s);
    // Tags under their common names, which the muxer stores in its own fields; reading them back
    // checks that way through the file.
    writeMovie(plain, {{"creation_time", "2023-07-14T16:03:22.000000Z"}, {"location", "+48.8577+002.2950+035.000/"}},
               false);
    const QString keyed = folder.filePath(u"keyed.mov"_s);
    // Only QuickTime's own names are written here, so the date and place can't come from the
    // common tags.
    writeMovie(keyed,
               {{"com.apple.quicktime.creationdate", "2023-07-14T18:03:22+0200"},
                {"com.apple.quicktime.location.ISO6709", "-33.8688+151.2093/"}},
               true);
    const QString none = folder.filePath(u"none.mov"_s);
    // A proper movie without tags must give an empty answer, not a default date.
    writeMovie(none, {}, false);
    const QString noise = folder.write(u"noise.mov"_s, QByteArray(4096, 'x'));

    // The video reader answers asynchronously, so the test waits for each result before looking at
    // it.
    const Capture::Answer fromPlain = test::await(Capture::video(FileUrl::fromPath(plain)));
    EXPECT_EQ(fromPlain.taken, utc(2023, 7, 14, 16, 3, 22));
    EXPECT_EQ(fromPlain.latitude, 48.8577);
    EXPECT_EQ(fromPlain.longitude, 2.295);
    const Capture::Answer fromKeyed = test::await(Capture::video(FileUrl::fromPath(keyed)));
    // 18:03:22 at +0200 is 16:03:22 UTC.
    EXPECT_EQ(fromKeyed.taken, utc(2023, 7, 14, 16, 3, 22));
    EXPECT_EQ(fromKeyed.latitude, -33.8688);
    EXPECT_EQ(fromKeyed.longitude, 151.2093);
    EXPECT_EQ(test::await(Capture::video(FileUrl::fromPath(none))), Capture::Answer{});
    // A file that is no movie and one that doesn't exist end the same way as a movie without tags.
    for (const QString &path : {noise, folder.filePath(u"missing.mov"_s)})
        EXPECT_EQ(test::await(Capture::video(FileUrl::fromPath(path))), Capture::Answer{}) << path.toStdString();
}
