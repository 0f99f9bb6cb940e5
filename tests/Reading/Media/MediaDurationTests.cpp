// Media durations through FFmpeg, the video reader built on them, and a silent recording heard for speech.
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/Media/VideoReader.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDataStream>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// A mono 16-bit PCM WAV file of `samples` silent samples at `rate` per second.
QByteArray wav(quint32 rate, quint32 samples)
{
    const quint32 dataBytes = samples * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian numbers by default, while the fields of a RIFF file are
    // little-endian, so this has to come before the first number is written.
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes add no length prefix; `<<` on a C string would put one in front of the tag and
    // spoil the header.
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. For 12000 samples the field holds 24036.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // Bytes per second (`rate * 2`) and bytes per frame (2) both follow from one channel of 16
    // bits, as does `dataBytes`; a change of format has to change them together.
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    // The samples go straight into the array once the 44 header bytes are streamed. The stream's
    // position stays at 44, so a later write through `out` would overwrite samples.
    bytes.append(QByteArray(qsizetype(dataBytes), '\0'));
    return bytes;
}

// A fixed seed gives the same bytes on every run, so a case built on them cannot pass one time and
// fail the next.
QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

FileFacts factsOf(const QString &path)
{
    FileFacts facts;
    facts.url = FileUrl::fromPath(path);
    facts.name = facts.url.fileName();
    return facts;
}

} // namespace

TEST(MediaDurationTest, WavFileGivesItsLength)
{
    const test::TempFolder folder;
    const QString path = folder.write(u"tone.wav"_s, wav(8000, 12000));
    const auto seconds = MediaDuration::read(FileUrl::fromPath(path));
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 1.5, 0.01);
    EXPECT_NEAR(test::await(MediaDuration::load(FileUrl::fromPath(path))).value_or(0), 1.5, 0.01);
}

TEST(MediaDurationTest, AnythingButMediaGivesNothing)
{
    const test::TempFolder folder;
    const QByteArray wave = wav(8000, 8000);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::optional<double> seconds = std::nullopt;
    };
    // The two cut files come from a valid one-second recording. The first 44 bytes are the whole
    // header, which still promises 16000 data bytes; the first 20 end just after the size of the
    // format chunk, before any of its fields.
    const Case cases[] = {
        {"empty.wav", {}},
        {"noise.wav", noise(65536, 1)},
        {"noise.mp4", noise(4096, 2)},
        {"noise", noise(100, 3)},
        {"silent.wav", wav(8000, 0)},
        {"header only.wav", wave.left(44)},
        {"cut header.wav", wave.left(20)},
        {"http:name.wav", wave, 1.0}, // a name that looks like a link is still the local file
        {"text.txt", "plain words, not sound", std::nullopt},
    };
    for (const Case &file : cases) {
        SCOPED_TRACE(file.name);
        const QString path = folder.write(QString::fromLatin1(file.name), file.bytes);
        const auto seconds = MediaDuration::read(FileUrl::fromPath(path));
        // Stops at the first mismatch, so `*file.seconds` below is read only when both sides hold
        // a value.
        ASSERT_EQ(seconds.has_value(), file.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *file.seconds, 0.01);
        }
    }
    // A path with no file, a folder and an empty URL must also end in no value rather than an
    // error.
    EXPECT_FALSE(MediaDuration::read(FileUrl::fromPath(folder.filePath(u"missing.wav"_s))));
    EXPECT_FALSE(MediaDuration::read(FileUrl::fromPath(folder.path())));
    EXPECT_FALSE(MediaDuration::read(FileUrl()));
}

TEST(MediaDurationTest, VideoReaderGivesTheDurationOrFails)
{
    const test::TempFolder folder;
    const FileFacts clip = factsOf(folder.write(u"clip.wav"_s, wav(8000, 16000)));
    const FileContent content = test::await(VideoReader::read(clip));
    EXPECT_NEAR(content.duration.value_or(0), 2.0, 0.01);
    EXPECT_FALSE(content.unopenable);

    const FileFacts broken = factsOf(folder.write(u"broken.mov"_s, noise(4096, 4)));
    EXPECT_THROW(test::await(VideoReader::read(broken)), VideoReader::NoDuration);
    const FileContent fallback = test::await(VideoReader::unopenable(broken));
    // Comparing with a filled optional tells a stated true apart from both a missing value and a
    // stated false.
    EXPECT_EQ(fallback.unopenable, std::optional<bool>(true));
    EXPECT_FALSE(fallback.duration);
}

TEST(MediaDurationTest, SilenceHoldsNoSpeech)
{
    const test::TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.write(u"talk.wav"_s, wav(8000, 8000)));
    // One second lies far below both limits, so neither the longest length nor the seconds to hear
    // can be the reason for the empty result.
    EXPECT_FALSE(test::await(SpeechReader::segments(url, 7200, 180)));
    EXPECT_FALSE(test::await(SpeechReader::unclear(url, 180)));
}
