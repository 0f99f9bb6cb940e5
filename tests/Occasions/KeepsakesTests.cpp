// Keepsakes: stills loaded from generated pictures and videos, the palette and blossom, the film's timing and slide
// choice, and films and journals read back with ffprobe, ffmpeg, qpdf and poppler's tools.
#include "Occasions/HighlightReel.h"
#include "Occasions/Ink.h"
#include "Occasions/Journal.h"
#include "Occasions/Stills.h"

#include "Async/Cancelled.h"
#include "Foundation/PellamError.h"
#include "Occasions/KeepsakeFiles.h"
#include "Platform/LocalCalendar.h"
#include "Reading/Pictures/BestShot.h"
#include "Support/AsyncTest.h"
#include "Support/InTimeZone.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <system_error>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The zone is read at the time of the call, so a test that compares times has to set its
// InTimeZone before it calls this.
QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::systemTimeZone());
}

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QList<FileUrl> urls(const QStringList &paths)
{
    QList<FileUrl> result;
    for (const QString &path : paths)
        result.append(url(path));
    return result;
}

QStringList names(const QList<Still> &stills)
{
    QStringList result;
    for (const Still &still : stills)
        result.append(still.url.fileName());
    return result;
}

// Builds a still without a file: the path need not exist, and place is latitude first, then
// longitude. The tests of choosing, grouping and painting use it, so they need no decoding.
Still still(const QString &name, float score, std::optional<QDateTime> taken = {},
            std::optional<std::pair<double, double>> place = {})
{
    Still made;
    made.url = FileUrl::fromPath(u"/photos/"_s + name);
    made.image = test::scene(1, {64, 48});
    made.taken = taken;
    made.score = score;
    if (place) {
        made.latitude = place->first;
        made.longitude = place->second;
    }
    return made;
}

// The gallery folder for pictures of what the keepsakes draw.
QString gallery()
{
    QString folder = qEnvironmentVariable("PELLAM_GALLERY_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(KEEPSAKES_GALLERY);
    QDir().mkpath(folder);
    return folder;
}

// The film frame at `seconds`, decoded by ffmpeg.
QImage filmFrame(const QString &film, double seconds, const test::TempFolder &folder)
{
    // -ss stands after -i, so ffmpeg decodes from the start and drops frames up to the wanted
    // time, which is slower than seeking but exact. The time is part of the file name, so two
    // different frames in one folder don't overwrite each other.
    const QString picture = folder.filePath(u"frame-%1.png"_s.arg(seconds));
    test::run(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, film, u"-ss"_s, QString::number(seconds),
                            u"-frames:v"_s, u"1"_s, picture});
    return QImage(picture);
}

// The share of pixels within a few steps of the paper colour.
double paperShare(const QImage &image)
{
    const QColor paper = Ink::paper;
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The sum is formed first, then compared, and the outcome is added as 0 or 1. The
            // three channel differences share one budget of 23 steps: 8, 8 and 7 still count as
            // paper, 8, 8 and 8 do not.
            near += std::abs(pixel.red() - paper.red()) + std::abs(pixel.green() - paper.green()) +
                        std::abs(pixel.blue() - paper.blue()) <
                    24;
        }
    }
    // For a null image, as filmFrame() gives when no picture was written, this divides zero by
    // zero. Comparisons with the resulting NaN are false, so the tests fail instead of passing by
    // chance.
    return double(near) / (qint64(image.width()) * image.height());
}

// Working files begin with a dot, so the listing needs QDir::Hidden; without it the checks for
// leftovers would pass whatever was there.
QStringList partials(const QString &folder)
{
    return QDir(folder).entryList({u".*partial"_s}, QDir::Files | QDir::Hidden);
}

} // namespace

