// Picture reading: the working copy and the drawing, the warm-up, and the steps from a picture file to its record.
#include "Reading/Pictures/PictureReading.h"
#include "Reading/Pictures/PictureScaling.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"
#include "Support/MarkedPicture.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <libheif/heif.h>
#include <sys/stat.h>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using test::isRed;
using test::marked;

namespace {

// The buffer writes into `bytes` directly, so the array holds the whole file once save() returns.
// A format this Qt cannot write fails the test here rather than later as an unreadable picture.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// ---- The working copy and the drawing ----

TEST(PictureScaling, WorkingCopyIsMadeSmallerToTheLongestSideOnlyWhenLarger)
{
    const test::TempFolder folder;
    struct Case
    {
        QSize stored;
        const char *format;
        QSize expected;
    };
    // The longest side is brought to 2400 and the other follows: 4000 by 1000 is scaled by 0.6 to
    // 2400 by 600. The last case sits exactly at the limit and must come back untouched, as must
    // the small one, which is not enlarged.
    const QList<Case> cases{{{4000, 1000}, "PNG", {2400, 600}},
                            {{1000, 4000}, "JPEG", {600, 2400}},
                            {{300, 200}, "PNG", {300, 200}},
                            {{2400, 10}, "PNG", {2400, 10}}};
    for (const Case &c : cases) {
        const QString name = u"picture-%1x%2.%3"_s.arg(c.stored.width()).arg(c.stored.height()).arg(c.format);
        const FileUrl url =
            FileUrl::fromPath(folder.write(name, encoded(marked(c.stored.width(), c.stored.height()), c.format)));
        const QImage picture = PictureReading::picture(url, 2400);
        EXPECT_EQ(picture.size(), c.expected) << name.toStdString();
        // The marked picture is red in its top left quarter, so a red pixel near that corner shows
        // that the content came through and not just the size.
        EXPECT_TRUE(isRed(picture.pixel(2, 2))) << name.toStdString();
    }
}

TEST(PictureScaling, WorkingCopyIsTurnedUprightByTheFilesOrientation)
{
    const test::TempFolder folder;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // Without this option the transformation would not reach the file and the sizes below would
    // fail for a reason that has nothing to do with reading.
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "this Qt's JPEG writer stores no orientation";
    // Stored wide with "turn right to show": shown tall, the red quarter at the top right.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(marked(400, 200)));
    const FileUrl url = FileUrl::fromPath(folder.write(u"turned.jpg"_s, jpeg));

    const QImage picture = PictureReading::picture(url, 2400);
    // The stored 400 by 200 becomes 200 by 400. The two pixels then tell a real turn from a mere
    // swap of sides: the red quarter has moved from the top left to the top right.
    ASSERT_EQ(picture.size(), QSize(200, 400));
    EXPECT_TRUE(isRed(picture.pixel(190, 10)));
    EXPECT_FALSE(isRed(picture.pixel(10, 10)));
}

// The picture as a HEIC file at `path`; false when this libheif has no HEVC encoder.
bool writeHeic(const QImage &picture, const QString &path)
{
    // Three bytes a pixel in the order red, green, blue is the layout of the interleaved plane
    // asked of libheif below, so rows can be copied without converting.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    // Both pointers start as null so that the release at the end can tell what was made. The chain
    // below stops at its first failure, which may leave one or both of them unset.
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    bool written =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
            heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (written) {
        int stride = 0;
        // libheif chooses the length of its own rows, which may differ from the QImage's. Each row
        // is therefore copied on its own, by its width times 3 bytes and without the padding.
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        written = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
                  heif_context_write_to_file(context, path.toLocal8Bit().constData()).code == heif_error_Ok;
    }
    // This runs after success and failure alike. The image and the encoder are released before the
    // context, which is freed last.
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return written;
}

TEST(PictureScaling, HeicPicturesAreDecodedAndMadeSmaller)
{
    const test::TempFolder folder;
    struct Case
    {
        QSize stored;
        QSize expected;
    };
    // The first case is under the limit and keeps its size; the second is scaled by 0.8, from 3000
    // by 500 to 2400 by 400.
    for (const Case &c : QList<Case>{{{320, 200}, {320, 200}}, {{3000, 500}, {2400, 400}}}) {
        const QString path = folder.filePath(u"photo-%1.heic"_s.arg(c.stored.width()));
        if (!writeHeic(marked(c.stored.width(), c.stored.height()), path))
            GTEST_SKIP() << "this libheif has no HEVC encoder";
        const QImage picture = PictureReading::picture(FileUrl::fromPath(path), 2400);
        ASSERT_EQ(picture.size(), c.expected) << c.stored.width();
        // A point an eighth of the way in lies well inside the red quarter at either size, and the
        // one 4 pixels from the far corner well outside it, so blur from the lossy coding at the
        // quarter's edges does not matter.
        EXPECT_TRUE(isRed(picture.pixel(picture.width() / 8, picture.height() / 8))) << c.stored.width();
        EXPECT_FALSE(isRed(picture.pixel(picture.width() - 4, picture.height() - 4))) << c.stored.width();
    }
    // Damaged: the start of a HEIC file.
    QFile whole(folder.filePath(u"photo-320.heic"_s));
    // This reads the file the loop wrote for its first case, so that case has to stay 320 wide and
    // be written. Its first 200 bytes begin like a HEIC file but cannot hold the whole picture.
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const FileUrl cut = FileUrl::fromPath(folder.write(u"cut.heic"_s, whole.read(200)));
    EXPECT_TRUE(PictureReading::picture(cut, 2400).isNull());
}

TEST(PictureScaling, WhatIsNoPictureGivesNothingWithoutBlocking)
{
    const test::TempFolder folder;
    // Opening a named pipe for reading waits until something opens it for writing, which nothing
    // does here. A reader that opened it in the plain way would hang, so this case fails by never
    // ending.
    const QString fifo = folder.filePath(u"pipe.png"_s);
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The four are text under a picture's name, an empty file, a path without a file and the pipe.
    // Both the working copy and the drawing must give a null picture for each.
    const QList<FileUrl> urls{FileUrl::fromPath(folder.write(u"text.png"_s, "no picture at all")),
                              FileUrl::fromPath(folder.write(u"empty.jpg"_s)),
                              FileUrl::fromPath(folder.filePath(u"missing.png"_s)), FileUrl::fromPath(fifo)};
    for (const FileUrl &url : urls) {
        EXPECT_TRUE(PictureReading::picture(url, 2400).isNull()) << url.path().toStdString();
        EXPECT_TRUE(PictureReading::drawing(url, 2400).isNull()) << url.path().toStdString();
    }
}

// The highest byte goes first, as PNG wants its numbers: 5001, which is 0x1389, becomes the bytes
// 00 00 13 89.
QByteArray bigEndian(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

// The length in front counts the data alone, while the checksum behind covers the type and the
// data. Mixing the two up would make readers reject the chunk.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    const auto crc = quint32(::crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(data.size())) + body + bigEndian(crc);
}

// The start of a PNG file whose header claims `width` × `height` pixels, up to where its pixels would begin.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The length has to be given because the literal holds zero bytes, at which the constructor
    // would otherwise stop. With the two sides of 4 bytes each, the 5 bytes here make up the 13
    // that this chunk must have.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", {});
}

