// The engine's media calls when the media plug-in can't be loaded: each answers as for a file it can't read. A
// program of its own, since a plug-in is loaded at most once a process.
#include "Occasions/MediaCalls.h"
#include "Platform/MediaFile.h"
#include "Platform/PlugIn.h"
#include "Platform/VideoFile.h"
#include "Platform/VideoFrames.h"
#include "Reading/Media/MediaDuration.h"
#include "Reading/Media/SoundReader.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/Media/VideoReader.h"
#include "Support/AsyncTest.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Each test starts with a complete video on disk and plug-in lookup pointed at a folder nothing is
// put in, so an empty answer can't be blamed on the file.
class MediaWithoutPlugIn : public testing::Test
{
protected:
    // A video that FFmpeg reads whole: pictures, a sound track and a tag.
    void SetUp() override
    {
        // Comes before any media call: once a plug-in had loaded, changing the folder would come
        // too late.
        PlugIn::lookIn(m_noPlugIns.path());
        test::SampleVideo video;
        video.tags = {{"title", "Harbour"}};
        // A 440 Hz sine whose peak of 8000 is well inside qint16's 32767, so the cast can't
        // overflow.
        video.sound = [](double time) { return qint16(8000 * std::sin(2 * std::numbers::pi * 440 * time)); };
        ASSERT_TRUE(video.write(m_folder.filePath(u"harbour.mov"_s)));
        m_video = FileUrl::fromPath(m_folder.filePath(u"harbour.mov"_s));
    }

    // Kept apart from the video's folder, so lookup never sees the test's own files.
    test::TempFolder m_noPlugIns;
    test::TempFolder m_folder;
    FileUrl m_video;
};

} // namespace

TEST_F(MediaWithoutPlugIn, GivesNothingOfAVideo)
{
    EXPECT_EQ(MediaFile::tags(m_video, std::chrono::seconds(10)), std::nullopt);
    EXPECT_EQ(VideoFile::storedPixels(m_video), 0);
    // A time that can't be decoded keeps its place as an empty entry: two times in, two entries
    // out. The size is asserted first because the indexing below relies on it.
    const QList<std::optional<VideoFrames::Frame>> decoded = VideoFrames::decode(m_video, {.times = {0.5, 1.5}});
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_FALSE(decoded[0]);
    EXPECT_FALSE(decoded[1]);
    EXPECT_EQ(test::await(MediaDuration::load(m_video)), std::nullopt);
    // Unlike decode, this call leaves failed times out, so the list is empty.
    EXPECT_TRUE(test::await(VideoReader::frames(m_video, {0.5, 1.5}, 320)).isEmpty());
    EXPECT_EQ(test::await(SoundReader::listen(m_video, 4.0)), std::nullopt);
    EXPECT_EQ(test::await(SpeechReader::segments(m_video, 600, std::nullopt)), std::nullopt);
    EXPECT_FALSE(test::await(SpeechReader::unclear(m_video, 30)));
    // Checked last, after every call above has had its chance to map the plug-in.
    EXPECT_FALSE(PlugIn::isMapped(MediaCalls::plugIn));
}

TEST_F(MediaWithoutPlugIn, ReadsAVideoAsUnopenable)
{
    FileFacts facts;
    facts.url = m_video;
    facts.name = m_video.fileName();
    // read reports the failure by throwing; unopenable then builds the content from the same
    // facts, with no text.
    EXPECT_THROW(test::await(VideoReader::read(facts)), VideoReader::NoDuration);
    const FileContent unopened = test::await(VideoReader::unopenable(facts));
    EXPECT_EQ(unopened.unopenable, true);
    EXPECT_TRUE(unopened.text.isEmpty());
}

TEST_F(MediaWithoutPlugIn, WritesNoFilm)
{
    const QString path = m_folder.filePath(u"film.mp4"_s);
    EXPECT_THROW(FilmWriter::open(path, {}), std::runtime_error);
    // A failed open must leave nothing behind at the path.
    EXPECT_FALSE(QFile::exists(path));
}