TEST(Ink, ColoursAreTheSRgbFractions)
{
    // The tolerance is tighter than 8-bit colour: 0.965 rounds to 246/255 = 0.9647, which is
    // 0.0003 off and would fail. The colours therefore have to be made from fractions, not from
    // whole numbers up to 255.
    const struct
    {
        const QColor &colour;
        float red, green, blue;
    } rows[] = {
        {Ink::paper, 0.965f, 0.949f, 0.918f}, {Ink::sumi, 0.165f, 0.153f, 0.137f},
        {Ink::plum, 0.58f, 0.376f, 0.165f},   {Ink::rose, 0.663f, 0.412f, 0.18f},
        {Ink::muted, 0.431f, 0.404f, 0.353f}, {Ink::vermilion, 0.784f, 0.2f, 0.165f},
    };
    for (const auto &row : rows) {
        EXPECT_NEAR(row.colour.redF(), row.red, 1e-4);
        EXPECT_NEAR(row.colour.greenF(), row.green, 1e-4);
        EXPECT_NEAR(row.colour.blueF(), row.blue, 1e-4);
        EXPECT_EQ(row.colour.alphaF(), 1.0f);
    }
}

TEST(Ink, BlossomGeometry)
{
    const Ink::Blossom shape = Ink::blossomShape({100, 100}, 10);
    ASSERT_EQ(shape.petals.size(), 5);
    // The first petal stands on top: 6 points above the centre, which is up on a painter whose y grows downwards.
    EXPECT_NEAR(shape.petals[0].center().x(), 100, 1e-9);
    EXPECT_NEAR(shape.petals[0].center().y(), 94, 1e-9);
    for (const QRectF &petal : shape.petals) {
        EXPECT_NEAR(petal.width(), 10, 1e-9);
        EXPECT_NEAR(QLineF(petal.center(), QPointF(100, 100)).length(), 6, 1e-9);
    }
    // Petals are 72° apart. The last one lies to the right of the top petal, at x = 100 + 5.7, so
    // the order runs anticlockwise on screen; the other direction would put it at 100 − 5.7.
    EXPECT_NEAR(shape.petals[4].center().x(), 100 + 6 * std::cos(M_PI / 10), 1e-9); // 18°
    EXPECT_NEAR(shape.heart.width(), 4.4, 1e-9);
    EXPECT_EQ(shape.heart.center(), QPointF(100, 100));

    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    Ink::blossom(painter, {100, 100}, 10);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(100, 100).rgb(), Ink::heart.rgb());
    // Nine points above the middle is past the heart, whose radius is 2.2, and within the top
    // petal, centred at y 94.
    EXPECT_EQ(canvas.pixelColor(100, 91).rgb(), Ink::petal.rgb());
    EXPECT_EQ(canvas.pixelColor(100, 109).rgb(), QColor(Qt::white).rgb()); // no petal straight below
}