TEST(PictureScaling, PicturesOfMoreThanAHundredMegapixelsAreRefusedUndecoded)
{
    const test::TempFolder folder;
    // 20000 times 5001 is 100,020,000 pixels, just above a hundred million. The file itself is
    // tiny, since it holds no pixels.
    const FileUrl huge = FileUrl::fromPath(folder.write(u"huge.png"_s, pngHeader(20000, 5001)));
    // Qt can read the size from this header. That makes sure the file's beginning is well formed,
    // and is not what gets the picture turned down below.
    ASSERT_EQ(QImageReader(huge.path()).size(), QSize(20000, 5001));
    EXPECT_TRUE(PictureReading::picture(huge, 2400).isNull());
    EXPECT_TRUE(PictureReading::drawing(huge, 2400).isNull());
}

TEST(PictureScaling, DrawingIsOnWhiteAndAtMost1024PixelsLong)
{
    const test::TempFolder folder;
    QImage see(100, 50, QImage::Format_ARGB32);
    see.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so the painting is finished before
    // the picture is encoded.
    QPainter(&see).fillRect(0, 0, 10, 10, Qt::red);
    const FileUrl url = FileUrl::fromPath(folder.write(u"see-through.png"_s, encoded(see, "PNG")));

    struct Case
    {
        int asked;
        QSize expected;
    };
    // Asking for 2400 is cut to 1024, and the 100 by 50 picture is enlarged to 1024 by 512; asking
    // for less gives just that. At 40 the red patch of 10 pixels still covers 4, so the corner
    // pixel stays red.
    for (const Case &c : QList<Case>{{2400, {1024, 512}}, {500, {500, 250}}, {40, {40, 20}}}) {
        const QImage drawn = PictureReading::drawing(url, c.asked);
        ASSERT_EQ(drawn.size(), c.expected) << c.asked;
        // The far corner was transparent in the file, so a white pixel there shows that the
        // drawing was laid on white rather than left clear or turned black.
        EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() - 1), qRgb(255, 255, 255)) << c.asked;
        EXPECT_TRUE(isRed(drawn.pixel(0, 0))) << c.asked;
    }
}

// ---- Warm-up ----

TEST(WarmUp, ReadsTheLinesOfOneSmallBlankPictureAccurately)
{
    QList<std::pair<QSize, bool>> asked;
    PictureServices services;
    // The coroutine reads its capture through the lambda kept in `services`, so `services` and
    // `asked` must outlive the call; awaiting the warm-up before the check sees to that. It
    // answers nothing, which the warm-up must bear.
    services.lines = [&asked](QImage picture, bool quick) -> QCoro::Task<std::optional<QStringList>> {
        asked.append({picture.size(), quick});
        co_return std::nullopt;
    };
    test::await(PictureReading::warmUp(services));
    // The whole list is compared, so a second request would fail as surely as a wrong size. The
    // false says that the accurate reading was asked for, not the quick one.
    EXPECT_EQ(asked, (QList<std::pair<QSize, bool>>{{QSize(64, 32), false}}));
}

// ---- Reading a picture file ----

// What a made-up reading says and how it measures. Its lines are the text's lines.
struct Sample
{
    // The text also serves as the key by which measures() finds this sample again, so samples in
    // one table need different texts if they are to measure differently.
    QString text;
    int words = 0;
    int letters = 0;
    double junk = 0;
    int devanagari = 0;
    bool misread = false;
    double sure = 0.9; // the recogniser's sureness
};

