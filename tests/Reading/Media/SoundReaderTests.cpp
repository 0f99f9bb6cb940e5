// Sound classification of recordings: the shares heard in made-up and real sound, sampled stretches, the counting of
// windows.
#include "Reading/Media/SoundReader.h"
#include "Support/AsyncTest.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using SoundReader::Hearing;
using SoundReader::Stretch;

namespace {

// Each test gets a fixture of its own, so its recordings lie in a separate folder that lasts until
// the test is over.
class SoundReaderTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const std::vector<float> &samples, int rate, quint16 channels = 1) const
    {
        return FileUrl::fromPath(folder.write(name, test::wavFile(samples, quint32(rate), channels)));
    }

    test::TempFolder folder;
};

// Stands in for one result of the classifier: the window's start in seconds and its labels, best
// first. The order matters, as `Hearing` looks only at the leading labels.
SoundWindowResult window(double start, QList<SoundClassification> ranked)
{
    return {start, std::move(ranked)};
}

} // namespace

TEST_F(SoundReaderTest, SharesOfMadeUpAndRealSound)
{
    const std::vector<float> speech = test::readAloud();
    // Checked before the table is built, because two of its rows write this recording to disk. The
    // skip also returns from the test, so nothing below runs without it.
    if (speech.empty())
        GTEST_SKIP() << "the PocketSphinx test recordings (pocketsphinx-testdata) are not installed";
    // Each share must lie between `least` and `most`. A field left out keeps its default, so a row
    // names only the bounds that matter to it. The last row's lower bounds add up to 0.75 and its
    // upper ones to 1.3, which leaves room for where the joins fall.
    const struct
    {
        const char *name;
        FileUrl url;
        Soundscape least;
        Soundscape most;
    } cases[] = {
        {"read aloud",
         write(u"reading.wav"_s, speech, 16000),
         {.speech = 0.7},
         {.speech = 1, .music = 0.3, .quiet = 0.1}},
        {"tune",
         write(u"tune.wav"_s, test::tune(8, 8000), 8000),
         {.music = 0.9},
         {.speech = 0.1, .music = 1, .quiet = 0}},
        {"stereo tune at 44.1 kHz",
         write(u"stereo.wav"_s, test::tune(4, 44100), 44100, 2),
         {.music = 0.9},
         {.speech = 0.1, .music = 1, .quiet = 0}},
        {"silence", write(u"silence.wav"_s, test::silence(3, 8000), 8000), {.quiet = 1}, {.quiet = 1}},
        {"hiss", write(u"hiss.wav"_s, test::hiss(4, 16000), 16000), {}, {.speech = 0.1, .music = 0.1, .quiet = 0}},
        {"tune, silence, reading",
         write(u"mixed.wav"_s, test::joined({test::tune(8, 16000), test::silence(8, 16000), speech}), 16000),
         {.speech = 0.45, .music = 0.15, .quiet = 0.15},
         {.speech = 0.7, .music = 0.3, .quiet = 0.3}},
    };
    for (const auto &sound : cases) {
        SCOPED_TRACE(sound.name);
        // Without a length there is nothing to place stretches by, so the file is heard from its
        // start.
        const std::optional<Soundscape> heard = test::await(SoundReader::listen(sound.url, std::nullopt));
        ASSERT_TRUE(heard);
        EXPECT_GE(heard->speech, sound.least.speech);
        EXPECT_LE(heard->speech, sound.most.speech);
        EXPECT_GE(heard->music, sound.least.music);
        EXPECT_LE(heard->music, sound.most.music);
        EXPECT_GE(heard->quiet, sound.least.quiet);
        EXPECT_LE(heard->quiet, sound.most.quiet);
        EXPECT_TRUE(heard->others.isEmpty());
    }
}

