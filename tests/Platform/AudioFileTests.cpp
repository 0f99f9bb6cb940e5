// Decoding sound files to mono samples: exact samples, resampling, mixing down, moving about, and files without sound.
#include "Platform/AudioFile.h"
#include "Support/Patience.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr std::chrono::seconds limit{30};

// Steps of 1/1000 that a 16-bit file holds exactly enough to tell apart.
std::vector<float> ramp(size_t count)
{
    // Runs from -0.5 to 0.499 and starts again every 1000 samples, so neighbouring samples always
    // differ by at least 0.001.
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = float(int(i % 1000) - 500) / 1000;
    return samples;
}

// The buffer is cut to what was really read. A failed read gives an empty result, just like the
// end of the sound.
std::vector<float> readAll(AudioFile &file, qint64 most)
{
    std::vector<float> samples(static_cast<size_t>(most));
    const std::optional<qint64> read = file.read(samples.data(), most);
    samples.resize(size_t(read.value_or(0)));
    return samples;
}

// Half a second of the tune as MP3 with `channels` at `rate`, coded by the ffmpeg program; empty without it.
QByteArray mp3(const test::TempFolder &folder, quint16 channels, int rate)
{
    // The name carries the layout, so the two streams of a pair don't overwrite each other.
    const QString name = u"tune-%1-%2"_s.arg(channels).arg(rate);
    const QString wav = folder.write(name + u".wav"_s, test::wavFile(test::tune(0.5, rate), quint32(rate), channels));
    const QString coded = folder.filePath(name + u".mp3"_s);
    QProcess ffmpeg;
    // The -y matters because the same layout is coded more than once in one folder, and ffmpeg
    // would otherwise not overwrite the file. Leaving out the ID3 tag and the Xing header makes
    // each stream start with plain sound frames, so two can be joined end to end.
    ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, wav, u"-id3v2_version"_s, u"0"_s,
                               u"-write_xing"_s, u"0"_s, u"-b:a"_s, u"64k"_s, coded});
    // Also covers a missing program, as waiting for a process that never started fails.
    if (!ffmpeg.waitForFinished(test::patience()) || ffmpeg.exitCode() != 0)
        return {};
    QFile file(coded);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(AudioFileTest, ReadsAndMovesThroughTheSamples)
{
    const test::TempFolder folder;
    const std::vector<float> written = ramp(40000);
    const FileUrl url = FileUrl::fromPath(folder.write(u"ramp.wav"_s, test::wavFile(written, 16000)));
    // Opened at the file's own rate, so no resampling blurs the comparison of single samples.
    const std::unique_ptr<AudioFile> file = AudioFile::open(url, 16000, limit);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sampleRate(), 16000);
    EXPECT_EQ(file->length(), 40000);

    const std::vector<float> opening = readAll(*file, 1500);
    ASSERT_EQ(opening.size(), 1500u);
    // The tolerance is wider than the rounding to 16 bits, about 0.00003, yet a tenth of the step
    // between samples, so being one frame off would fail.
    EXPECT_NEAR(opening[0], -0.5, 1e-4);
    EXPECT_NEAR(opening[1499], written[1499], 1e-4);
    EXPECT_EQ(file->framePosition(), 1500);

    // Jumps far ahead, back, to the start and to the last frame, since a decoder may handle each
    // differently.
    for (const qint64 frame : {qint64(30123), qint64(777), qint64(0), qint64(39999)}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(file->seek(frame));
        EXPECT_EQ(file->framePosition(), frame);
        const std::vector<float> read = readAll(*file, 1);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NEAR(read[0], written[size_t(frame)], 1e-4);
    }
    // The loop ended by reading frame 39999, so the position is at the end and nothing is left.
    EXPECT_EQ(readAll(*file, 10).size(), 0u);
    ASSERT_TRUE(file->seek(39000));
    // Only 1000 frames remain after 39000, and a request for more gives just those.
    EXPECT_EQ(readAll(*file, 5000).size(), 1000u);
}