// The pictures written by pictureNamed() are 64 pixels wide, so neither this width nor the slip's
// may become 64, and the two must differ from each other.
constexpr int pageSide = 77; // the fake page is told from the working picture by its size
constexpr int slipSide = 55; // and so is the fake slip

// Picture services that answer from a table and note what was asked: "quick", readings as "up", "right", "left",
// "down", "any", "hindi" (prefixed "page " for the straightened page), "paper" (the paper lane's reading), "page",
// "kind", "codes", "labels", "faces".
class FakeServices
{
public:
    // What the quick look gives. None stands for a look that failed, which is not the same as an
    // empty list of lines.
    std::optional<QStringList> quick;
    // Keyed by the names noted in `asked`. A key that is missing makes that reading fail, so a
    // test lists just the readings that are to succeed.
    QMap<QString, Sample> readings;
    bool offersPage = false;
    bool offersPaperLane = false;   // else the lane is missing, as when pictures are read in this process
    std::optional<bool> offersSlip; // none: the slip search is not faked, and gives nothing unasked
    bool taken = false;
    bool screenshot = false;
    QList<Eyes::Label> labels;
    QList<double> faces;
    // Filled in the order of the calls, so comparing it with a list checks which steps ran, how
    // often and in what order. The capture facts, the screenshot question, the measures and the
    // hints leave no note here.
    QStringList asked;

    // The flows below are those of the plain ladder; the cleaned one has its own tests.
    PictureServices services()
    {
        // The lambdas hold a pointer to this object and read its fields when they are called, so
        // it must outlive the services and the reading that uses them.
        PictureServices made;
        made.ladder = Ladder::plain;
        made.lines = [this](QImage, bool isQuick) -> QCoro::Task<std::optional<QStringList>> {
            asked.append(isQuick ? u"quick"_s : u"lines"_s);
            co_return quick;
        };
        made.reading = [this](QImage picture, bool, Eyes::Orientation orientation, std::optional<QStringList> languages,
                              bool, std::optional<double>) -> QCoro::Task<std::optional<Eyes::Reading>> {
            // The width tells which picture is being read and the prefix is put in front of the
            // direction or language. An upright reading of the 77 pixel wide page becomes "page
            // up", the same of the file itself just "up".
            const QString key = (picture.width() == pageSide   ? u"page "_s
                                 : picture.width() == slipSide ? u"slip "_s
                                                               : QString()) +
                                keyOf(orientation, languages);
            // Noted before the table is searched, so that a reading which then fails still shows
            // among the steps.
            asked.append(key);
            if (!readings.contains(key))
                co_return std::nullopt;
            Eyes::Reading reading;
            reading.lines = readings.value(key).text.split(u'\n');
            co_return reading;
        };
        // When not offered, the service is left unset, so the code under test has to find out for
        // itself that there is no such lane.
        if (offersPaperLane) {
            made.paperReading = [this](QImage, std::optional<double>) -> QCoro::Task<std::optional<Eyes::Reading>> {
                asked.append(u"paper"_s);
                if (!readings.contains(u"paper"_s))
                    co_return std::nullopt;
                Eyes::Reading reading;
                reading.lines = readings.value(u"paper"_s).text.split(u'\n');
                co_return reading;
            };
        }
        // The reading passed in carries just its lines, so its sample is found by joining them and
        // comparing texts. The table is walked in the order of its keys: with two equal texts the
        // first key's numbers would count for both. A text not in the table measures as nothing.
        made.measures = [this](const Eyes::Reading &reading) {
            for (const Sample &s : std::as_const(readings)) {
                if (s.text == reading.lines.join(u'\n'))
                    return ReadingMeasures{s.words, s.letters, s.junk, s.devanagari, s.misread, s.text, s.sure};
            }
            return ReadingMeasures();
        };
        made.page = [this](QImage) -> QCoro::Task<std::optional<QImage>> {
            asked.append(u"page"_s);
            co_return offersPage ? std::optional(QImage(pageSide, pageSide, QImage::Format_RGB32)) : std::nullopt;
        };
        if (offersSlip) {
            made.slip = [this](FileUrl, QImage) -> QCoro::Task<std::optional<QImage>> {
                asked.append(u"slip"_s);
                // Once the search is faked, a page without a slip answers with a null picture. The
                // answer of none, which would mean a failed search, is not given by this fake.
                co_return *offersSlip ? QImage(slipSide, slipSide, QImage::Format_Grayscale8) : QImage();
            };
        }
        made.pageKind = [this](QImage) -> QCoro::Task<std::optional<PaperPictures::Guess>> {
            asked.append(u"kind"_s);
            // The same guess for whatever picture is given; the flows below check that kind and
            // probability arrive unchanged in the record.
            co_return PaperPictures::Guess{FileCategory::receipt, 0.75};
        };
        made.codes = [this](QImage picture) -> QCoro::Task<QList<PrintedCode>> {
            // The straightened page has its own width, so this catches a change that would hand
            // that page to the code search instead of the original picture.
            EXPECT_NE(picture.width(), pageSide) << "codes are read from the picture as it is";
            asked.append(u"codes"_s);
            co_return QList<PrintedCode>{PrintedCode(PrintedCode::Kind::upi)};
        };
        made.labels = [this](QImage) -> QCoro::Task<std::optional<QList<Eyes::Label>>> {
            asked.append(u"labels"_s);
            co_return labels;
        };
        made.faces = [this](QImage) -> QCoro::Task<std::optional<QList<double>>> {
            asked.append(u"faces"_s);
            co_return faces;
        };
        // Returns the date and the place together or neither, as one switch decides both.
        made.capture = [this](const FileUrl &) {
            return taken ? Capture::Answer{QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC), 47.5, 8.5}
                         : Capture::Answer();
        };
        made.isScreenshot = [this](const FileUrl &) { return screenshot; };
        // Lowering the case leaves a trace: a hint in the record that is still capitalised has not
        // passed through this service.
        made.hints = [](const QStringList &names) {
            QStringList lowered;
            for (const QString &name : names)
                lowered.append(name.toLower());
            return lowered;
        };
        return made;
    }

