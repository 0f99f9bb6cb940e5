// Video reading on generated videos: metadata, chapters, subtitles, frames looked at, sounds, and the record of a
// video that can't be opened.
#include "Reading/ContentReader.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Media/VideoLooking.h"
#include "Reading/Media/VideoReader.h"
#include "Reading/Media/VideoRecord.h"
#include "Support/AsyncTest.h"
#include "Support/SamplePdf.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Records compared by their stored form.
QJsonValue stored(const FileContent &content)
{
    // One comparison of the encoded JSON covers all the fields that the coder writes, so a test
    // against an empty record also catches a field that was filled in unexpectedly.
    return json::Coder<FileContent>::encode(content);
}

// The type stays at its default here. The tests that go through ContentReader set it to a movie
// themselves, while VideoReader is called directly with these facts.
FileFacts factsOf(const QString &path)
{
    FileFacts facts;
    facts.url = FileUrl::fromPath(path);
    facts.name = facts.url.fileName();
    return facts;
}

// A failed write is reported with EXPECT, since gtest's ASSERT macros can't be used in a function
// that returns a value. The path comes back either way, so the reading that follows may fail too.
QString written(const test::TempFolder &folder, const QString &name, const test::SampleVideo &video)
{
    const QString path = folder.filePath(name);
    EXPECT_TRUE(video.write(path)) << name.toStdString();
    return path;
}

FileContent recordOf(const test::TempFolder &folder, const test::SampleVideo &video)
{
    return test::await(VideoReader::readRecord(FileUrl::fromPath(written(folder, u"tagged.mov"_s, video))));
}

// One second is enough, since the record tests look at the tags and not at the pictures.
test::SampleVideo tagged(QList<std::pair<QByteArray, QByteArray>> tags)
{
    test::SampleVideo video;
    video.seconds = 1;
    video.keyedTags = true;
    video.tags = std::move(tags);
    return video;
}

QByteArray box(const QByteArray &type, const QByteArray &payload)
{
    QByteArray header(4, '\0');
    // The big-endian size counts the 8 bytes of the header itself, 4 for the size and 4 for the
    // type. A payload of 10 bytes gives a size of 18, and an empty box a size of 8.
    qToBigEndian<quint32>(quint32(payload.size() + 8), header.data());
    return header + type + payload;
}

// A negative `claimed` writes the true length. Another value lets the length field disagree with
// the bytes that follow, as in the case that claims 40 bytes for the 5 of "short".
QByteArray timedText(const QByteArray &text, int claimed = -1)
{
    QByteArray length(2, '\0');
    qToBigEndian<quint16>(quint16(claimed < 0 ? text.size() : claimed), length.data());
    return length + text;
}

// Picture services that count their calls and answer from the given tables.
struct FakeEyes
{
    // The counters are shared pointers because the callbacks keep copies of them: the test can
    // still read the counts from its own FakeEyes after the services were copied or destroyed.
    // They are atomic so that looks on several threads would still be counted right.
    std::shared_ptr<std::atomic<int>> closeReadings = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> quickReadings = std::make_shared<std::atomic<int>>(0);

    PictureServices services(std::optional<QStringList> closeLines, std::optional<QStringList> quickLines,
                             QList<Eyes::Label> labels = {}, QList<double> faces = {}) const
    {
        PictureServices made;
        // What a lambda coroutine captures lives in the lambda object and not in the coroutine's
        // frame, so the PictureServices must outlive the tasks it starts. The tests keep to this
        // by awaiting within the same statement or by holding the services in a local variable.
        made.lines = [close = closeReadings, quick = quickReadings, closeLines,
                      quickLines](QImage, bool fast) -> QCoro::Task<std::optional<QStringList>> {
            // The call is counted before the answer is given, so a reading without an answer
            // counts as well. In the tables nullopt means no answer, and an empty list means a
            // reading that found no words.
            ++*(fast ? quick : close);
            co_return fast ? quickLines : closeLines;
        };
        // Labels and faces are the same for whatever picture is asked about, and these calls
        // aren't counted.
        made.labels = [labels](QImage) -> QCoro::Task<std::optional<QList<Eyes::Label>>> { co_return labels; };
        made.faces = [faces](QImage) -> QCoro::Task<std::optional<QList<double>>> { co_return faces; };
        return made;
    }
};