TEST(Stills, LoadsPicturesAndVideosInTimeOrder)
{
    // The EXIF times carry no zone while the videos' creation times are in UTC, so their order
    // depends on local time: 13:00 UTC is 9:00 in New York in July and comes before the picture of
    // 10:00.
    const test::InTimeZone zone("America/New_York");
    const test::TempFolder folder;
    const QString heic = test::writeHeic(folder, u"IMG_5.heic"_s, {400, 300}, 5);
    ASSERT_FALSE(heic.isEmpty()) << "libheif has no HEVC encoder";
    // Thirteen entries, of which four have to drop out without failing the load: a PDF, text named
    // photo.jpg, a missing file and a folder.
    const QStringList files = {
        test::writeShot(folder, {u"IMG_2.jpg"_s, u"2023:07:14 10:00:00"_s, 48.8577, 2.295, {4000, 3000}, 2}),
        test::writeClip(folder, u"a.mov"_s, "mov", "2023-07-14T13:00:00.000000Z", "+48.8600+002.3000/"),
        folder.write(u"notes.pdf"_s, "%PDF-1.4\n"),
        test::writeShot(folder, {u"b.png"_s, {}, {}, {}, {300, 400}, 3}),
        test::writeShot(folder, test::shot(u"IMG_9.jpg"_s, u"2023:07:14 11:00:00"_s)),
        test::writeShot(folder, test::shot(u"IMG_10.jpg"_s, u"2023:07:14 11:00:00"_s)),
        test::writeShot(folder, test::shot(u"20230714_180322.jpg"_s)),
        test::writeClip(folder, u"20230714_180322.mp4"_s, "mp4", {}, {}),
        test::writeClip(folder, u"CLIP.MOV"_s, "mov", "2023-07-14T23:30:00.000000Z", "-33.8688+151.2093/", {320, 240},
                        90),
        folder.write(u"photo.jpg"_s, "not a picture"),
        heic,
        folder.filePath(u"missing.jpg"_s),
        folder.path(),
    };
    const QList<Still> stills = test::await(Stills::load(urls(files), 1600, false));
    // Dated stills come first, by time. At 11:00 the tie goes by plain character order, so IMG_10
    // is before IMG_9 although it was given after it. The undated ones follow by name, again by
    // character: digits, then capitals, then small letters.
    EXPECT_EQ(names(stills),
              (QStringList{u"a.mov"_s, u"IMG_2.jpg"_s, u"IMG_10.jpg"_s, u"IMG_9.jpg"_s, u"20230714_180322.jpg"_s,
                           u"CLIP.MOV"_s, u"20230714_180322.mp4"_s, u"IMG_5.heic"_s, u"b.png"_s}))
        << names(stills).join(u' ').toStdString();
    ASSERT_EQ(stills.size(), 9);
    const auto named = [&stills](const QString &name) {
        return *std::ranges::find_if(stills, [&name](const Still &s) { return s.url.fileName() == name; });
    };
    // The limit is for the longer side and keeps the proportions: 4000 × 3000 times 0.4. Smaller
    // pictures are not enlarged, as the 400 × 300 and 320 × 240 ones below show.
    EXPECT_EQ(named(u"IMG_2.jpg"_s).image.size(), QSize(1600, 1200));
    EXPECT_EQ(named(u"IMG_2.jpg"_s).taken, local(2023, 7, 14, 10, 0));
    EXPECT_NEAR(*named(u"IMG_2.jpg"_s).latitude, 48.8577, 1e-6);
    EXPECT_NEAR(*named(u"IMG_2.jpg"_s).longitude, 2.295, 1e-6);
    EXPECT_EQ(named(u"a.mov"_s).taken, local(2023, 7, 14, 9, 0));
    // The place in a video is decimal text, so exact equality holds; the EXIF one was rounded to
    // millionths of a minute on writing, hence the tolerance above.
    EXPECT_EQ(named(u"a.mov"_s).latitude, 48.86);
    EXPECT_EQ(named(u"a.mov"_s).image.size(), QSize(320, 240));
    EXPECT_EQ(named(u"CLIP.MOV"_s).longitude, 151.2093);
    EXPECT_EQ(named(u"CLIP.MOV"_s).image.size(), QSize(240, 320)); // turned upright by its display matrix
    EXPECT_EQ(named(u"20230714_180322.jpg"_s).taken, local(2023, 7, 14, 18, 3, 22));
    EXPECT_EQ(named(u"20230714_180322.mp4"_s).taken, std::nullopt); // no name fallback for videos
    EXPECT_EQ(named(u"IMG_5.heic"_s).image.size(), QSize(400, 300));
    EXPECT_EQ(named(u"b.png"_s).image.size(), QSize(300, 400));
    for (const Still &loaded : stills)
        EXPECT_EQ(loaded.score, 0) << loaded.url.path().toStdString();

    const QList<Still> small = test::await(Stills::load(urls(files), 200, false));
    for (const Still &loaded : small)
        EXPECT_LE(std::max(loaded.image.width(), loaded.image.height()), 200) << loaded.url.path().toStdString();
}

