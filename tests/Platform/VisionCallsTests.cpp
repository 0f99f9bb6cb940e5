// The engine without the vision plug-in: every call through its table answers as for a picture it can't work on, and
// the parts the engine keeps (languages, a print's stored form, the HEIF check) work without loading a thing of it.
#include "Platform/FaceCascade.h"
#include "Platform/HeifPicture.h"
#include "Platform/PlugIn.h"
#include "Platform/PrintCleaning.h"
#include "Platform/SlipOutline.h"
#include "Platform/VisionPlugIn.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class WithoutVision : public testing::Test
{
protected:
    // A plug-in is loaded once a process: it is looked for in an empty folder before anything asks for it.
    static void SetUpTestSuite()
    {
        empty.emplace();
        PlugIn::lookIn(empty->path());
    }

    static inline std::optional<test::TempFolder> empty;
};

// A page of dark lines on a grey ground: something for every function to work on.
QImage page()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.fillRect(80, 40, 240, 220, Qt::white);
    for (int y = 70; y < 240; y += 20)
        painter.fillRect(100, y, 200, 6, Qt::black);
    return picture;
}

// The first box of a HEIC file: what tells one.
QByteArray heicHead()
{
    return QByteArray::fromHex("00000018") + "ftypheic" + QByteArray::fromHex("00000000") + "mif1heic";
}

} // namespace

TEST_F(WithoutVision, CallsAnswerAsForAnUnworkablePicture)
{
    const QImage picture = page();
    const PageOutline::Outline whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}, 1};
    EXPECT_FALSE(PageOutline::find(picture));
    EXPECT_TRUE(PageOutline::straightened(picture, whole).isNull());
    EXPECT_TRUE(FaceCascade::standardCascade().isEmpty());
    EXPECT_FALSE(FaceCascade::find(picture));
    EXPECT_TRUE(PrintCleaning::cleaned(picture, 2, 20).isNull());
    EXPECT_TRUE(PrintCleaning::enlarged(picture, 2).isNull());
    EXPECT_TRUE(PrintCleaning::blackAndWhite(picture).isNull());
    EXPECT_FALSE(SlipOutline::find(picture));
    EXPECT_FALSE(PhotoAesthetics::of(picture));
    EXPECT_FALSE(FeaturePrint::of(picture));
    const Recognition read = TextRecognizer::recognizeOnThisThread(picture, {}, false, 1);
    EXPECT_TRUE(read.failed());
    EXPECT_TRUE(read.lines.isEmpty());
    EXPECT_TRUE(HeifPicture::decode(heicHead(), 100'000'000).isNull());
}

TEST_F(WithoutVision, TheEnginesOwnPartsLoadNothingOfIt)
{
    EXPECT_TRUE(HeifPicture::isHeif(heicHead()));
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+$"_s).match(FeaturePrint::version()).hasMatch())
        << FeaturePrint::version().toStdString();
    const FeaturePrint print(std::vector<float>(size_t(FeaturePrint::length), 0.5F));
    EXPECT_EQ(FeaturePrint::fromData(print.data()), print);
    EXPECT_EQ(print.distance(print), 0.0F);
    EXPECT_EQ(TextRecognizer::languageCode(u"deu"_s), u"de"_s);

    // Neither the plug-in nor the libraries it holds are mapped into this process.
    QFile maps(u"/proc/self/maps"_s);
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"libQuilloryVision", "libopencv_core", "libtesseract", "libheif"})
        EXPECT_FALSE(mapped.contains(library)) << library;
}