// A mono 16-bit PCM WAV file of `samples` silent samples at 8 kHz.
QByteArray silentWav(quint32 samples)
{
    // The four dots hold the place of the RIFF size, which is filled in at the end when the length
    // is known.
    QByteArray bytes("RIFF....WAVEfmt ");
    // The width of a field comes from the type of the argument, so the casts at the calls decide
    // how many bytes are written. A plain int literal would take four bytes where the format wants
    // two.
    const auto add = [&bytes](auto value) {
        QByteArray field(sizeof(value), '\0');
        qToLittleEndian(value, field.data());
        bytes += field;
    };
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes. They must stay
    // in this order. The byte rate of 16000 is 8000 samples of 2 bytes each.
    add(quint32(16));
    add(quint16(1));
    add(quint16(1));
    add(quint32(8000));
    add(quint32(16000));
    add(quint16(2));
    add(quint16(16));
    bytes += "data";
    // With 0 samples the data chunk is empty but still present, so the file is a complete 44-byte
    // header that plays for no time.
    add(quint32(samples * 2));
    bytes += QByteArray(qsizetype(samples) * 2, '\0');
    // The RIFF size leaves out the first 8 bytes, "RIFF" and the size field itself: 44 bytes in
    // all give 36.
    qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
    return bytes;
}

} // namespace

TEST(VideoRecordTest, ReadsTheVideosOwnTags)
{
    const test::TempFolder folder;
    const QByteArray longNote(1000, 'n');
    const FileContent full = recordOf(folder, tagged({{"title", "   "},
                                                      {"com.apple.quicktime.title", "Harbour at dawn"},
                                                      {"description", longNote},
                                                      {"artist", "Ana Reyes"},
                                                      {"com.apple.quicktime.make", "Apple"},
                                                      {"com.apple.quicktime.model", "iPhone 15"},
                                                      {"com.apple.quicktime.software", "17.2"}}));
    EXPECT_EQ(full.documentTitle, u"Harbour at dawn"_s); // white space alone counts as nothing
    // The description has 1000 characters, of which the first 400 are kept.
    EXPECT_EQ(full.note, QString::fromLatin1(longNote.left(400)));
    EXPECT_EQ(full.artist, u"Ana Reyes"_s);
    // Make and model come from two tags and are joined with a space. The cases below cover one of
    // them missing, and both.
    EXPECT_EQ(full.camera, u"Apple iPhone 15"_s);
    EXPECT_EQ(full.software, u"17.2"_s);
    EXPECT_TRUE(full.chapters.isEmpty());

    struct Case
    {
        const char *name;
        QList<std::pair<QByteArray, QByteArray>> tags;
        std::optional<QString> camera;
    };
    // These tags use the short keys "make" and "model", where the ones above had the QuickTime
    // names. With neither tag the camera must be unset, not an empty string.
    const Case cameras[] = {
        {"a make alone", {{"make", "GoPro"}}, u"GoPro"_s},
        {"a model alone", {{"model", "HERO12"}}, u"HERO12"_s},
        {"neither", {{"artist", "Someone"}}, std::nullopt},
    };
    for (const Case &one : cameras) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(recordOf(folder, tagged(one.tags)).camera, one.camera);
    }

    // The song name and comment items of iTunes-style tags, and the encoding tool as the software.
    test::SampleVideo plain;
    // Here keyedTags keeps its default, so the tags are stored in another way than in the videos
    // made by tagged().
    plain.seconds = 1;
    plain.tags = {{"title", "Song name"}, {"comment", "A comment"}};
    const FileContent itunes = recordOf(folder, plain);
    EXPECT_EQ(itunes.documentTitle, u"Song name"_s);
    EXPECT_EQ(itunes.note, u"A comment"_s);
    // The library that writes the sample names itself here, followed by its version, so only the
    // start is compared. A missing value turns into an empty string and fails the check.
    EXPECT_TRUE(itunes.software.value_or(QString()).startsWith(u"Lavf"_s));

    // For a file that is no video, readRecord gives the empty record and doesn't throw.
    // VideoReader::read behaves differently: it throws NoDuration for such a file, as a later test
    // checks.
    EXPECT_EQ(stored(test::await(VideoReader::readRecord(FileUrl::fromPath(folder.write(u"x.mov"_s, "text"))))),
              stored(FileContent()));
}