private:
    // Languages win over the direction when both are given. The single entry "*" stands for a
    // reading in whatever language, and a different list is taken to be the Hindi one.
    static QString keyOf(Eyes::Orientation orientation, const std::optional<QStringList> &languages)
    {
        if (languages)
            return *languages == QStringList{u"*"_s} ? u"any"_s : u"hindi"_s;
        switch (orientation) {
        case Eyes::Orientation::up:
            return u"up"_s;
        case Eyes::Orientation::right:
            return u"right"_s;
        case Eyes::Orientation::left:
            return u"left"_s;
        case Eyes::Orientation::down:
            return u"down"_s;
        }
        return {};
    }
};

class PictureReadingTest : public testing::Test
{
protected:
    // A real picture file of that name in the temporary folder, PNG inside whatever the extension says.
    FileUrl pictureNamed(const QString &name) const
    {
        return FileUrl::fromPath(folder.write(name, encoded(marked(64, 48), "PNG")));
    }

    // The services are made anew for each reading, from the fake as it stands at that moment, so a
    // test sets the fake's fields before it calls this.
    FileContent read(const QString &name)
    {
        return test::await(PictureReading::readImage(pictureNamed(name), fake.services()));
    }

    test::TempFolder folder;
    FakeServices fake;
};

// Leaves the sureness at 0.9 and the reading unmarked as misread; tests that need otherwise set
// those fields afterwards or build the Sample themselves.
Sample wordy(const QString &text, int words, int letters = 0, double junk = 0)
{
    return Sample{.text = text, .words = words, .letters = letters, .junk = junk};
}

QString linesOf(int count)
{
    QStringList lines;
    for (int k = 0; k < count; ++k)
        lines.append(u"line %1"_s.arg(k));
    return lines.join(u'\n');
}

TEST_F(PictureReadingTest, WhatIsNoPictureGivesTheEmptyRecordWithoutCaptureFacts)
{
    // Capture facts are on offer, so their absence from the record shows that they are withheld
    // for a file that cannot be decoded, and not that there were none.
    fake.taken = true;
    const FileContent content = test::await(
        PictureReading::readImage(FileUrl::fromPath(folder.write(u"notes.png"_s, "text")), fake.services()));
    EXPECT_TRUE(content.isEmpty());
    EXPECT_FALSE(content.taken);
    EXPECT_TRUE(fake.asked.isEmpty());
}

// One picture's way through the text steps.
struct Flow
{
    const char *name;
    // The name counts along with the capture facts: a .heic without a capture date gets no quick
    // look, and after a poor reading a .webp seeks a page where a .png does not.
    QString file;
    bool taken;
    // For a camera photo this decides whether it is read in full. "Milk" has 4 characters and
    // stays as it is; "Fresh milk" and "12" have 10 and 2, which makes the 12 that call for a full
    // reading.
    std::optional<QStringList> quick;
    // Seven words call for the retries and eight do not, even with junk at 0.31. For a misread
    // first reading of 60 letters, another with as many words is kept out at 67 letters and taken
    // at 68.
    QMap<QString, Sample> readings;
    // A page offered is not yet a page used. Against a photo's 9 words, a page with 9 words and
    // more letters wins, and against 10 it loses. For other files, a page of 12 words is taken
    // with junk at 0.05 and dropped at 0.06.
    bool offersPage;
    QStringList asked; // before labels and faces
    QString text;
    // True when the reading itself failed, as when "up" is missing from the table. A reading that
    // gave just a few words is no miss.
    bool wordsMissed;
    // Taken from the chosen text when no page was used: 40 words in 12 lines with junk at 0.34 are
    // paper, while 39 words, 11 lines or junk at 0.35 are not. A page that is used makes the
    // record paper in any case here.
    bool paper;
};

// The fixture already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PictureReadingFlow : public PictureReadingTest, public testing::WithParamInterface<Flow>
{
};

TEST_P(PictureReadingFlow, TakesTheStepsItsKindAndItsReadingsCallFor)
{
    const Flow &flow = GetParam();
    fake.taken = flow.taken;
    fake.quick = flow.quick;
    fake.readings = flow.readings;
    fake.offersPage = flow.offersPage;

    const FileContent content = read(flow.file);

    // Labels and faces come last in each flow, even when the reading failed, so the cases leave
    // them out and they are added here.
    EXPECT_EQ(fake.asked, (flow.asked + QStringList{u"labels"_s, u"faces"_s}));
    EXPECT_EQ(content.text, flow.text);
    EXPECT_EQ(content.wordsMissed, flow.wordsMissed);
    // A record without a word on paper counts the same as one that says no.
    EXPECT_EQ(content.paper.value_or(false), flow.paper);
    EXPECT_EQ(content.taken.has_value(), flow.taken);
    // The record must tell codes that were not looked for from codes that were not found, so the
    // field is set just when the step ran. The page kind follows the same rule.
    EXPECT_EQ(content.codes.has_value(), flow.asked.contains(u"codes"_s));
    EXPECT_EQ(content.pageKind.has_value(), flow.asked.contains(u"kind"_s));
    if (content.pageKind) {
        EXPECT_EQ(*content.pageKind, u"receipt"_s);
        EXPECT_EQ(content.pageKindProbability, 0.75);
    }
}