TEST(AudioFileTest, ResamplesAndMixesDownToOneChannel)
{
    const test::TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.write(u"stereo.wav"_s, test::wavFile(test::tune(1, 8000), 8000, 2)));
    const std::unique_ptr<AudioFile> file = AudioFile::open(url, 16000, limit);
    ASSERT_TRUE(file);
    // The length counts frames at the requested rate: one second is 8000 frames in the file but
    // 16000 here.
    EXPECT_EQ(file->length(), 16000);
    const std::vector<float> samples = readAll(*file, 20000);
    // The resampler may gain or lose a few frames at the ends. Asking for 20000 leaves room for a
    // surplus to show.
    EXPECT_NEAR(double(samples.size()), 16000, 50);
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // Guards against a result of the right length that holds only silence.
    EXPECT_GT(loudest, 0.1);
}

TEST(AudioFileTest, NothingToOpenWithoutSound)
{
    const test::TempFolder folder;
    const QString notSound = folder.write(u"words.wav"_s, "no sound in here");
    // Text under a sound's name, a missing file and a folder must all give no object.
    for (const QString &path : {notSound, folder.filePath(u"missing.wav"_s), folder.path()})
        EXPECT_FALSE(AudioFile::open(FileUrl::fromPath(path), 16000, limit)) << path.toStdString();
    const QString sound = folder.write(u"tune.wav"_s, test::wavFile(test::tune(0.5, 8000), 8000));
    // The file itself is sound, so here it is the rate of 0 that is refused.
    EXPECT_FALSE(AudioFile::open(FileUrl::fromPath(sound), 0, limit));
}

// Two MP3 streams joined end to end: the decoder's frames change channels or rate where the second begins, and the
// whole second of sound is read across the change.
TEST(AudioFileTest, ReadsASoundWhoseLayoutChangesMidway)
{
    struct Half
    {
        quint16 channels;
        int rate;
    };
    // The channels go up, then down, then the rate changes alone, and last both change at once.
    const QList<std::pair<Half, Half>> cases{
        {{1, 22050}, {2, 22050}}, {{2, 22050}, {1, 22050}}, {{1, 22050}, {1, 44100}}, {{2, 44100}, {1, 16000}}};
    const test::TempFolder folder;
    for (const auto &[first, second] : cases) {
        const QByteArray joined = mp3(folder, first.channels, first.rate) + mp3(folder, second.channels, second.rate);
        if (joined.isEmpty())
            GTEST_SKIP() << "no ffmpeg program to code MP3";
        const FileUrl url = FileUrl::fromPath(folder.write(u"joined.mp3"_s, joined));
        const std::unique_ptr<AudioFile> file = AudioFile::open(url, 16000, limit);
        ASSERT_TRUE(file);
        const std::vector<float> samples = readAll(*file, 40000);
        // Each stream is padded at both ends by its coder, by up to a tenth of a second.
        const std::string what = std::to_string(first.channels) + "@" + std::to_string(first.rate) + " then " +
                                 std::to_string(second.channels) + "@" + std::to_string(second.rate);
        // Two halves of a second make 16000 frames at the requested rate. The range allows 200
        // fewer and 3600 more, the surplus being the padding. Losing the second stream would leave
        // far fewer than 15800.
        EXPECT_GE(samples.size(), 15800u) << what;
        EXPECT_LE(samples.size(), 19600u) << what;
        float loudest = 0;
        // The first stream gives 8000 frames plus at most 1600 of padding at each end, 11200 in
        // all, so from 12000 on only the second is heard. If the sound stops short of that, the
        // loudest value stays 0 and the check fails.
        for (size_t i = 12000; i < samples.size(); ++i)
            loudest = std::max(loudest, std::abs(samples[i]));
        EXPECT_GT(loudest, 0.1) << what << ": the second half is heard";
    }
}