TEST(VideoRecordTest, ReadsChapterTitlesUpToForty)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 6;
    // Chapters of two seconds follow each other without a gap: the last one runs from 4 to 6, the
    // end of the video.
    for (int index = 0; index < 3; ++index)
        video.chapters.append({index * 2.0, index * 2.0 + 2, u"Part %1"_s.arg(index + 1)});
    EXPECT_EQ(recordOf(folder, video).chapters, (QStringList{u"Part 1"_s, u"Part 2"_s, u"Part 3"_s}));
    // The chapter track is no subtitle track.
    EXPECT_EQ(test::await(VideoReader::subtitles(FileUrl::fromPath(folder.filePath(u"tagged.mov"_s)))), QString());

    video.chapters.clear();
    // Sixty chapters of a tenth of a second fill the same six seconds, so the limit of forty is
    // what cuts the list and not the length of the video.
    for (int index = 0; index < 60; ++index)
        video.chapters.append({index * 0.1, index * 0.1 + 0.1, u"Chapter %1"_s.arg(index + 1)});
    const QStringList forty = recordOf(folder, video).chapters;
    // The size is asserted because last() must not be called on an empty list.
    ASSERT_EQ(forty.size(), 40);
    EXPECT_EQ(forty.last(), u"Chapter 40"_s);
}

TEST(VideoRecordTest, ReadsSubtitleCuesOnceEachUpToAboutThreeThousandCharacters)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 4;
    video.cues = {
        {0, 1, u"Hello there"_s}, {1, 2, u"Hello there"_s}, {2, 3, u"General Kenobi"_s}, {3, 4, u"Hello there"_s}};
    const FileUrl url = FileUrl::fromPath(written(folder, u"cues.mov"_s, video));
    // Only a cue that repeats the one just before it is dropped. The second "Hello there" goes,
    // but the fourth cue stays, as another text stands between it and the first.
    EXPECT_EQ(test::await(VideoReader::subtitles(url)), u"Hello there General Kenobi Hello there"_s);

    // SubRip in Matroska is decoded; its styling marks are dropped.
    test::SampleVideo styled = video;
    styled.container = "matroska";
    // The second cue holds a line break, which must come out as a space, as the break between two
    // cues does.
    styled.cues = {{0, 1, u"Hello <i>there</i>"_s}, {1, 2, u"Second\nline"_s}};
    const FileUrl mkv = FileUrl::fromPath(written(folder, u"cues.mkv"_s, styled));
    EXPECT_EQ(test::await(VideoReader::subtitles(mkv)), u"Hello there Second line"_s);

    test::SampleVideo talkative = video;
    talkative.seconds = 20;
    talkative.cues.clear();
    // Three digits repeated 33 times and a full stop make 100 characters. The number makes every
    // cue different from its neighbour, so none is dropped as a repeat and the length limit alone
    // ends the text.
    for (int index = 0; index < 100; ++index) // 100 cues of 100 characters
        talkative.cues.append(
            {index * 0.2, index * 0.2 + 0.2, u"%1"_s.arg(index, 3, 10, QChar(u'0')).repeated(33) + u'.'});
    const QString text =
        test::await(VideoReader::subtitles(FileUrl::fromPath(written(folder, u"long.mov"_s, talkative))));
    // 30 cues make 3000 characters, past 2999: the thirtieth is the last, joined by 29 spaces.
    EXPECT_EQ(text.size(), 30 * 100 + 29);
    // The numbers start at 0, so the thirtieth cue is 029. It is complete: the limit is checked
    // between cues and doesn't cut one short.
    EXPECT_TRUE(text.endsWith(u"029."_s));

    test::SampleVideo silent;
    silent.seconds = 1;
    // A video without a subtitle track gives an empty string, not an error.
    EXPECT_EQ(test::await(VideoReader::subtitles(FileUrl::fromPath(written(folder, u"none.mov"_s, silent)))),
              QString());
}