// The steps after a first reading with too few words, in their order: the other three directions,
// then a reading in whatever language. A misread first reading with enough words goes straight to
// the last of them.
const QStringList retries{u"right"_s, u"left"_s, u"down"_s, u"any"_s};

// Several cases come in pairs on either side of a limit, so a change to a limit should fail one
// case of its pair. With the first reading missing, neither the retries nor the code search run;
// with two words the retries run but still no code search.
INSTANTIATE_TEST_SUITE_P(
    Flows, PictureReadingFlow,
    testing::Values(
        Flow{"CameraPhotoWithLittleTextKeepsItsQuickLines",
             u"IMG_1.heic"_s,
             true,
             QStringList{u"Milk"_s},
             {},
             false,
             {u"quick"_s},
             u"Milk"_s,
             false,
             false},
        Flow{"CameraPhotoWithoutQuickLinesMissedWords",
             u"IMG_2.jpg"_s,
             true,
             std::nullopt,
             {},
             false,
             {u"quick"_s},
             QString(),
             true,
             false},
        Flow{"CameraPhotoWithTwelveCharactersIsReadInFull",
             u"IMG_3.heic"_s,
             true,
             QStringList{u"Fresh milk"_s, u"12"_s},
             {{u"up"_s, wordy(u"Fresh milk from the farm on the hill road today"_s, 10, 40)}},
             false,
             {u"quick"_s, u"up"_s, u"page"_s, u"codes"_s},
             u"Fresh milk from the farm on the hill road today"_s,
             false,
             false},
        Flow{"HeicWithoutCaptureDateIsNoCameraPhotoAndAGoodReadingSeeksNoPage",
             u"plain.heic"_s,
             false,
             QStringList{u"never asked"_s},
             {{u"up"_s, wordy(u"nine good words"_s, 9, 40)}},
             true,
             {u"up"_s, u"codes"_s},
             u"nine good words"_s,
             false,
             false},
        Flow{"CameraPhotoSeeksAPageEvenWhenItsReadingIsGood",
             u"IMG_4.jpeg"_s,
             true,
             QStringList{u"a long enough quick look"_s},
             {{u"up"_s, wordy(u"photo text"_s, 9, 40)}, {u"page up"_s, wordy(u"page text"_s, 9, 45)}},
             true,
             {u"quick"_s, u"up"_s, u"page"_s, u"page up"_s, u"kind"_s, u"codes"_s},
             u"page text"_s,
             false,
             true},
        Flow{"CameraPhotoKeepsItsReadingWhenThePageReadsFewerWords",
             u"IMG_5.jpeg"_s,
             true,
             QStringList{u"a long enough quick look"_s},
             {{u"up"_s, wordy(u"photo text"_s, 10, 40)}, {u"page up"_s, wordy(u"page text"_s, 9, 45)}},
             true,
             {u"quick"_s, u"up"_s, u"page"_s, u"page up"_s, u"codes"_s},
             u"photo text"_s,
             false,
             false},
        Flow{"WebpWithAPoorReadingSeeksAPage",
             u"scan.webp"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"three poor words"_s, 3, 14)}},
             false,
             QStringList{u"up"_s} + retries + QStringList{u"page"_s, u"codes"_s},
             u"three poor words"_s,
             false,
             false},
        Flow{"OtherPageTakenWithTwelveWordsAndLittleJunk",
             u"scan.webp"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"three poor words"_s, 3, 14)}, {u"page up"_s, wordy(u"page text"_s, 12, 60, 0.05)}},
             true,
             QStringList{u"up"_s} + retries + QStringList{u"page"_s, u"page up"_s, u"kind"_s, u"codes"_s},
             u"page text"_s,
             false,
             true},
        Flow{"OtherPageWithMoreJunkIsDropped",
             u"scan.webp"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"three poor words"_s, 3, 14)}, {u"page up"_s, wordy(u"page text"_s, 12, 60, 0.06)}},
             true,
             QStringList{u"up"_s} + retries + QStringList{u"page"_s, u"page up"_s, u"codes"_s},
             u"three poor words"_s,
             false,
             false},
        Flow{"PngWithAPoorReadingNeverSeeksAPage",
             u"scan.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"three poor words"_s, 3, 14)}},
             true,
             QStringList{u"up"_s} + retries + QStringList{u"codes"_s},
             u"three poor words"_s,
             false,
             false},
        Flow{"EightWordsWithJunkAtTheEdgeAreNotPoor",
             u"a.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"eight words"_s, 8, 40, 0.3)}},
             false,
             {u"up"_s, u"codes"_s},
             u"eight words"_s,
             false,
             false},
        Flow{"SevenWordsArePoor",
             u"b.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"seven words"_s, 7, 40)}},
             false,
             QStringList{u"up"_s} + retries + QStringList{u"codes"_s},
             u"seven words"_s,
             false,
             false},
        Flow{"JunkAbovePointThreeIsPoor",
             u"c.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"eight junky"_s, 8, 40, 0.31)}},
             false,
             QStringList{u"up"_s, u"codes"_s},
             u"eight junky"_s,
             false,
             false},
        Flow{"BestReadingWithinTheMarginKeepsTheFirst",
             u"d.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, Sample{u"first"_s, 10, 60, 0, 0, true}}, {u"any"_s, wordy(u"other"_s, 10, 67)}},
             false,
             {u"up"_s, u"any"_s, u"codes"_s},
             u"first"_s,
             false,
             false},
        Flow{"BestReadingBeyondTheMarginIsTaken",
             u"e.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, Sample{u"first"_s, 10, 60, 0, 0, true}}, {u"any"_s, wordy(u"other"_s, 10, 68)}},
             false,
             {u"up"_s, u"any"_s, u"codes"_s},
             u"other"_s,
             false,
             false},
        Flow{"RestingLaneMissesWordsButStillLooks",
             u"f.png"_s,
             false,
             std::nullopt,
             {},
             false,
             {u"up"_s},
             QString(),
             true,
             false},
        Flow{"TwoWordsGiveTextButNoCodes",
             u"g.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(u"two words"_s, 2)}},
             false,
             QStringList{u"up"_s} + retries,
             u"two words"_s,
             false,
             false},
        Flow{"FortyWordsInTwelveLinesArePaper",
             u"h.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(linesOf(12), 40, 200, 0.34)}},
             false,
             {u"up"_s, u"codes"_s},
             linesOf(12),
             false,
             true},
        Flow{"ThirtyNineWordsAreNoPaper",
             u"i.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(linesOf(12), 39, 200)}},
             false,
             {u"up"_s, u"codes"_s},
             linesOf(12),
             false,
             false},
        Flow{"ElevenLinesAreNoPaper",
             u"j.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(linesOf(11), 40, 200)}},
             false,
             {u"up"_s, u"codes"_s},
             linesOf(11),
             false,
             false},
        Flow{"JunkAtPointThreeFiveIsNoPaper",
             u"k.png"_s,
             false,
             std::nullopt,
             {{u"up"_s, wordy(linesOf(12), 40, 200, 0.35)}},
             false,
             {u"up"_s, u"codes"_s},
             linesOf(12),
             false,
             false}),
    [](const testing::TestParamInfo<Flow> &info) { return std::string(info.param.name); });