TEST_F(SoundReaderTest, NothingWithoutSound)
{
    const FileUrl text = FileUrl::fromPath(folder.write(u"notes.wav"_s, "not a sound at all"));
    const FileUrl empty = write(u"empty.wav"_s, {}, 8000);
    // 0.2 seconds of real tune in a valid file: sound that can be read, yet too short to give a
    // result.
    const FileUrl tooShort = write(u"blip.wav"_s, test::tune(0.2, 8000), 8000);
    for (const FileUrl &url : {text, empty, tooShort, FileUrl::fromPath(folder.filePath(u"missing.wav"_s))}) {
        SCOPED_TRACE(url.fileName().toStdString());
        EXPECT_FALSE(test::await(SoundReader::listen(url, std::nullopt)));
        // A stated length takes no part in deciding whether there is sound: claiming 2 seconds
        // must not turn these files into silence or an empty `Soundscape`.
        EXPECT_FALSE(test::await(SoundReader::listen(url, 2.0)));
    }
}

TEST_F(SoundReaderTest, LongFilesAreSampledInThreeStretches)
{
    const QList<Stretch> whole360{{0, 360}};
    EXPECT_EQ(SoundReader::stretches(360, 100), whole360);
    // At 100 seconds a stretch, 360 is still heard whole and 361 is sampled. The middle stretch is
    // centred, (361 - 100) / 2 = 130.5, and the last one ends a second before the end, 361 - 100 -
    // 1 = 260. The parentheses around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(SoundReader::stretches(361, 100), (QList<Stretch>{{0, 100}, {130.5, 100}, {260, 100}}));
    EXPECT_EQ(SoundReader::stretches(1000, 100), (QList<Stretch>{{0, 100}, {450, 100}, {899, 100}}));
    EXPECT_EQ(SoundReader::stretches(400, 150), (QList<Stretch>{{0, 400}}));

    // Heard at (0, 100), (150, 100) and (299, 100): the silence around the tune, and all of the tune.
    const int rate = 8000;
    // The tune fills seconds 150 to 250, exactly the middle stretch. One of three equal stretches
    // is music, hence the shares of 1/3 and 2/3 below; hearing the whole file would give 1/4 and
    // 3/4.
    const FileUrl url = write(
        u"long.wav"_s, test::joined({test::silence(150, rate), test::tune(100, rate), test::silence(150, rate)}), rate);
    const std::optional<Soundscape> sampled = test::await(SoundReader::listen(url, 400.0));
    ASSERT_TRUE(sampled);
    EXPECT_NEAR(sampled->music, 1.0 / 3, 0.03);
    EXPECT_NEAR(sampled->quiet, 2.0 / 3, 0.03);
    // The same stretches heard directly; a stretch past the end is heard as far as the sound goes.
    EXPECT_EQ(SoundReader::hear(url, SoundReader::stretches(400, 100)), sampled);
    // The first stretch finds only the 50 seconds from 350 to 400, all silent, and the second adds
    // 10 seconds of tune: 10 of 60. The stretches here are not in order of time.
    const std::optional<Soundscape> tail = SoundReader::hear(url, {{350, 100}, {180, 10}});
    ASSERT_TRUE(tail);
    EXPECT_NEAR(tail->music, 10.0 / 60, 0.03);
}

TEST_F(SoundReaderTest, WholeFilesStopAfterFiveMinutes)
{
    const int rate = 8000;
    // The tune starts at 310, after the 300 seconds that are heard, so the shares can be checked
    // for exactly 0 and 1.
    const FileUrl url = write(u"late tune.wav"_s, test::joined({test::silence(310, rate), test::tune(30, rate)}), rate);
    const std::optional<Soundscape> heard = test::await(SoundReader::listen(url, std::nullopt));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->music, 0);
    EXPECT_EQ(heard->quiet, 1);
    // Given its length, the same file is sampled and the tune at its end is heard.
    const std::optional<Soundscape> sampled = test::await(SoundReader::listen(url, 340.0 + 21));
    ASSERT_TRUE(sampled);
    EXPECT_GT(sampled->music, 0);
}