TEST(VideoRecordTest, ReadsTimedTextAndWebVttSamples)
{
    // The "sttg" box stands before the text and must be stepped over without its settings showing
    // up. The line break at the end of the payload must be trimmed.
    const QByteArray cue = box("vttc", box("sttg", "align:start") + box("payl", "First cue\n"));
    const QByteArray second = box("vttc", box("payl", "Second cue"));
    struct Case
    {
        const char *name;
        QByteArray sample;
        QString text;
    };
    // The function gets nothing but the bytes, so it has to tell the two layouts apart by itself.
    // Where a literal starts with zero bytes its length is given, as it would otherwise end at the
    // first zero. The cut box claims 20 bytes and has 14 left; the text read before it is kept. A
    // size of 4 is less than the header it stands in, so the walk can't go on from there.
    const Case cases[] = {
        {"3GPP text", timedText("  Hello world \n") + QByteArray("\0\0\0\x0cstylxxxx", 12), u"Hello world"_s},
        {"3GPP text of length 0", timedText(""), QString()},
        {"a length past the end", timedText("short", 40), QString()},
        {"one byte", QByteArray(1, 'x'), QString()},
        {"invalid UTF-8 is replaced", timedText("caf\xff"), u"caf\uFFFD"_s},
        {"two WebVTT cues", cue + second, u"First cue Second cue"_s},
        {"an empty WebVTT cue", box("vtte", {}), QString()},
        {"a box past its container ends the walk", cue + box("vttc", box("payl", "lost")).left(14), u"First cue"_s},
        {"a box size below 8 ends the walk", cue + QByteArray("\0\0\0\x04vttc", 8), u"First cue"_s},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.name);
        EXPECT_EQ(VideoReader::subtitleText(one.sample), one.text);
    }
}