TEST(Stills, ScoresPicturesOnlyWhenAsked)
{
    const test::TempFolder folder;
    const QStringList files = {test::writeShot(folder, test::shot(u"a.jpg"_s, u"2023:07:14 10:00:00"_s)),
                               test::writeClip(folder, u"b.mov"_s, "mov", "2023-07-14T15:00:00Z", {})};
    const QList<Still> stills = test::await(Stills::load(urls(files), 400, true));
    ASSERT_EQ(stills.size(), 2);
    // The score has to be the one BestShot gives for the file itself, untouched by the limit of
    // 400 on the still's image. A video keeps 0 even when scores are asked for.
    EXPECT_EQ(stills[0].score, test::await(BestShot::look(url(files[0]))).score);
    EXPECT_EQ(stills[1].score, 0);
}

TEST(Stills, CancelledLoadEndsWithTheCancellation)
{
    const test::TempFolder folder;
    const QStringList files = {test::writeShot(folder, test::shot(u"a.jpg"_s))};
    // Cancelled before the work starts, and with a readable picture, so no other failure can
    // account for the exception. The film must not leave an output either.
    CancelToken cancel;
    cancel.cancel();
    EXPECT_THROW(test::await(Stills::load(urls(files), 400, false, cancel)), Cancelled);
    EXPECT_THROW(
        test::await(HighlightReel::make(urls(files), u"T"_s, {}, url(folder.filePath(u"f.mp4"_s)), 30, cancel)),
        Cancelled);
    EXPECT_FALSE(QFile::exists(folder.filePath(u"f.mp4"_s)));
}

TEST(HighlightReel, Timing)
{
    // The parts around the slides take 4.4 seconds and the rest is shared out: 30 − 4.4 = 25.6
    // over the slides, but never under 2.2 each. Three slides in 10 seconds would get 1.87, so
    // they get 2.2 and the film runs 11 seconds, 330 frames. The two counts of 899 come from
    // cutting off the fraction: in floating point the total falls a hair under 30, and reordering
    // that sum may change them.
    const struct
    {
        double seconds;
        int slides;
        double each;
        int frames;
    } rows[] = {
        {30, 1, 25.6, 900},  {30, 3, 25.6 / 3, 900}, {30, 5, 5.12, 899}, {30, 9, 25.6 / 9, 900},
        {30, 10, 2.56, 899}, {10, 3, 2.2, 330},      {0, 1, 2.2, 198},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.seconds << " s, " << row.slides << " slides");
        const HighlightReel::Timing timing = HighlightReel::timing(row.seconds, row.slides);
        EXPECT_NEAR(timing.each, row.each, 1e-12);
        EXPECT_EQ(timing.frames, row.frames);
        EXPECT_NEAR(timing.total, timing.each * row.slides + 4.4, 1e-12);
    }
}

TEST(HighlightReel, ChoosesTheTenBestInTheirOrder)
{
    QList<Still> stills;
    // Eleven scores for ten places. Only the still at index 6, with −0.2, goes, and the others
    // keep their given order rather than that of their scores.
    const float scores[] = {0.5f, 0.1f, 0.9f, 0.1f, 0.3f, 0.4f, -0.2f, 0.6f, 0.7f, 0.8f, 0.2f};
    // Two digits keep name order equal to index order, which the sort at the end depends on
    // because these stills have no time.
    for (int index = 0; index < 11; ++index)
        stills.append(still(u"%1.jpg"_s.arg(index, 2, 10, QChar(u'0')), scores[index]));
    EXPECT_EQ(names(HighlightReel::slides(stills)),
              (QStringList{u"00.jpg"_s, u"01.jpg"_s, u"02.jpg"_s, u"03.jpg"_s, u"04.jpg"_s, u"05.jpg"_s, u"07.jpg"_s,
                           u"08.jpg"_s, u"09.jpg"_s, u"10.jpg"_s}));
    stills[6].score = 0.15f; // of the equal lowest, 1 and 3, the later goes
    const QStringList kept = names(HighlightReel::slides(stills));
    EXPECT_TRUE(kept.contains(u"01.jpg"_s));
    EXPECT_TRUE(kept.contains(u"06.jpg"_s));
    EXPECT_FALSE(kept.contains(u"03.jpg"_s));
    EXPECT_EQ(HighlightReel::slides(stills.mid(0, 4)).size(), 4);

    // Kept one at a time in any order, as the film loads its files, the same ten remain.
    QList<Still> shuffled = {stills.begin(), stills.end()};
    // Fed backwards, still 3 arrives before still 1, yet it is the one that must go, so a tie
    // can't be settled by arrival. Trimming after each append means no more than eleven stills are
    // held at once.
    std::ranges::reverse(shuffled);
    QList<Still> held;
    for (const Still &each : shuffled) {
        held.append(each);
        HighlightReel::keepBest(held);
        EXPECT_LE(held.size(), 10);
    }
    Stills::sort(held);
    EXPECT_EQ(names(held), kept);
}