// Photographed paper is read by the paper lane first, alone when that reading shows a date and an amount with its
// currency; else, and for a scan that reads as a paper, the reading that gives more to name the paper by is kept.
TEST_F(PictureReadingTest, PaperIsReadByThePaperLaneWhereItReadsBetter)
{
    // These 12 lines and 40 words just reach what counts as paper. The scan below uses 13 lines
    // for its own reading, because equal texts would be measured alike by the fake.
    const Sample paperLike = wordy(linesOf(12), 40, 200);
    const Sample fewWords = wordy(u"two words"_s, 2, 8);
    // A date and an amount with its currency are both there, which lets the lane's reading of a
    // photo stand without a second one.
    const QString wholePaper = linesOf(10) + u"\nDATE 21/03/2018\nTOTAL RM 13.50"_s;
    // No currency here, but dated rows with prices in decimal points: 3.50 and 2.10 with a total
    // of 5.60. That too lets the lane's reading stand alone, while the same rows with decimal
    // commas, next, call for the second reading.
    const QString pricedPaper = linesOf(6) + u"\n21/03/2018\nBREAD 3.50\nMILK 2.10\nTOTAL 5.60"_s;
    const QString commaPaper = linesOf(6) + u"\n21/03/2024\nBROT 3,50\nMILCH 2,10\nSUMME 5,60"_s;
    struct Case
    {
        const char *name;
        QString file;
        QMap<QString, Sample> readings;
        // The order tells the two ways apart. The .jpg files start with the lane and go on to "up"
        // when its reading is not enough; the .png files start with "up" and turn to the lane if
        // that reads like paper.
        QStringList asked; // before labels and faces
        QString text;
    };
    // Where both readings have 24 words and 120 letters, the "€" alone makes the difference. In
    // the last case the lane reads far more, but two words from the ordinary reading are too few,
    // so its text is kept and no codes are sought.
    const Case cases[] = {
        {"PhotographedPaperKeepsTheLanesBetterReading",
         u"IMG_7.jpg"_s,
         {{u"up"_s, wordy(u"nine good words"_s, 9, 40)}, {u"paper"_s, paperLike}},
         {u"paper"_s, u"up"_s, u"codes"_s},
         linesOf(12)},
        {"APhotographedPaperWithADateAndCurrencyIsTheLanesAlone",
         u"IMG_11.jpg"_s,
         {{u"up"_s, wordy(u"nine good words"_s, 9, 40)}, {u"paper"_s, wordy(wholePaper, 40, 200)}},
         {u"paper"_s, u"codes"_s},
         wholePaper},
        {"APhotographedPaperWithPricedRowsInDecimalPointsIsTheLanesAlone",
         u"IMG_12.jpg"_s,
         {{u"up"_s, wordy(u"nine good words"_s, 9, 40)}, {u"paper"_s, wordy(pricedPaper, 24, 120)}},
         {u"paper"_s, u"codes"_s},
         pricedPaper},
        // Decimal commas are printed beside a "€": Tesseract's reading shows it, and is kept.
        {"APhotographedPaperWithDecimalCommasIsJudgedBesideTesseracts",
         u"IMG_13.jpg"_s,
         {{u"up"_s, wordy(commaPaper + u" €"_s, 24, 120)}, {u"paper"_s, wordy(commaPaper, 24, 120)}},
         {u"paper"_s, u"up"_s, u"codes"_s},
         commaPaper + u" €"_s},
        // The lane reads no currency sign: without its currency Tesseract's reading is judged beside it.
        {"APhotoKeepsTesseractsReadingWhenTheLaneGivesLess",
         u"IMG_8.jpg"_s,
         {{u"paper"_s, fewWords}, {u"up"_s, wordy(u"nine good words"_s, 9, 40)}},
         {u"paper"_s, u"up"_s, u"codes"_s},
         u"nine good words"_s},
        // The lane reads no currency sign: an amount with its currency weighs for Tesseract's reading.
        {"APhotoKeepsTheReadingThatShowsTheCurrency",
         u"IMG_9.jpg"_s,
         {{u"up"_s, wordy(u"Bakery\nSUMME 18,40 €"_s, 24, 120)},
          {u"paper"_s, wordy(u"Bakery\nSUMME 18,40"_s, 24, 120)}},
         {u"paper"_s, u"up"_s, u"codes"_s},
         u"Bakery\nSUMME 18,40 €"_s},
        // A currency sign ending one line and a number starting the next are no amount with its currency.
        {"APhotoKeepsTesseractsReadingOverACurrencySignAtALinesEnd",
         u"IMG_14.jpg"_s,
         {{u"up"_s, wordy(u"nine good words"_s, 9, 40, 0.3)}, {u"paper"_s, wordy(u"8889$\n886"_s, 1, 8)}},
         {u"paper"_s, u"up"_s, u"codes"_s},
         u"nine good words"_s},
        {"AScanThatLooksLikePaperKeepsTheLanesBetterReading",
         u"scan.png"_s,
         {{u"up"_s, wordy(linesOf(13), 40, 200, 0.3)}, {u"paper"_s, paperLike}},
         {u"up"_s, u"paper"_s, u"codes"_s},
         linesOf(12)},
        {"AScanThatIsNoPaperIsNotReadByTheLane",
         u"label.png"_s,
         {{u"up"_s, wordy(u"nine good words"_s, 9, 40)}},
         {u"up"_s, u"codes"_s},
         u"nine good words"_s},
        {"APhotoWithTooFewWordsKeepsTesseractsReading",
         u"IMG_10.jpg"_s,
         {{u"up"_s, fewWords}, {u"paper"_s, paperLike}},
         {u"paper"_s, u"up"_s, u"right"_s, u"left"_s, u"down"_s, u"any"_s},
         u"two words"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives as long as the test, so the steps of the case before must be cleared. The
        // capture facts stay off throughout, which is why no quick look and no page search appear
        // among the expected steps.
        fake.asked.clear();
        fake.offersPaperLane = true;
        fake.readings = c.readings;
        const FileContent content = read(c.file);
        EXPECT_EQ(fake.asked, (c.asked + QStringList{u"labels"_s, u"faces"_s}));
        EXPECT_EQ(content.text, c.text);
        EXPECT_FALSE(content.wordsMissed);
    }
}

// A scan of a whole page with a small slip on it reads as a few unsure words; the slip read on its own reads better.
TEST_F(PictureReadingTest, AScannedSlipIsReadOnItsOwnWhenThatReadsBetter)
{
    const QString pageText = u"AEGON\n7\nSubtotal 78.00"_s;
    const QString slipText = linesOf(12);
    Sample page = wordy(pageText, 9, 40, 0.2);
    // Compared with this, the good slip at the usual 0.9 is clearly surer and replaces the page.
    // The one at 0.65 gains just 0.05 and does not, though it has more words and less junk.
    page.sure = 0.6;
    Sample littleSurer = wordy(slipText, 12, 60, 0.1);
    littleSurer.sure = 0.65;
    const struct
    {
        const char *what;
        QString file;
        bool taken, offersSlip;
        Sample slip;
        QString text;
        // Whether the slip search is to run at all, which is not whether its result is used: it
        // runs for each scan here, also where the page's text is kept.
        bool asked;
    } cases[] = {
        {"a scan holding a slip that reads better", u"scan0001.jpg"_s, false, true, wordy(slipText, 40, 200), slipText,
         true},
        {"a PNG scan likewise", u"scan0002.png"_s, false, true, wordy(slipText, 40, 200), slipText, true},
        {"a slip that reads worse", u"scan0003.jpg"_s, false, true, wordy(slipText, 3, 12, 0.5), pageText, true},
        {"a slip that reads only a little surer", u"scan0005.jpg"_s, false, true, littleSurer, pageText, true},
        {"a page without a slip", u"scan0004.jpg"_s, false, false, wordy(slipText, 40, 200), pageText, true},
        {"a camera photo: the page search's", u"IMG_1.jpg"_s, true, true, wordy(slipText, 40, 200), pageText, false},
    };
    for (const auto &c : cases) {
        // Starts over from a fresh fake, so that neither the steps nor the settings of the case
        // before remain.
        fake = {};
        fake.taken = c.taken;
        // This has 26 characters, more than the 12 needed, so the camera photo in the last case is
        // read in full and does not stop at its quick lines.
        fake.quick = QStringList{u"Quick lines of a till slip"_s};
        fake.offersSlip = c.offersSlip;
        // The slip's reading is found by its picture's width, so it comes into play just when the
        // slip was found and then read upright.
        fake.readings = {{u"up"_s, page}, {u"slip up"_s, c.slip}};
        const FileContent content = read(c.file);
        EXPECT_EQ(content.text, c.text) << c.what;
        EXPECT_EQ(fake.asked.contains(u"slip"_s), c.asked) << c.what;
    }
}

TEST_F(PictureReadingTest, AScreenshotIsNoPaperHoweverLongItsText)
{
    // The reading below has the 40 words and 12 lines that make a .png count as paper in the flows
    // above, so the answer can come from this flag alone.
    fake.screenshot = true;
    fake.readings = {{u"up"_s, wordy(linesOf(12), 40, 200)}};
    const FileContent content = read(u"Screenshot.png"_s);
    EXPECT_FALSE(content.paper.value_or(false));
    EXPECT_EQ(content.text, linesOf(12));
}

TEST_F(PictureReadingTest, LabelsAboveASureConfidenceAndHintsBelowItFaces)
{
    // The limits are tried from both sides: 0.36 is a label while 0.35 is just a hint, and 0.2 is
    // still a hint while 0.1 is dropped from both lists.
    fake.labels = {{u"Document"_s, 0.9}, {u"Paper"_s, 0.36}, {u"Table"_s, 0.35}, {u"Wood"_s, 0.2}, {u"Thing"_s, 0.1}};
    // The largest face stands in the middle, so taking the first or the last would fail. The small
    // ones still count towards the three.
    fake.faces = {0.01, 0.25, 0.04};
    const FileContent content = read(u"desk.png"_s);
    EXPECT_EQ(content.imageLabels, (QStringList{u"Document"_s, u"Paper"_s}));
    EXPECT_EQ(content.imageHints, (QStringList{u"table"_s, u"wood"_s}));
    EXPECT_EQ(content.faceCount, 3);
    EXPECT_EQ(content.largestFace, 0.25);
    // No reading was put in the table, so the words are missed, yet labels and faces are still
    // gathered.
    EXPECT_TRUE(content.wordsMissed);
}

TEST_F(PictureReadingTest, LabelsAndHintsAreCappedInTheClassifiersOrder)
{
    // Ten sure labels are cut to the first eight, "Sure0" to "Sure7", and five possible ones to
    // the first three hints. Equal confidences within each group leave the order of the list to
    // decide.
    for (int k = 0; k < 10; ++k)
        fake.labels.append({u"Sure%1"_s.arg(k), 0.9});
    for (int k = 0; k < 5; ++k)
        fake.labels.append({u"Maybe%1"_s.arg(k), 0.2});
    const FileContent content = read(u"many.png"_s);
    EXPECT_EQ(content.imageLabels.size(), 8);
    EXPECT_EQ(content.imageLabels.last(), u"Sure7"_s);
    EXPECT_EQ(content.imageHints, (QStringList{u"maybe0"_s, u"maybe1"_s, u"maybe2"_s}));
    // An empty list of faces is an answer of its own: the count is 0, not unset, and the largest
    // face is 0 too.
    EXPECT_EQ(content.faceCount, 0);
    EXPECT_EQ(content.largestFace, 0);
}

// The chosen reading alone decides: a misread one keeps its text but is marked, so that it names nothing; a misread
// first reading that a clean one replaces leaves no mark, nor does one misread only by its letters beyond English.
TEST_F(PictureReadingTest, AMisreadChosenReadingIsMarked)
{
    const QString garbled = u"tHe qUiCk\nbRoWn fOx"_s;
    const QString clean = u"The quick brown fox jumps\nover the lazy dog today"_s;
    const QString french = u"Lumière Conseil\nFacture échéance réparation"_s;
    Sample misread = wordy(garbled, 4, 16);
    misread.misread = true;
    // Marked like the garbled one, so the measures do not tell them apart; what does is the text,
    // with its accented letters. The record must therefore look at the text before it passes the
    // mark on.
    Sample accented = wordy(french, 5, 37);
    accented.misread = true;
    const struct
    {
        QMap<QString, Sample> readings;
        QString text;
        // The mark is either true or not there at all; a clean reading leaves the field unset and
        // does not set it to false.
        std::optional<bool> marked;
    } cases[] = {
        {{{u"up"_s, wordy(clean, 9, 40)}}, clean, std::nullopt},
        {{{u"up"_s, misread}}, garbled, true},
        {{{u"up"_s, misread}, {u"any"_s, wordy(clean, 9, 40)}}, clean, std::nullopt},
        {{{u"up"_s, accented}}, french, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The whole table is replaced, so a clean reading from one case cannot rescue the next.
        // The steps asked for pile up across the cases, but they are not compared here.
        fake.readings = c.readings;
        const FileContent content = read(u"words.png"_s);
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.misread, c.marked);
    }
}

TEST_F(PictureReadingTest, CaptureFactsAndHeadingsAreKept)
{
    fake.taken = true;
    fake.readings = {{u"up"_s, wordy(u"Title\nSub"_s, 9, 40)}};
    const FileContent content = read(u"shot.png"_s);
    EXPECT_EQ(content.taken, QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC));
    // Both numbers are exact in binary, as are those the fake gives, so comparing for equality is
    // sound.
    EXPECT_EQ(content.latitude, 47.5);
    EXPECT_EQ(content.longitude, 8.5);
    // Both short lines of the chosen reading come back as headings, in their order, and they also
    // stay in the text.
    EXPECT_EQ(content.headings, (QStringList{u"Title"_s, u"Sub"_s}));
    EXPECT_EQ(content.text, u"Title\nSub"_s);
}

} // namespace