TEST(VideoLookingTest, LooksCloselyAtPickedFramesAndQuicklyAtTheOthers)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 9;
    const FileUrl url = FileUrl::fromPath(written(folder, u"pattern.mov"_s, video));
    const FakeEyes eyes;
    // A label needs more than 0.35: "harbour" at 0.36 stays, while "dock" at 0.35 and "sea" at 0.2
    // go. The four that are left keep the order they were given in and aren't sorted by how sure
    // they are.
    const QList<Eyes::Label> labels{{u"boat"_s, 0.9F},     {u"sea"_s, 0.2F},   {u"sky"_s, 0.5F},
                                    {u"harbour"_s, 0.36F}, {u"dock"_s, 0.35F}, {u"gull"_s, 0.8F}};
    const FileContent seen =
        test::await(VideoReader::look(url, 9,
                                      eyes.services(QStringList{u"Harbour Tour"_s, u"Day 1"_s},
                                                    QStringList{u"HARBOUR TOUR"_s, u"Map"_s}, labels, {0.1, 0.3})));
    // The moving pattern: nine good frames, three distinct picks, six quick looks.
    ASSERT_EQ(seen.goodFrames.size(), 3);
    EXPECT_EQ(eyes.closeReadings->load(), 3);
    EXPECT_EQ(eyes.quickReadings->load(), 6);
    // The picks must be spread over the video: the first lies in the first third of the nine
    // seconds and the last in the last third.
    EXPECT_LT(seen.goodFrames[0], 3);
    EXPECT_GE(seen.goodFrames[2], 6);
    EXPECT_LT(seen.stillness, 1);
    // A line is kept once whatever its letter case, in the form of the earliest frame that shows it.
    const bool firstIsPicked = seen.goodFrames[0] < 1;
    // Which frame of the first third is picked isn't fixed, so both results are allowed. If the
    // first frame is read closely, "Harbour Tour" and "Day 1" come first, the quick "HARBOUR TOUR"
    // is a repeat, and "Map" follows. If it is read quickly, its two lines come first and only
    // "Day 1" is new in the close reading.
    EXPECT_EQ(seen.text, firstIsPicked ? u"Harbour Tour\nDay 1\nMap"_s : u"HARBOUR TOUR\nMap\nDay 1"_s);
    EXPECT_EQ(seen.imageLabels, (QStringList{u"boat"_s, u"sky"_s, u"harbour"_s, u"gull"_s}));
    // Three close looks report two faces each, and the result is 2 and not 6: the same faces in
    // several frames aren't added up.
    EXPECT_EQ(seen.faceCount, 2);
    EXPECT_DOUBLE_EQ(seen.largestFace, 0.3);
    EXPECT_FALSE(seen.wordsMissed);

    // A close reading without an answer misses words; a quick one without an answer doesn't.
    const FileContent missed = test::await(VideoReader::look(url, 9, eyes.services(std::nullopt, QStringList())));
    EXPECT_TRUE(missed.wordsMissed);
    // The quick looks did answer here, but with no lines, so there is no text from either kind of
    // look.
    EXPECT_TRUE(missed.text.isEmpty());
    const FileContent quiet = test::await(VideoReader::look(url, 9, eyes.services(QStringList(), std::nullopt)));
    EXPECT_FALSE(quiet.wordsMissed);
}

TEST(VideoLookingTest, MergesLooksInFrameOrder)
{
    const FakeEyes eyes;
    QList<Eyes::Label> many;
    for (int index = 0; index < 6; ++index)
        many.append({u"label %1"_s.arg(index), 0.9F});
    // Six labels are sure enough, but a look keeps just the first four.
    const VideoReader::FrameLook close = test::await(VideoReader::lookClosely(
        QImage(8, 8, QImage::Format_RGB32), true, eyes.services(QStringList{u"a"_s}, std::nullopt, many, {0.5})));
    EXPECT_EQ(close, (VideoReader::FrameLook{
                         true, QStringList{u"a"_s}, {u"label 0"_s, u"label 1"_s, u"label 2"_s, u"label 3"_s}, {0.5}}));
    // The same call for a frame that wasn't picked: the look comes back without labels or faces,
    // although these services would have given some.
    const VideoReader::FrameLook quick = test::await(VideoReader::lookClosely(
        QImage(8, 8, QImage::Format_RGB32), false, eyes.services(QStringList{u"a"_s}, std::nullopt, many, {0.5})));
    EXPECT_EQ(quick, (VideoReader::FrameLook{false, QStringList(), {}, {}}));
}

TEST(VideoLookingTest, DarkOrUndecodableVideosGetNoLooks)
{
    const test::TempFolder folder;
    test::SampleVideo dark;
    dark.seconds = 4;
    // The same nearly black picture at every moment, so that no frame is good enough to look at.
    dark.picture = [](double) { return test::SampleVideo::filled(QColor(6, 6, 6)); };
    const FakeEyes eyes;
    // These services would give words for any picture, so an empty text shows that no look took
    // place, and not that a look found nothing.
    const PictureServices services = eyes.services(QStringList{u"x"_s}, QStringList{u"y"_s});
    const FileContent black =
        test::await(VideoReader::look(FileUrl::fromPath(written(folder, u"dark.mov"_s, dark)), 4, services));
    // Without good frames there is nothing to compare, and the video counts as fully still.
    EXPECT_EQ(black.stillness, 1);
    EXPECT_TRUE(black.goodFrames.isEmpty());
    EXPECT_TRUE(black.text.isEmpty());

    // A file that can't be decoded ends in the same result as a dark video: look() gives a record
    // and doesn't throw.
    const FileContent none =
        test::await(VideoReader::look(FileUrl::fromPath(folder.write(u"broken.mov"_s, "no video")), 4, services));
    EXPECT_EQ(none.stillness, 1);
    EXPECT_TRUE(none.goodFrames.isEmpty());
    // Both videos used the same counters, so this one sum covers the two of them.
    EXPECT_EQ(eyes.closeReadings->load() + eyes.quickReadings->load(), 0);
}