TEST(HighlightReel, PaintsCardsAndSlides)
{
    QList<Still> slides = {still(u"a.jpg"_s, 0), still(u"b.jpg"_s, 0)};
    slides[0].image = test::scene(7, {800, 600});
    slides[1].image = test::scene(8, {600, 800});
    const HighlightReel::Timing timing = HighlightReel::timing(10, 2);
    // The image has undefined pixels when painting begins, so paint() has to cover the whole
    // frame.
    const auto frame = [&](double time) {
        QImage image(HighlightReel::width, HighlightReel::height, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        HighlightReel::paint(painter, time, slides, timing, u"Lisbon in July"_s, u"12 photos · Jul 14, 2023"_s);
        return image;
    };
    // timing(10, 2) gives 2.8 seconds a slide and 10 in total, so these are the frames at 0.5, 4.0
    // and 9.8 seconds: title card, first slide, end card.
    const QImage title = frame(0.5), middle = frame(2.6 + timing.each / 2), end = frame(timing.total - 0.2);
    EXPECT_GT(paperShare(title), 0.9);
    EXPECT_LT(paperShare(title), 1.0); // ink on paper
    EXPECT_LT(paperShare(middle), 0.1);
    EXPECT_GT(paperShare(end), 0.9);
    EXPECT_EQ(end.pixelColor(640, 340).rgb(), Ink::heart.rgb()); // the blossom's heart
    const QString folder = gallery();
    title.save(folder + u"/film-title-card.png"_s);
    frame(1.9 + timing.each + 0.35).save(folder + u"/film-cross-fade.png"_s);
    end.save(folder + u"/film-end-card.png"_s);
}

TEST(HighlightReel, WritesAnH264FilmAndNeverReplacesAFile)
{
    const test::InTimeZone zone("America/New_York");
    const test::TempFolder folder;
    QStringList files;
    for (int index = 0; index < 3; ++index)
        files.append(test::writeShot(folder, {u"IMG_%1.jpg"_s.arg(index),
                                              u"2023:07:14 1%1:00:00"_s.arg(index),
                                              {},
                                              {},
                                              {1200, 900},
                                              quint32(20 + index)}));
    // A film already at the name stays: the new one takes the next free name.
    const QString earlier = folder.write(u"Lisbon highlights.mp4"_s, "an earlier film");
    const QString film = folder.filePath(u"Lisbon highlights 2.mp4"_s);
    // make() returns where the film really went, which may not be the URL asked for, so a caller
    // has to use the result.
    EXPECT_EQ(test::await(HighlightReel::make(urls(files), u"Lisbon"_s, u"3 photos"_s, url(earlier), 10)), url(film));
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier film");

    // -count_frames makes ffprobe decode the stream, so nb_read_frames is the number of frames
    // really there and not a figure from the header.
    const QJsonObject probe =
        QJsonDocument::fromJson(test::run(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-count_frames"_s, u"-show_streams"_s,
                                                         u"-show_format"_s, u"-of"_s, u"json"_s, film})
                                    .toUtf8())
            .object();
    const QJsonArray streams = probe["streams"_L1].toArray();
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject stream = streams[0].toObject();
    EXPECT_EQ(stream["codec_name"_L1].toString(), u"h264"_s);
    EXPECT_EQ(stream["width"_L1].toInt(), 1280);
    EXPECT_EQ(stream["height"_L1].toInt(), 720);
    EXPECT_EQ(stream["r_frame_rate"_L1].toString(), u"30/1"_s);
    EXPECT_EQ(stream["pix_fmt"_L1].toString(), u"yuv420p"_s);
    // Ten seconds were asked for, but three slides at no less than 2.2 seconds plus 4.4 make 11.0,
    // and at 30 frames a second that is 330.
    EXPECT_EQ(stream["nb_read_frames"_L1].toString(), u"330"_s);
    EXPECT_NEAR(stream["duration"_L1].toString().toDouble(), 11.0, 0.001);
    EXPECT_NEAR(probe["format"_L1]["duration"_L1].toString().toDouble(), 11.0, 0.05);

    const QImage early = filmFrame(film, 0.5, folder);
    EXPECT_GT(paperShare(early), 0.85);
    EXPECT_LT(paperShare(early), 0.999);
    // 5.2 seconds, inside the second slide, which runs from 4.1 to 6.3.
    EXPECT_LT(paperShare(filmFrame(film, 1.9 + 2.2 + 1.1, folder)), 0.1);

    // Nothing usable: the earlier film stays and no working file is left. A folder where the film goes stays too.
    const QByteArray made = [&film] {
        QFile file(film);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    EXPECT_THROW(
        test::await(HighlightReel::make({url(folder.write(u"notes.txt"_s, "text"))}, u"Lisbon"_s, {}, url(film), 10)),
        PellamError);
    QFile still(film);
    ASSERT_TRUE(still.open(QIODevice::ReadOnly));
    EXPECT_EQ(still.readAll(), made);
    const QString taken = folder.filePath(u"Taken highlights.mp4"_s);
    // With something inside, the folder can't be replaced by a plain rename; make() has to move on
    // to the next free name as it does for a file.
    QDir().mkpath(taken + u"/inside"_s);
    EXPECT_EQ(test::await(HighlightReel::make(urls(files), u"Taken"_s, {}, url(taken), 5)),
              url(folder.filePath(u"Taken highlights 2.mp4"_s)));
    EXPECT_TRUE(QFileInfo(taken + u"/inside"_s).isDir());
    EXPECT_EQ(partials(folder.path()), QStringList());
}

TEST(HighlightReel, CancelledWhileEncodingLeavesTheEarlierFilm)
{
    const test::TempFolder folder;
    const QStringList files = {test::writeShot(folder, test::shot(u"IMG_1.jpg"_s, u"2023:07:14 10:00:00"_s))};
    const QString film = folder.write(u"Trip highlights.mp4"_s, "an earlier film");
    CancelToken cancel;
    // The working file appears once the film's header is written: cancel then.
    QFileSystemWatcher watcher({folder.path()});
    // The signal is delivered through the event loop, so it can only arrive while await() waits.
    // The folder may also change for other reasons, so the callback looks for the working file
    // before it cancels.
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
        if (!partials(folder.path()).isEmpty())
            cancel.cancel();
    });
    // One slide for 30 seconds means 900 frames, so there is encoding left to interrupt when the
    // signal arrives. The cancellation has to reach the encoder, and the working file has to be
    // gone once the exception is out.
    EXPECT_THROW(test::await(HighlightReel::make(urls(files), u"Trip"_s, {}, url(film), 30, cancel)), Cancelled);
    QFile kept(film);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier film");
    EXPECT_EQ(partials(folder.path()), QStringList());
}

