// Workbooks, presentations, OpenDocument and iWork files written by the test, and the old-Office tool runs.
#include "Reading/Formats.h"
#include "Reading/Documents/OfficeReading.h"
#include "Reading/Documents/OldOfficeReading.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>

using namespace pellam;
using namespace pellam::Formats;

namespace {

QByteArray sheetXml(const QStringList &rows)
{
    QByteArray xml = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    for (const QString &row : rows)
        xml += "<row>" + row.toUtf8() + "</row>\n";
    return xml + "</sheetData></worksheet>";
}

QByteArray sharedStrings(const QStringList &strings)
{
    QByteArray xml = "<sst>";
    for (const QString &text : strings)
        xml += "<si><t>" + text.toUtf8() + "</t></si>";
    return xml + "</sst>";
}

class OfficeReadingTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QList<test::ZipMember> &members)
    {
        return FileUrl::fromPath(folder.write(name, test::zipArchive(members)));
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(OfficeReadingTest, WorkbookCellsOfEachKindMakeTabbedLines)
{
    const FileUrl url = write(u"book.xlsx"_qs,
                              {{u"xl/sharedStrings.xml"_qs, sharedStrings({u"Name"_qs, u"Fish &amp; Chips"_qs})},
                               {u"xl/worksheets/sheet1.xml"_qs,
                                sheetXml({u"<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12</v></c>"
                                          "<c t=\"inlineStr\"><is><t>x</t></is></c><c r=\"D1\"/>"_qs,
                                          u"<c t=\"s\"><v>7</v></c><c t=\"s\"><v>1</v></c>"_qs,
                                          u"<c r=\"A3\"/>"_qs})}});
    EXPECT_EQ(xlsx(url), u"Name\t12\tx\n7\tFish & Chips"_qs);
}

TEST_F(OfficeReadingTest, WorkbookReadsTwoSheetsInNumberOrderAndStopsAfter300Lines)
{
    QStringList many;
    for (int k = 0; k < 500; ++k)
        many.append(u"<c><v>%1</v></c>"_qs.arg(k));
    const FileUrl url = write(u"book.xlsx"_qs, {{u"xl/worksheets/sheet10.xml"_qs, sheetXml({u"<c><v>ten</v></c>"_qs})},
                                                {u"xl/worksheets/sheet2.xml"_qs,
                                                 sheetXml({u"<c><v>two</v></c>"_qs, u"<c><v>more</v></c>"_qs})},
                                                {u"xl/worksheets/sheet1.xml"_qs, sheetXml(many)}});
    const QStringList lines = xlsx(url)->split(u'\n');
    ASSERT_EQ(lines.size(), 302);
    EXPECT_EQ(lines.at(300), u"300"_qs);
    EXPECT_EQ(lines.last(), u"two"_qs);
    EXPECT_FALSE(lines.contains(u"ten"_qs));
}

TEST_F(OfficeReadingTest, PresentationTitleComesFromTheFirstSlideWithText)
{
    const FileUrl url = write(
        u"deck.pptx"_qs,
        {{u"ppt/slides/slide2.xml"_qs, "<p:sld><a:t>  Quarterly results </a:t><a:tab/><a:t>Revenue up</a:t></p:sld>"},
         {u"ppt/slides/slide1.xml"_qs, "<p:sld><a:t>   </a:t></p:sld>"},
         {u"ppt/slides/slide10.xml"_qs, "<p:sld><a:t>Appendix</a:t></p:sld>"}});
    const auto slides = pptx(url);
    ASSERT_TRUE(slides);
    EXPECT_EQ(slides->title, u"Quarterly results"_qs);
    EXPECT_EQ(slides->text, u"Quarterly results\nRevenue up\nAppendix"_qs);
}

TEST_F(OfficeReadingTest, OpenDocumentGivesHeadingsBeforeParagraphs)
{
    const FileUrl url = write(u"letter.odt"_qs, {{u"content.xml"_qs, "<office:text><text:p>Intro <text:span>here"
                                                                     "</text:span></text:p><text:h text:outline-level="
                                                                     "\"1\">Heading</text:h><text:p/><text:p>A &amp; "
                                                                     "B</text:p><text:p></text:p></office:text>"}});
    EXPECT_EQ(openDocument(url), u"Heading\nIntro here\nA & B"_qs);
    EXPECT_EQ(openDocument(write(u"empty.odt"_qs, {{u"mimetype"_qs, "x"}})), std::nullopt);
}

TEST_F(OfficeReadingTest, NotAnArchiveGivesNothing)
{
    const FileUrl url = FileUrl::fromPath(folder.write(u"fake.xlsx"_qs, "not a zip at all"));
    EXPECT_EQ(xlsx(url), std::nullopt);
    EXPECT_EQ(pptx(url), std::nullopt);
    EXPECT_EQ(openDocument(url), std::nullopt);
}

TEST_F(OfficeReadingTest, IWorkPreviewIsDecodedFromArchiveOrPackage)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));

    const FileUrl zipped = write(u"plan.key"_qs, {{u"Data/x.bin"_qs, "x"}, {u"QuickLook/Thumbnail.jpg"_qs, jpeg}});
    EXPECT_EQ(iWorkPreview(zipped).size(), QSize(40, 20));
    folder.write(u"package.pages/preview.jpg"_qs, jpeg);
    EXPECT_EQ(iWorkPreview(FileUrl::fromPath(folder.filePath(u"package.pages"_qs))).size(), QSize(40, 20));
    EXPECT_TRUE(iWorkPreview(write(u"bare.numbers"_qs, {{u"Index.zip"_qs, "x"}})).isNull());
    // Picture text recognition is not built yet: a preview gives no text.
    EXPECT_EQ(previewText(zipped), QString());
}