TEST(VideoReaderTest, ReadsEveryPartOfAVideo)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 6;
    video.rotation = 90; // a phone video stored lying down
    video.keyedTags = true;
    video.tags = {{"com.apple.quicktime.title", "Harbour tour"},
                  {"com.apple.quicktime.make", "Apple"},
                  {"com.apple.quicktime.creationdate", "2024-05-04T10:20:30+0200"},
                  {"com.apple.quicktime.location.ISO6709", "+48.8577+002.2950+035.000/"}};
    video.chapters = {{0, 3, u"Arrival"_s}, {3, 6, u"Departure"_s}};
    video.cues = {{0, 2, u"Welcome aboard"_s}};
    const FakeEyes eyes;
    // This goes through read(), which brings together in one record what the tests above check
    // apart: the tags, the chapters, the subtitles and the looks at frames.
    const FileContent content = test::await(VideoReader::read(factsOf(written(folder, u"tour.mov"_s, video)),
                                                              eyes.services(QStringList{u"Harbour"_s}, QStringList())));
    // A missing duration counts as 0 here and fails the check. The tolerance leaves room for a
    // container that rounds to whole frames.
    EXPECT_NEAR(content.duration.value_or(0), 6, 0.05);
    ASSERT_TRUE(content.pictureSize);
    // The size is that of the picture as it is shown: with the quarter turn applied, the height is
    // the longer side.
    EXPECT_GT(content.pictureSize->height(), content.pictureSize->width());
    EXPECT_EQ(content.documentTitle, u"Harbour tour"_s);
    EXPECT_EQ(content.camera, u"Apple"_s);
    EXPECT_EQ(content.chapters, (QStringList{u"Arrival"_s, u"Departure"_s}));
    EXPECT_EQ(content.subtitles, u"Welcome aboard"_s);
    // The tag says 10:20:30 at two hours ahead of UTC, which is 08:20:30 UTC. Ignoring the offset
    // would put the moment two hours late.
    EXPECT_EQ(content.taken, QDateTime::fromString(u"2024-05-04T08:20:30Z"_s, Qt::ISODate));
    // The location tag is one string with signed latitude, longitude and altitude in a row; the
    // latitude is the first number.
    EXPECT_NEAR(content.latitude.value_or(0), 48.8577, 1e-6);
    // The close looks all give the same line and the quick ones give none, so it appears once.
    EXPECT_EQ(content.text, u"Harbour"_s);
    EXPECT_FALSE(content.goodFrames.isEmpty());
    EXPECT_FALSE(content.sounds); // no sound track: nothing is classified
    EXPECT_FALSE(content.unopenable);
}