TEST(Journal, GroupsByDayAndStatesItsFacts)
{
    const test::InTimeZone zone("America/New_York");
    const LocalCalendar calendar(u"America/New_York"_s, u"en_US"_s);
    QList<Still> oneDay;
    for (int index = 0; index < 30; ++index)
        oneDay.append(still(u"%1.jpg"_s.arg(index, 2, 10, QChar(u'0')), 0, local(2023, 7, 14, 8, index)));
    EXPECT_EQ(Journal::facts(oneDay, 1, calendar), u"July 14, 2023 · 30 pictures"_s);
    ASSERT_EQ(Journal::days(oneDay, calendar).size(), 1);

    QList<Still> trip = {still(u"a.jpg"_s, 0, local(2023, 7, 14, 9, 0), std::pair(38.7223, -9.1393)),
                         still(u"b.jpg"_s, 0, local(2023, 7, 15, 9, 0), std::pair(38.7223 + 100 / 111.19, -9.1393)),
                         still(u"c.jpg"_s, 0)};
    const QList<Journal::Day> days = Journal::days(trip, calendar);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].date, QDate(2023, 7, 14));
    // The undated still forms a group of its own at the end. It counts as one of the 3 days below,
    // while the range of dates comes from the dated stills alone.
    EXPECT_EQ(days[2].date, std::nullopt);
    EXPECT_EQ(Journal::facts(trip, 3, calendar), u"July 14, 2023 – July 15, 2023 · 3 days · 3 pictures · 100 km"_s);
    EXPECT_EQ(Journal::facts({trip[0]}, 1, calendar), u"July 14, 2023 · 1 picture"_s);

    // A degree of latitude is 111.19 km on this sphere.
    const auto path = [](double kilometres) {
        return QList<Still>{still(u"a.jpg"_s, 0, {}, std::pair(10.0, 20.0)),
                            still(u"b.jpg"_s, 0, {}, std::pair(10.0 + kilometres / 2 / 111.19, 20.0)),
                            still(u"c.jpg"_s, 0, {}, std::pair(10.0 + kilometres / 111.19, 20.0))};
    };
    EXPECT_NEAR(Journal::distance(path(4.6)), 4.6, 0.01);
    // A short way is left out: 4.6 km is measured but not stated, while 12.5 km is stated and
    // rounded to 13.
    EXPECT_EQ(Journal::facts(path(4.6), 1, calendar), u"3 pictures"_s);
    EXPECT_EQ(Journal::facts(path(12.5), 1, calendar), u"3 pictures · 13 km"_s);
}