TEST(SoundHearingTest, CountsTheFirstThreeSureLabels)
{
    Hearing hearing(std::numeric_limits<double>::infinity(), {});
    // With no window counted there is no total to divide by, so the result is empty rather than
    // all zeros.
    EXPECT_FALSE(hearing.scape());
    // A label needs a confidence above one half: music at exactly 0.5 is left out, while silence
    // at 0.51 counts.
    const QList<SoundClassification> first{
        {u"speech"_s, 0.9}, {u"music"_s, 0.5}, {u"silence"_s, 0.51}, {u"dog"_s, 0.9}};
    hearing.request(window(0, first));
    // Windows without labels still count towards the total, so one window of speech in ten gives
    // 0.1.
    for (int i = 1; i < 10; ++i)
        hearing.request(window(i, {}));
    EXPECT_EQ(hearing.scape(), (Soundscape{0.1, 0, 0.1, {}}));
}

TEST(SoundHearingTest, GroupsTakeTheirBestLabelAndOthersAreListed)
{
    Hearing hearing(std::numeric_limits<double>::infinity(), {});
    // Gives the label in the first `windows` of the ten rounds and nothing afterwards, so labels
    // of one group overlap in the same windows.
    const auto heardIn = [](const QString &label, int windows, int i) {
        return i < windows ? QList<SoundClassification>{{label, 0.9}} : QList<SoundClassification>{};
    };
    for (int i = 0; i < 10; ++i) {
        // Speech and conversation belong to one group, which takes the higher count, 8, and not
        // the sum of 14. Three calls a round make 30 windows and keep each at three labels, so
        // none is cut off for its rank.
        hearing.request(
            window(i, heardIn(u"speech"_s, 6, i) + heardIn(u"conversation"_s, 8, i) + heardIn(u"guitar"_s, 7, i)));
        // The others are listed from most to least heard, with underscores turned into spaces, and
        // end after four: dog bark 10, applause 9, guitar 7, wind 6. Rain with 5 and car with 4
        // pass the tenth but find no place.
        hearing.request(
            window(i, heardIn(u"dog_bark"_s, 10, i) + heardIn(u"applause"_s, 9, i) + heardIn(u"wind"_s, 6, i)));
        hearing.request(window(i, heardIn(u"rain"_s, 5, i) + heardIn(u"car"_s, 4, i) + heardIn(u"bird"_s, 3, i)));
    }
    // Of 30 windows: the best speech label 8, guitar 7; six others above a tenth, bird at exactly a tenth.
    EXPECT_EQ(hearing.scape(),
              (Soundscape{8.0 / 30, 7.0 / 30, 0, {u"dog bark"_s, u"applause"_s, u"guitar"_s, u"wind"_s}}));
}

TEST(SoundHearingTest, OthersNeedMoreThanATenthOfTheWindows)
{
    Hearing hearing(std::numeric_limits<double>::infinity(), {});
    // Of ten windows the dog is heard in one, exactly a tenth and not enough, and the cat in two.
    hearing.request(window(0, {{u"dog"_s, 0.9}, {u"cat"_s, 0.9}}));
    hearing.request(window(1, {{u"cat"_s, 0.9}}));
    for (int i = 2; i < 10; ++i)
        hearing.request(window(i, {}));
    EXPECT_EQ(hearing.scape()->others, QStringList{u"cat"_s});
}

TEST(SoundHearingTest, AsksToStopOnceAndGoesOnCounting)
{
    // Declared before `hearing`, whose callback holds a reference to it, so the counter outlives
    // the callback.
    int stops = 0;
    Hearing hearing(300, [&stops] { ++stops; });
    hearing.request(window(299.5, {{u"silence"_s, 0.9}}));
    EXPECT_EQ(stops, 0);
    // A window that starts exactly at the limit already asks to stop. The one after it must not
    // ask again, yet both are counted, giving two of three windows to music.
    hearing.request(window(300, {{u"music"_s, 0.9}}));
    hearing.request(window(300.5, {{u"music"_s, 0.9}}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(hearing.scape(), (Soundscape{0, 2.0 / 3, 1.0 / 3, {}}));
}