TEST(VideoReaderTest, SoundWithoutPicturesIsStill)
{
    const test::TempFolder folder;
    test::SampleVideo sound;
    sound.withVideo = false;
    sound.seconds = 2;
    // A tone of 440 Hz. The factor of 8000 stays well within the 16-bit range, so the cast can't
    // overflow.
    sound.sound = [](double time) { return qint16(8000 * std::sin(time * 2 * M_PI * 440)); };
    const FakeEyes eyes;
    const FileContent content = test::await(
        VideoReader::read(factsOf(written(folder, u"tone.mov"_s, sound)), eyes.services(QStringList(), QStringList())));
    EXPECT_NEAR(content.duration.value_or(0), 2, 0.05);
    EXPECT_FALSE(content.pictureSize);
    // The same values as for a dark video: no frames, and a stillness of 1.
    EXPECT_EQ(content.stillness, 1);
    EXPECT_TRUE(content.goodFrames.isEmpty());
    EXPECT_EQ(eyes.closeReadings->load() + eyes.quickReadings->load(), 0);
    // The sound track is classified.
    ASSERT_TRUE(content.sounds);
    // Which kind of sound a plain tone is taken for is left open. The sum only shows that the
    // classifier gave an answer.
    EXPECT_GT(content.sounds->speech + content.sounds->music + content.sounds->quiet, 0);
}

TEST(VideoReaderTest, UnusableOrUnopenableFiles)
{
    const test::TempFolder folder;
    // A file that opens but plays for no time gives the empty record; one that doesn't open fails.
    const FileContent empty = test::await(VideoReader::read(factsOf(folder.write(u"empty.wav"_s, silentWav(0)))));
    EXPECT_EQ(stored(empty), stored(FileContent()));
    // These bytes are no container at all, so the file can't be opened. The exception passes
    // through test::await to the caller.
    EXPECT_THROW(test::await(VideoReader::read(factsOf(folder.write(u"noise.mov"_s, QByteArray(4096, 'x'))))),
                 VideoReader::NoDuration);

    // An unopenable video without a cached thumbnail.
    const FileFacts broken = factsOf(folder.write(u"broken.mov"_s, "broken"));
    const FakeEyes eyes;
    const PictureServices services = eyes.services(QStringList{u"Trip"_s, u"Summer"_s}, std::nullopt,
                                                   {{u"beach"_s, 0.7F}, {u"sand"_s, 0.3F}}, {0.2});
    // Only the flag is set. The services would give words, labels and a face, so the equal records
    // show that they weren't used when there was no thumbnail.
    FileContent expected;
    expected.unopenable = true;
    EXPECT_EQ(stored(test::await(VideoReader::unopenable(broken, services))), stored(expected));

    // With a fresh thumbnail left by the file manager, its text, labels and faces.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(broken.url.path()).toEncoded());
    // Desktop thumbnails are found by name: the MD5 of the file's URI in hexadecimal. The hash is
    // taken over the percent-encoded form, the same string that goes into Thumb::URI below;
    // another spelling of the path would give another name.
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri.toLatin1(), QCryptographicHash::Md5).toHex());
    // The shared cache folder may not exist yet on a test machine, hence the mkpath that follows.
    const QString folderPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/thumbnails/large"_s;
    ASSERT_TRUE(QDir().mkpath(folderPath));
    QImage thumbnail(256, 144, QImage::Format_RGB32);
    thumbnail.fill(Qt::gray);
    thumbnail.setText(u"Thumb::URI"_s, uri);
    // The thumbnail is tied to the file by its modification time in whole seconds, so the video
    // must not be written again between here and the reading.
    thumbnail.setText(u"Thumb::MTime"_s,
                      QString::number(QFileInfo(broken.url.path()).lastModified().toSecsSinceEpoch()));
    ASSERT_TRUE(thumbnail.save(folderPath + u'/' + name + u".png"_s));
    const FileContent seen = test::await(VideoReader::unopenable(broken, services));
    EXPECT_EQ(seen.unopenable, std::optional<bool>(true));
    EXPECT_EQ(seen.text, u"Trip\nSummer"_s);
    // The limit for labels is the one used for frames: "beach" at 0.7 stays and "sand" at 0.3
    // goes.
    EXPECT_EQ(seen.imageLabels, QStringList{u"beach"_s});
    EXPECT_EQ(seen.faceCount, 1);
    EXPECT_DOUBLE_EQ(seen.largestFace, 0.2);

    // A thumbnail older than the file is stale.
    thumbnail.setText(u"Thumb::MTime"_s, u"12345"_s);
    // Saved under the same name, this replaces the fresh thumbnail. The services still answer, so
    // the bare record shows that the stale picture was left alone.
    ASSERT_TRUE(thumbnail.save(folderPath + u'/' + name + u".png"_s));
    EXPECT_EQ(stored(test::await(VideoReader::unopenable(broken, services))), stored(expected));
}

