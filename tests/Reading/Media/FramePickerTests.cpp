// Frame measures, picking, stillness and the fingerprints that tell copies of a video apart.
#include "Reading/Media/FramePicker.h"
#include "Reading/Media/VideoReader.h"
#include "Support/AsyncTest.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using FramePicker::Sample;

namespace {

constexpr qsizetype smallPixels = FramePicker::smallWidth * FramePicker::smallHeight;
constexpr qsizetype tinyPixels = FramePicker::tinyWidth * FramePicker::tinyHeight;

// A 32 by 24 frame of one grey level with `spots` pixels at `spot` spread evenly through it.
QByteArray flat(int level, int spots = 0, int spot = 0)
{
    QByteArray pixels(smallPixels, char(level));
    for (int index = 0; index < spots; ++index)
        pixels[index * (smallPixels / std::max(1, spots))] = char(spot);
    return pixels;
}

// Columns alternating between two grey levels.
QByteArray stripes(int dark, int light)
{
    QByteArray pixels(smallPixels, '\0');
    for (qsizetype index = 0; index < smallPixels; ++index)
        pixels[index] = char(index % 2 ? light : dark);
    return pixels;
}

Sample measured(const QByteArray &pixels, double time)
{
    return FramePicker::sample(pixels, time);
}

FramePicker::Fingerprint shifted(const FramePicker::Fingerprint &print, int by)
{
    FramePicker::Fingerprint moved = print;
    for (QByteArray &frame : moved) {
        for (char &pixel : frame)
            pixel = char(std::clamp(int(uchar(pixel)) + by, 0, 255));
    }
    return moved;
}

FramePicker::Fingerprint noisePrint(int frames, int base)
{
    FramePicker::Fingerprint print;
    for (int frame = 0; frame < frames; ++frame) {
        QByteArray pixels(tinyPixels, '\0');
        for (qsizetype index = 0; index < tinyPixels; ++index)
            pixels[index] = char((base + frame * 37 + index * 13) % 200 + 20);
        print.append(pixels);
    }
    return print;
}

QString videoAt(const test::TempFolder &folder, const QString &name, const test::SampleVideo &video)
{
    const QString path = folder.filePath(name);
    EXPECT_TRUE(video.write(path)) << name.toStdString();
    return path;
}

// A video of flat grey slides that change at the given times; levels far apart so coding noise can't blur them.
test::SampleVideo slides(QList<std::pair<double, int>> levels, double seconds)
{
    test::SampleVideo video;
    video.seconds = seconds;
    video.picture = [levels](double time) {
        int level = levels.first().second;
        for (const auto &[from, grey] : levels) {
            if (time >= from)
                level = grey;
        }
        return test::SampleVideo::filled(QColor(level, level, level));
    };
    return video;
}

// Text services that "read" the words a slide's grey level stands for.
PictureServices readerOf(QMap<int, QStringList> words)
{
    PictureServices services;
    services.lines = [words](QImage picture, bool) -> QCoro::Task<std::optional<QStringList>> {
        const int level = qGray(picture.pixel(picture.width() / 2, picture.height() / 2));
        for (auto entry = words.cbegin(); entry != words.cend(); ++entry) {
            if (std::abs(entry.key() - level) < 20)
                co_return entry.value();
        }
        co_return QStringList();
    };
    return services;
}

} // namespace

TEST(FramePickerTest, MeasuresTinyFrames)
{
    const Sample grey = measured(flat(100), 2.5);
    EXPECT_EQ(grey.time, 2.5);
    EXPECT_DOUBLE_EQ(grey.brightness, 100);
    EXPECT_DOUBLE_EQ(grey.contrast, 0);
    EXPECT_DOUBLE_EQ(grey.detail, 0);
    EXPECT_EQ(grey.small, flat(100));

    // Columns of 0 and 200: every step across a row is 200, none down a column.
    const Sample striped = measured(stripes(0, 200), 0);
    EXPECT_DOUBLE_EQ(striped.brightness, 100);
    EXPECT_DOUBLE_EQ(striped.contrast, 100);
    EXPECT_DOUBLE_EQ(striped.detail, 200.0 * 31 * 24 / 1536);
}

TEST(FramePickerTest, TellsGoodFrames)
{
    struct Case
    {
        const char *name;
        double brightness;
        double contrast;
        bool good;
    };
    const Case cases[] = {
        {"a white slide with a little text", 240, 3, true},
        {"the same contrast at brightness 200", 200, 3, false},
        {"an ordinary picture", 120, 6, true},
        {"a flat grey picture", 120, 5.9, false},
        {"a black picture", 13.9, 40, false},
        {"just bright enough", 14, 6, true},
        {"a bright picture too flat even for a slide", 230, 2.4, false},
    };
    for (const Case &frame : cases) {
        SCOPED_TRACE(frame.name);
        EXPECT_EQ(FramePicker::isGood(Sample{.brightness = frame.brightness, .contrast = frame.contrast}), frame.good);
    }
}