TEST_F(OfficeReadingTest, ZipBombSheetIsCutAtTheEntryLimit)
{
    // 64 MiB of one repeated row deflate to a small entry; the zip reader refuses what inflates past 8 MiB.
    const QByteArray row = "<row><c><v>1</v></c></row>";
    const QByteArray huge = "<worksheet>" + row.repeated(64 * 1024 * 1024 / row.size()) + "</worksheet>";
    const FileUrl url = write(u"bomb.xlsx"_qs, {{u"xl/worksheets/sheet1.xml"_qs, huge},
                                                {u"xl/worksheets/sheet2.xml"_qs, sheetXml({u"<c><v>ok</v></c>"_qs})}});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(xlsx(url), u"ok"_qs);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(OldOfficeToolTest, RunsTheCatdocToolForTheExtension)
{
    const FileUrl url = FileUrl::fromPath(u"/tmp/-sheet.xls"_qs);
    const ToolRun sheet = oldOfficeTool(url, u"xls"_qs);
    EXPECT_EQ(sheet.program, u"xls2csv"_qs);
    EXPECT_EQ(sheet.arguments.last(), u"/tmp/-sheet.xls"_qs);
    EXPECT_EQ(oldOfficeTool(url, u"pps"_qs).program, u"catppt"_qs);
    EXPECT_EQ(sheet.milliseconds, 12000);
}

TEST(OldOfficeToolTest, MissingToolTimeOutAndFailureGiveNothing)
{
    EXPECT_EQ(runTool({u"/nonexistent/xls2csv"_qs, {}}), std::nullopt);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(runTool({u"sleep"_qs, {u"10"_qs}, 300}), std::nullopt);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(runTool({u"false"_qs, {}}), std::nullopt);
    EXPECT_EQ(oldOfficeText(ToolRun{u"/nonexistent/catppt"_qs, {}}), QString());
}

TEST(OldOfficeToolTest, OutputIsCappedAndGarbageBecomesText)
{
    const auto endless = runTool({u"yes"_qs, {u"cell"_qs}, 5000, 10000});
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->size(), 10000);

    const QString garbage = oldOfficeText(ToolRun{u"head"_qs, {u"-c"_qs, u"200000"_qs, u"/dev/urandom"_qs}});
    EXPECT_FALSE(garbage.isEmpty());
    EXPECT_FALSE(garbage.contains(u'\f'));
    EXPECT_LE(finished(FileContent{.text = garbage}).text.size(), 2 * mostTextCharacters);

    EXPECT_EQ(oldOfficeText(ToolRun{u"printf"_qs, {u"Sheet one\fSheet two"_qs}}), u"Sheet one\nSheet two"_qs);
}

TEST(OldOfficeToolTest, RealToolOnAFileThatIsNoOfficeFileGivesNoText)
{
    if (QStandardPaths::findExecutable(u"xls2csv"_qs).isEmpty())
        GTEST_SKIP() << "xls2csv (catdoc) is not installed; no sample old Excel file can be made here either";
    test::TempFolder folder;
    const FileUrl url = FileUrl::fromPath(folder.write(u"old.xls"_qs, "not an OLE file"));
    EXPECT_EQ(finished(readByExtension(url, u"xls"_qs)).text, QString());
}
