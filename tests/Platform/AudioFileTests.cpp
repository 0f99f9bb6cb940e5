// Decoding sound files to mono samples: exact samples, resampling, mixing down, moving about, and files without sound.
#include "Platform/AudioFile.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

constexpr std::chrono::seconds limit{30};

// Steps of 1/1000 that a 16-bit file holds exactly enough to tell apart.
std::vector<float> ramp(size_t count)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = float(int(i % 1000) - 500) / 1000;
    return samples;
}

std::vector<float> readAll(AudioFile &file, qint64 most)
{
    std::vector<float> samples(static_cast<size_t>(most));
    const std::optional<qint64> read = file.read(samples.data(), most);
    samples.resize(size_t(read.value_or(0)));
    return samples;
}

} // namespace

TEST(AudioFileTest, ReadsAndMovesThroughTheSamples)
{
    const test::TempFolder folder;
    const std::vector<float> written = ramp(40000);
    const FileUrl url = FileUrl::fromPath(folder.write(u"ramp.wav"_s, test::wavFile(written, 16000)));
    const std::unique_ptr<AudioFile> file = AudioFile::open(url, 16000, limit);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sampleRate(), 16000);
    EXPECT_EQ(file->length(), 40000);

    const std::vector<float> opening = readAll(*file, 1500);
    ASSERT_EQ(opening.size(), 1500u);
    EXPECT_NEAR(opening[0], -0.5, 1e-4);
    EXPECT_NEAR(opening[1499], written[1499], 1e-4);
    EXPECT_EQ(file->framePosition(), 1500);

    for (const qint64 frame : {qint64(30123), qint64(777), qint64(0), qint64(39999)}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(file->seek(frame));
        EXPECT_EQ(file->framePosition(), frame);
        const std::vector<float> read = readAll(*file, 1);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_NEAR(read[0], written[size_t(frame)], 1e-4);
    }
    EXPECT_EQ(readAll(*file, 10).size(), 0u);
    ASSERT_TRUE(file->seek(39000));
    EXPECT_EQ(readAll(*file, 5000).size(), 1000u);
}

TEST(AudioFileTest, ResamplesAndMixesDownToOneChannel)
{
    const test::TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.write(u"stereo.wav"_s, test::wavFile(test::tune(1, 8000), 8000, 2)));
    const std::unique_ptr<AudioFile> file = AudioFile::open(url, 16000, limit);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->length(), 16000);
    const std::vector<float> samples = readAll(*file, 20000);
    EXPECT_NEAR(double(samples.size()), 16000, 50);
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    EXPECT_GT(loudest, 0.1);
}

TEST(AudioFileTest, NothingToOpenWithoutSound)
{
    const test::TempFolder folder;
    const QString notSound = folder.write(u"words.wav"_s, "no sound in here");
    for (const QString &path : {notSound, folder.filePath(u"missing.wav"_s), folder.path()})
        EXPECT_FALSE(AudioFile::open(FileUrl::fromPath(path), 16000, limit)) << path.toStdString();
    const QString sound = folder.write(u"tune.wav"_s, test::wavFile(test::tune(0.5, 8000), 8000));
    EXPECT_FALSE(AudioFile::open(FileUrl::fromPath(sound), 0, limit));
}