TEST(FramePickerTest, CountsFramesByLength)
{
    EXPECT_EQ(FramePicker::sampleCount(4 * 60), 9);
    EXPECT_EQ(FramePicker::sampleCount(12 * 60), 11);
    EXPECT_EQ(FramePicker::sampleCount(30 * 60), 15);
    EXPECT_EQ(FramePicker::sampleCount(2 * 3600), 15);
    EXPECT_EQ(FramePicker::sampleCount(299.9), 9);
    EXPECT_EQ(FramePicker::sampleCount(300), 10);
}

TEST(FramePickerTest, StillnessComparesConsecutiveFrames)
{
    EXPECT_EQ(FramePicker::stillness({}), 1);
    EXPECT_EQ(FramePicker::stillness({measured(flat(10), 0)}), 1);
    EXPECT_EQ(FramePicker::stillness({measured(flat(90), 0), measured(flat(90), 1), measured(flat(90), 2)}), 1);
    // Differences of 15 and 45: a mean of 30 grey levels is fully restless, half of it half still.
    EXPECT_DOUBLE_EQ(FramePicker::stillness({measured(flat(90), 0), measured(flat(105), 1)}), 0.5);
    EXPECT_EQ(FramePicker::stillness({measured(flat(0), 0), measured(flat(45), 1)}), 0);
    Sample empty = measured(flat(90), 1);
    empty.small.clear();
    EXPECT_EQ(FramePicker::stillness({measured(flat(90), 0), empty}), 0);
}

TEST(FramePickerTest, PicksSharpDistinctFramesOnePerWindow)
{
    // Three good frames in the first third of a nine-second video, the rest black: one pick, the sharpest.
    const QList<Sample> early{measured(stripes(20, 120), 0), measured(stripes(20, 200), 1),
                              measured(stripes(30, 140), 2), measured(flat(0), 4),
                              measured(flat(0), 6),          measured(flat(0), 9)};
    const QList<Sample> one = FramePicker::pick(early, 3);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().time, 1);

    // The second window's best frame differs from the first pick by less than 4 levels: no second-best is tried.
    const QList<Sample> alike{measured(stripes(20, 200), 0), measured(stripes(22, 202), 4),
                              measured(stripes(20, 150), 5), measured(stripes(60, 100), 8),
                              measured(stripes(100, 10), 9)};
    const QList<Sample> picked = FramePicker::pick(alike, 3);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].time, 0);
    EXPECT_EQ(picked[1].time, 9); // the upper end belongs to the last window

    EXPECT_TRUE(FramePicker::pick(alike, 0).isEmpty());
    EXPECT_TRUE(FramePicker::pick({measured(flat(0), 0), measured(flat(250), 1)}, 3).isEmpty());
    // A single good frame is picked.
    EXPECT_EQ(FramePicker::pick({measured(stripes(40, 90), 3)}, 3).size(), 1);
}

TEST(FramePickerTest, SameFramesToleratesSmallDifferences)
{
    const FramePicker::Fingerprint twelve = noisePrint(12, 0);
    EXPECT_TRUE(FramePicker::sameFrames(twelve, twelve));
    EXPECT_TRUE(FramePicker::sameFrames(noisePrint(3, 5), noisePrint(3, 5)));
    EXPECT_FALSE(FramePicker::sameFrames(noisePrint(2, 5), noisePrint(2, 5)));
    EXPECT_FALSE(FramePicker::sameFrames(twelve, noisePrint(11, 0)));
    EXPECT_TRUE(FramePicker::sameFrames(twelve, shifted(twelve, 10)));
    EXPECT_FALSE(FramePicker::sameFrames(twelve, shifted(twelve, 13)));
    EXPECT_FALSE(FramePicker::sameFrames(twelve, noisePrint(12, 90)));

    // A few pixels far off among many alike still pass when they are under 5 % of the frame.
    FramePicker::Fingerprint spotted = twelve;
    for (qsizetype index = 0; index < 10; ++index)
        spotted[4][index * 300] = char(uchar(spotted[4][index * 300]) ^ 0x80);
    EXPECT_TRUE(FramePicker::sameFrames(twelve, spotted));
}

TEST(FramePickerTest, TwoEncodingsOfOneVideoHaveMatchingFingerprints)
{
    const test::TempFolder folder;
    test::SampleVideo original;
    original.seconds = 6;
    original.quality = 2;
    test::SampleVideo copy = original;
    copy.codec = "mjpeg";
    copy.quality = 12;
    copy.width = 480;
    copy.height = 360;
    copy.picture = [](double time) { return test::SampleVideo::pattern(time, 320, 240); };
    test::SampleVideo other = original;
    other.picture = [](double time) { return test::SampleVideo::pattern(time + 3, 320, 240).mirrored(true, false); };

    const FileUrl first = FileUrl::fromPath(videoAt(folder, u"original.mov"_s, original));
    const FileUrl second = FileUrl::fromPath(videoAt(folder, u"copy.mov"_s, copy));
    const FileUrl third = FileUrl::fromPath(videoAt(folder, u"other.mov"_s, other));
    const FramePicker::Fingerprint print = test::await(FramePicker::fingerprint(first, 6));
    ASSERT_EQ(print.size(), 12);
    for (const QByteArray &frame : print)
        EXPECT_EQ(frame.size(), tinyPixels);
    EXPECT_TRUE(FramePicker::sameFrames(print, test::await(FramePicker::fingerprint(second, 6))));
    EXPECT_FALSE(FramePicker::sameFrames(print, test::await(FramePicker::fingerprint(third, 6))));

    // Frames past the end give nothing; a file that is no video gives an empty fingerprint.
    EXPECT_EQ(test::await(FramePicker::fingerprint(first, 12)).size(), 6);
    EXPECT_TRUE(
        test::await(FramePicker::fingerprint(FileUrl::fromPath(folder.write(u"not.mov"_s, "text")), 6)).isEmpty());
}