TEST(Journal, WritesAnA4Document)
{
    const test::InTimeZone zone("America/New_York");
    const LocalCalendar calendar(u"America/New_York"_s, u"en_US"_s);
    const test::TempFolder folder;
    QStringList files;
    // Day 1 has two pictures, day 2 thirteen and a video at 23:00 UTC, 19:00 in New York. That
    // makes the 16 pictures in the facts and more than one page holds for day 2.
    for (int index = 0; index < 2; ++index)
        files.append(test::writeShot(folder, {u"A_%1.jpg"_s.arg(index),
                                              u"2023:07:14 1%1:00:00"_s.arg(index),
                                              38.7 + index * 0.05,
                                              -9.14,
                                              {640, 480},
                                              quint32(30 + index)}));
    for (int index = 0; index < 13; ++index)
        files.append(test::writeShot(folder, {u"B_%1.jpg"_s.arg(index, 2, 10, QChar(u'0')),
                                              u"2023:07:15 %1:03:00"_s.arg(8 + index / 2, 2, 10, QChar(u'0')),
                                              38.8 + index * 0.01,
                                              -9.2,
                                              {480, 640},
                                              quint32(40 + index)}));
    files.append(test::writeClip(folder, u"C.mp4"_s, "mp4", "2023-07-15T23:00:00Z", "+38.9000-009.3000/"));
    // A journal already at the name stays: the new one takes the next free name.
    const QString earlier = folder.write(u"Lisbon journal.pdf"_s, "an earlier journal");
    const QString journal = folder.filePath(u"Lisbon journal 2.pdf"_s);
    EXPECT_EQ(test::await(Journal::make(urls(files), u"Lisbon"_s, url(earlier), calendar)), url(journal));
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier journal");

    EXPECT_TRUE(test::run(u"qpdf"_s, {u"--check"_s, journal}).contains(u"No syntax or stream encoding errors"_s));
    const QString info = test::run(u"pdfinfo"_s, {journal});
    // A cover, one page for the first day and two for the second.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+4\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Title:\\s+Lisbon\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Creator:\\s+Quillory\\n"_s))) << info.toStdString();
    EXPECT_TRUE(info.contains(u"595 x 842 pts"_s)) << info.toStdString();
    const QString text = test::run(u"pdftotext"_s, {u"-layout"_s, journal, u"-"_s});
    for (const QString &expected : {u"QUILLORY · JOURNAL"_s, u"Day 1"_s, u"Day 2"_s, u"Day 2, continued"_s,
                                    u"Friday, July 14, 2023"_s, u"Day 2, continued"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u"10:00\\W?AM"_s))); // the caption of the first picture
    // The face draws the en dash and the figure dash with one glyph, which the text map names as either.
    EXPECT_TRUE(
        text.contains(QRegularExpression(u"July 14, 2023 [–‒] July 15, 2023 · 2 days · 16 pictures · \\d+ km"_s)));
    const QStringList pages = text.split(u'\f');
    // pdftotext ends each page with a form feed, so the split gives an empty piece after the last
    // page; hence at least four, not exactly.
    ASSERT_GE(pages.size(), 4);
    // The page number stands alone on its line; on a full page it lies over the last row, above its captions.
    const auto numbered = [](const QString &page, int number) {
        return page.contains(QRegularExpression(u"(?m)^\\s*%1\\s*$"_s.arg(number)));
    };
    // pages[0] is the cover and has no check here. The number must be alone on a line, so the 2 of
    // "Day 2" can't stand in for it. Both pages of the second day have to carry a 2.
    EXPECT_TRUE(numbered(pages[1], 1));
    EXPECT_TRUE(numbered(pages[2], 2));
    EXPECT_TRUE(numbered(pages[3], 2));
    EXPECT_FALSE(numbered(pages[3], 1));
    EXPECT_EQ(partials(folder.path()), QStringList());

    test::run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"72"_s, journal, gallery() + u"/journal-route"_s});
    const QString single = folder.filePath(u"Day journal.pdf"_s);
    // The first two files are the whole of day 1, 0.05° of latitude apart, which is 5.56 km and
    // prints as 6. With one day the heading is "The day" and "Day 1" must not appear.
    test::await(Journal::make(urls(files.mid(0, 2)), u"A day out"_s, url(single), calendar));
    test::run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"72"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, single,
                              gallery() + u"/journal-picture"_s});
    const QString oneDay = test::run(u"pdftotext"_s, {single, u"-"_s});
    EXPECT_TRUE(oneDay.contains(u"The day"_s));
    EXPECT_TRUE(oneDay.contains(u"2 pictures · 6 km"_s)); // but no route with fewer than three places
    EXPECT_FALSE(oneDay.contains(u"Day 1"_s));
}

TEST(Journal, FailsWithoutStillsAndKeepsTheEarlierOne)
{
    const test::TempFolder folder;
    const QString journal = folder.write(u"X journal.pdf"_s, "an earlier journal");
    const LocalCalendar calendar(u"UTC"_s, u"en_US"_s);
    // A plain try block instead of EXPECT_THROW, because the error's URL is checked too: it names
    // the input when there was one that gave no still, and the journal itself when there was no
    // input. ADD_FAILURE catches a make() that returns.
    try {
        test::await(Journal::make({url(folder.write(u"a.txt"_s, "text"))}, u"X"_s, url(journal), calendar));
        ADD_FAILURE() << "made a journal of nothing";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.url(), url(folder.filePath(u"a.txt"_s)));
    }
    try {
        test::await(Journal::make({}, u"X"_s, url(journal), calendar));
        ADD_FAILURE() << "made a journal of nothing";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.url(), url(journal));
    }
    QFile kept(journal);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier journal");
}