TEST(VideoReaderTest, ContentReadingCleansTheTitleOfEveryMovie)
{
    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 2;
    // Nothing to read: no text recognition runs.
    video.picture = [](double) { return test::SampleVideo::filled(Qt::black); };
    // Three things are to be cleaned from this title: the program's name in front, the file
    // extension, and the underscore, which becomes a space.
    video.tags = {{"title", "Microsoft Word - Quarterly_review.docx"}};
    FileFacts facts = factsOf(written(folder, u"review.mov"_s, video));
    // The type must be set by hand, since factsOf leaves it out and ContentReader gets no other
    // hint here that this is a movie.
    facts.type = ContentType::movie();
    const FileContent content = test::await(ContentReader::readFresh(facts, OperationContext()));
    EXPECT_NEAR(content.duration.value_or(0), 2, 0.05);
    EXPECT_EQ(content.documentTitle, u"Quarterly review"_s);

    // VideoReader::read throws for a file of this kind. ContentReader must turn that into a record
    // marked as unopenable and not pass the exception on.
    FileFacts broken = factsOf(folder.write(u"broken.mp4"_s, QByteArray(4096, 'y')));
    broken.type = ContentType::movie();
    EXPECT_EQ(test::await(ContentReader::readFresh(broken, OperationContext())).unopenable, std::optional<bool>(true));
}

// The environment variable set here isn't put back, so it also holds for the tests that run after
// this one in the same process.
TEST(VideoReaderTest, ReadsTheWordsShownInAVideo)
{
    // A slide drawn by poppler from a page set in Helvetica, filmed for four seconds and read by text recognition
    // in this process.
    qputenv("QUILLORY_IN_PROCESS", "1");
    test::PdfPage slide{.texts = {{u"Quarterly Review"_s, 44, 60, 300}, {u"Harbour Office"_s, 44, 60, 200}},
                        .width = 640,
                        .height = 480};
    const QByteArray pdf = test::samplePdf({slide});
    // Poppler doesn't copy the bytes it is given, so `pdf` must outlive the document. Declared
    // first, it is destroyed last. The returned pointer belongs to the caller and is null on
    // failure.
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    ASSERT_TRUE(document);
    // The page is owned here too. Declared after the document, it is destroyed before it.
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    ASSERT_TRUE(page);
    const QImage picture = PdfReading::pagePicture(*page);
    ASSERT_FALSE(picture.isNull());

    const test::TempFolder folder;
    test::SampleVideo video;
    video.seconds = 4;
    video.width = 640;
    video.height = 480;
    video.quality = 2;
    // The picture is captured by value, which is cheap as QImage shares its pixels. The time is
    // ignored, so that every frame shows the same slide.
    video.picture = [picture](double) { return picture; };
    const FileUrl url = FileUrl::fromPath(written(folder, u"slide.mov"_s, video));
    // Called without services, look() uses its own, so this test runs real text recognition
    // instead of FakeEyes.
    const FileContent content = test::await(VideoReader::look(url, 4));
    EXPECT_EQ(content.stillness, 1);
    EXPECT_EQ(content.goodFrames.size(), 1); // the same slide all along: one pick
    // Recognition may change letter case or add lines, so the check only asks that the words are
    // contained. The whole text is printed when it fails.
    EXPECT_TRUE(content.text.contains(u"Quarterly Review"_s, Qt::CaseInsensitive)) << content.text.toStdString();
    EXPECT_TRUE(content.text.contains(u"Harbour Office"_s, Qt::CaseInsensitive)) << content.text.toStdString();
    EXPECT_FALSE(content.wordsMissed);
}