TEST(FramePickerTest, SameWordsComparesTheTextOfThreeFrames)
{
    const test::TempFolder folder;
    const double seconds = 6;
    // Slides at 20, 50 and 80 % of the video: 1.2, 3 and 4.8 seconds.
    const QString plain = videoAt(folder, u"plain.mov"_s, slides({{0, 40}, {2, 130}, {4, 220}}, seconds));
    const QString same = videoAt(folder, u"same.mov"_s, slides({{0, 40}, {2, 130}, {4, 220}}, seconds));
    const QString changed = videoAt(folder, u"changed.mov"_s, slides({{0, 90}, {2, 130}, {4, 220}}, seconds));
    const QString late = videoAt(folder, u"late.mov"_s, slides({{0, 40}, {2, 130}, {4, 170}}, seconds));
    const auto same_ = [&](const QString &a, const QString &b, const PictureServices &services) {
        return test::await(FramePicker::sameWords(FileUrl::fromPath(a), FileUrl::fromPath(b), seconds, services));
    };

    const PictureServices reader = readerOf({
        {40, {u"Quarterly results"_s, u"Revenue by region"_s}},
        {90, {u"Quarterly results"_s, u"Hiring plans"_s, u"Office moves"_s}},
        {130, {u"Thank you"_s}},
        {220, {u"Questions welcome"_s, u"Contact the team"_s}},
        {170, {u"Other closing words"_s, u"Entirely different"_s}},
    });
    EXPECT_TRUE(same_(plain, same, reader));
    // At 20 %: two and three lines sharing one, an overlap of one half.
    EXPECT_FALSE(same_(plain, changed, reader));
    EXPECT_FALSE(same_(plain, late, reader));

    // Lines of five characters or fewer (with the spaces around the plain form) are not kept; too few lines to
    // compare decide nothing, and videos without text agree.
    const PictureServices shortWords = readerOf({{40, {u"Go"_s, u"ok"_s}}, {90, {u"abc"_s, u"Team"_s}}});
    EXPECT_TRUE(same_(plain, changed, shortWords));
    EXPECT_TRUE(same_(plain, changed, PictureServices()));
    const PictureServices oneAgainstTwo =
        readerOf({{40, {u"Quarterly results"_s}}, {90, {u"Quarterly results"_s, u"Hiring plans"_s}}});
    EXPECT_TRUE(same_(plain, changed, oneAgainstTwo));
    const PictureServices oneElsewhere =
        readerOf({{40, {u"Revenue by region"_s}}, {90, {u"Quarterly results"_s, u"Hiring plans"_s}}});
    EXPECT_FALSE(same_(plain, changed, oneElsewhere));

    // A video that gives no frame passes its fractions over.
    const QString broken = folder.write(u"broken.mov"_s, "no video here");
    EXPECT_TRUE(same_(plain, broken, reader));
}

TEST(FramePickerTest, FramesAtTimesLeaveOutWhatCannotBeDecoded)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 4;
    video.width = 640;
    video.height = 360;
    const FileUrl url = FileUrl::fromPath(videoAt(folder, u"clip.mov"_s, video));
    const QList<QImage> pictures = test::await(VideoReader::frames(url, {0.5, 9, 3.5}, 320));
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].size(), QSize(320, 180));
    // The pictures are those of the first and last times: the box has travelled between them.
    const QByteArray first = FramePicker::grey(pictures[0], 32, 24);
    EXPECT_EQ(first, FramePicker::grey(test::await(VideoReader::frames(url, {0.5}, 320)).value(0), 32, 24));
    EXPECT_NE(first, FramePicker::grey(pictures[1], 32, 24));
    EXPECT_TRUE(test::await(VideoReader::frames(url, {}, 320)).isEmpty());

    // A track stored lying down and marked to be turned comes out upright.
    test::SampleVideo turned = video;
    turned.rotation = 90;
    const FileUrl upright = FileUrl::fromPath(videoAt(folder, u"turned.mov"_s, turned));
    const QList<QImage> tall = test::await(VideoReader::frames(upright, {1}, 1280));
    ASSERT_EQ(tall.size(), 1);
    EXPECT_EQ(tall.first().size(), QSize(360, 640));
}
