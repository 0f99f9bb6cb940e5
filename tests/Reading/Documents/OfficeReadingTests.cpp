// Workbooks, presentations, OpenDocument and iWork files written by the test, and the old-Office tool runs.
#include "Reading/Documents/OfficeReading.h"
#include "Reading/Documents/OldOfficeReading.h"
#include "Reading/Documents/ZipReader.h"
#include "Reading/ReaderTable.h"
#include "Support/AsyncTest.h"
#include "Support/Growth.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::OfficeReading;
using namespace pellam::OldOfficeReading;

namespace {

// Builds office files in memory, writes them to a temporary folder and checks the text, titles and
// pictures the readers return. The sheet and shared string helpers make just the markup the
// workbook reader looks for, and the fixture zips the members. Several tests measure time or
// length to show that reading stops at its limits. The old Office tests run outside programs
// instead, first through runTool and oldOfficeText, then through the reader table's rows as a
// caller would.
QByteArray sheetXml(const QStringList &rows)
{
    QByteArray xml = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    for (const QString &row : rows)
        xml += "<row>" + row.toUtf8() + "</row>\n";
    return xml + "</sheetData></worksheet>";
}

// A cell refers to these strings by their position, counted from 0. The text goes in unescaped, so
// callers must write an ampersand as a reference themselves.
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
    // Cells of type s hold an index: 0 gives Name and 1 gives Fish & Chips. Index 7 is past the
    // two strings, so the number itself is shown. The empty D1 adds no tab at the end, and a row
    // with nothing but an empty cell adds no line.
    const FileUrl url =
        write(u"book.xlsx"_s, {{u"xl/sharedStrings.xml"_s, sharedStrings({u"Name"_s, u"Fish &amp; Chips"_s})},
                               {u"xl/worksheets/sheet1.xml"_s,
                                sheetXml({u"<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12</v></c>"
                                          "<c t=\"inlineStr\"><is><t>x</t></is></c><c r=\"D1\"/>"_s,
                                          u"<c t=\"s\"><v>7</v></c><c t=\"s\"><v>1</v></c>"_s, u"<c r=\"A3\"/>"_s})}});
    EXPECT_EQ(xlsx(url, {}), u"Name\t12\tx\n7\tFish & Chips"_s);
}

TEST_F(OfficeReadingTest, WorkbookReadsTwoSheetsInNumberOrderAndStopsAfter300Lines)
{
    QStringList many;
    for (int k = 0; k < 500; ++k)
        many.append(u"<c><v>%1</v></c>"_s.arg(k));
    // The archive holds the sheets in the reverse of their number order, so the expected order
    // can't come from the order of the entries.
    const FileUrl url = write(
        u"book.xlsx"_s, {{u"xl/worksheets/sheet10.xml"_s, sheetXml({u"<c><v>ten</v></c>"_s})},
                         {u"xl/worksheets/sheet2.xml"_s, sheetXml({u"<c><v>two</v></c>"_s, u"<c><v>more</v></c>"_s})},
                         {u"xl/worksheets/sheet1.xml"_s, sheetXml(many)}});
    const QStringList lines = xlsx(url, {})->split(u'\n');
    // The limit covers both sheets together and is met only once it has been passed: rows 0 to 300
    // of the first sheet make 301 lines, and the second sheet adds one more before it stops as
    // well.
    ASSERT_EQ(lines.size(), 302);
    EXPECT_EQ(lines.at(300), u"300"_s);
    EXPECT_EQ(lines.last(), u"two"_s);
    EXPECT_FALSE(lines.contains(u"ten"_s));
}

TEST_F(OfficeReadingTest, PresentationTitleComesFromTheFirstSlideWithText)
{
    // Slide 1 holds only spaces, so it gives neither title nor line and slide 2 supplies the
    // title, trimmed. Slide 10 follows slide 2 because numbers are compared by value.
    const FileUrl url = write(
        u"deck.pptx"_s,
        {{u"ppt/slides/slide2.xml"_s, "<p:sld><a:t>  Quarterly results </a:t><a:tab/><a:t>Revenue up</a:t></p:sld>"},
         {u"ppt/slides/slide1.xml"_s, "<p:sld><a:t>   </a:t></p:sld>"},
         {u"ppt/slides/slide10.xml"_s, "<p:sld><a:t>Appendix</a:t></p:sld>"}});
    const auto slides = pptx(url, {});
    ASSERT_TRUE(slides);
    EXPECT_EQ(slides->title, u"Quarterly results"_s);
    EXPECT_EQ(slides->text, u"Quarterly results\nRevenue up\nAppendix"_s);
}

TEST_F(OfficeReadingTest, PresentationStopsReadingSlidesOnceItsTextIsFull)
{
    // Forty slides of 512 KiB of text runs each, from a small file: the first one fills the text kept. Together
    // they stay within what one archive gives out, so only the reader's own stop spares the other slides.
    const QByteArray run = "<a:r><a:t>Revenue grew in every region</a:t></a:r>";
    // The 20 bytes taken off leave room for the 15 of the enclosing tags, so a slide is at most
    // 1/64 of what an archive may give out, and forty of them at most 40/64.
    const QByteArray slide = "<p:sld>" + run.repeated((ZipReader::mostBytesGiven / 64 - 20) / run.size()) + "</p:sld>";
    // The slide is deflated once and the same bytes serve all members, which keeps building the
    // decks cheap.
    const QByteArray deflated = test::rawDeflate(slide);
    const auto deckOf = [&](const QString &name, int count) {
        test::Archive deck;
        for (int k = 1; k <= count; ++k)
            deck.members.append({.name = "ppt/slides/slide" + QByteArray::number(k) + ".xml",
                                 .storedAs = deflated,
                                 .claimedSize = quint32(slide.size())});
        return FileUrl::fromPath(folder.write(name, test::zip(deck)));
    };
    const FileUrl quarter = deckOf(u"ten.pptx"_s, 10);
    const FileUrl url = deckOf(u"deck.pptx"_s, 40);
    // Four times the slides take no more of this thread's time: the slides after the first are never read.
    EXPECT_LT(test::growth([&] { pptx(quarter, {}); }, [&] { pptx(url, {}); }), 2);
    const auto slides = pptx(url, {});
    ASSERT_TRUE(slides);
    EXPECT_EQ(slides->title, u"Revenue grew in every region"_s);
    EXPECT_TRUE(slides->text.startsWith(u"Revenue grew in every region\nRevenue grew"_s));
    // The exact length shows that the text is cut at the limit, even in the middle of a run.
    EXPECT_EQ(slides->text.size(), mostSlidesCharacters);
}

TEST_F(OfficeReadingTest, WordDocumentKeepsTabsBreaksAndTextBoxes)
{
    // A tab counts only inside a run; the one among the paragraph's properties sets a stop. A text
    // box sits in the middle of its paragraph, so its text is held back until that paragraph is
    // complete and then gets a line of its own. Text outside a paragraph is dropped, and empty
    // paragraphs leave no blank lines.
    const struct
    {
        const char *what;
        QByteArray body;
        const char *text;
    } cases[] = {
        {"tab", "<w:p><w:r><w:t>Customer:</w:t></w:r><w:r><w:tab/><w:t>ACME</w:t></w:r></w:p>", "Customer:\tACME"},
        {"breaks",
         "<w:p><w:r><w:t>One</w:t><w:br/><w:t>Two</w:t><w:cr/><w:t>Three</w:t><w:br w:type=\"page\"/>"
         "<w:t xml:space=\"preserve\">Four &amp; five</w:t></w:r></w:p>",
         "One\nTwo\nThree\nFour & five"},
        {"tab stops are no tabs",
         "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>Total</w:t></w:r></w:p>",
         "Total"},
        {"text box",
         "<w:p><w:r><w:t>Before the box</w:t></w:r><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r>"
         "<w:t>In the box</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:r>"
         "<w:t xml:space=\"preserve\">, and after it</w:t></w:r></w:p><w:p><w:pPr/><w:r><w:t>Next</w:t></w:r></w:p>",
         "Before the box, and after it\nIn the box\nNext"},
        {"empty paragraphs and text outside paragraphs",
         "<w:t>stray</w:t><w:p/><w:p></w:p><w:p><w:r><w:t>Only</w:t></w:r></w:p>", "Only"},
    };
    for (const auto &c : cases) {
        const QByteArray xml = "<w:document><w:body>" + c.body + "<w:sectPr/></w:body></w:document>";
        EXPECT_EQ(wordDocument(write(u"letter.docx"_s, {{u"word/document.xml"_s, xml}})), QString::fromUtf8(c.text))
            << c.what;
    }
}

TEST_F(OfficeReadingTest, OpenDocumentGivesHeadingsBeforeParagraphs)
{
    // The paragraph stands before the heading in the file, yet the heading leads the text. The
    // span's tags go without breaking the line, and the two empty paragraphs add nothing.
    const FileUrl url = write(u"letter.odt"_s, {{u"content.xml"_s, "<office:text><text:p>Intro <text:span>here"
                                                                   "</text:span></text:p><text:h text:outline-level="
                                                                   "\"1\">Heading</text:h><text:p/><text:p>A &amp; "
                                                                   "B</text:p><text:p></text:p></office:text>"}});
    EXPECT_EQ(openDocument(url), u"Heading\nIntro here\nA & B"_s);
    // This archive opens but has no content.xml, which gives no result rather than an empty text.
    EXPECT_EQ(openDocument(write(u"empty.odt"_s, {{u"mimetype"_s, "x"}})), std::nullopt);
}

TEST_F(OfficeReadingTest, NotAnArchiveGivesNothing)
{
    const FileUrl url = FileUrl::fromPath(folder.write(u"fake.xlsx"_s, "not a zip at all"));
    EXPECT_EQ(xlsx(url, {}), std::nullopt);
    EXPECT_EQ(pptx(url, {}), std::nullopt);
    EXPECT_EQ(openDocument(url), std::nullopt);
}

TEST_F(OfficeReadingTest, CancelledReadingsStopBeforeTheNextSheetOrSlide)
{
    QList<test::ZipMember> sheets;
    QList<test::ZipMember> slides;
    for (int k = 1; k <= 40; ++k) {
        sheets.append({u"xl/worksheets/sheet%1.xml"_s.arg(k), sheetXml({u"<c><v>%1</v></c>"_s.arg(k)})});
        // The slide's outer element is left open on purpose of the scan: only the text runs must
        // be complete.
        slides.append({u"ppt/slides/slide%1.xml"_s.arg(k), "<p:sld><a:t>Slide " + QByteArray::number(k) + "</a:t>"});
    }
    const FileUrl book = write(u"book.xlsx"_s, sheets);
    const FileUrl deck = write(u"deck.pptx"_s, slides);
    // Just the first two of the forty sheets are read, while all forty slides give their line.
    EXPECT_EQ(xlsx(book, {}), u"1\n2"_s);
    EXPECT_EQ(pptx(deck, {})->text.count(u'\n'), 39);

    OperationContext cancelled;
    cancelled.cancel.cancel();
    EXPECT_EQ(xlsx(book, cancelled), QString()) << "the archive opens, no sheet is read";
    const auto given = pptx(deck, cancelled);
    // As with the workbook, a cancelled reading still returns a value, so callers can't tell it
    // from an empty deck by the optional alone.
    ASSERT_TRUE(given);
    EXPECT_EQ(given->text, QString());
    EXPECT_EQ(given->title, std::nullopt);
}

TEST_F(OfficeReadingTest, IWorkPreviewIsDecodedFromArchiveOrPackage)
{
    // The uneven sides let the size checks tell this picture from one that was turned or scaled.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));

    const FileUrl zipped = write(u"plan.key"_s, {{u"Data/x.bin"_s, "x"}, {u"QuickLook/Thumbnail.jpg"_s, jpeg}});
    EXPECT_EQ(iWorkPreview(zipped, {}).size(), QSize(40, 20));
    // Here the document is a folder on disk and not an archive, with the preview directly inside
    // it.
    folder.write(u"package.pages/preview.jpg"_s, jpeg);
    EXPECT_EQ(iWorkPreview(FileUrl::fromPath(folder.filePath(u"package.pages"_s)), {}).size(), QSize(40, 20));
    EXPECT_TRUE(iWorkPreview(write(u"bare.numbers"_s, {{u"Index.zip"_s, "x"}}), {}).isNull());
    // A link inside a package is not followed out of it.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"linked.key"_s)));
    ASSERT_TRUE(
        QFile::link(folder.filePath(u"package.pages/preview.jpg"_s), folder.filePath(u"linked.key/preview.jpg"_s)));
    // The link's target is the JPEG that was decoded a few steps above, so a null picture comes
    // from refusing the link and not from a bad image.
    EXPECT_TRUE(iWorkPreview(FileUrl::fromPath(folder.filePath(u"linked.key"_s)), {}).isNull());
    // A blank preview has no text to give.
    EXPECT_EQ(test::await(previewText(zipped, {})), QString());
}

TEST_F(OfficeReadingTest, ZipBombSheetIsCutAtTheEntryLimit)
{
    // 64 MiB of one repeated row deflate to a small entry; the zip reader refuses what inflates past 8 MiB.
    const QByteArray row = "<row><c><v>1</v></c></row>";
    // At 26 bytes a row this makes about 2.58 million rows.
    const QByteArray huge = "<worksheet>" + row.repeated(64 * 1024 * 1024 / row.size()) + "</worksheet>";
    const FileUrl url = write(u"bomb.xlsx"_s, {{u"xl/worksheets/sheet1.xml"_s, huge},
                                               {u"xl/worksheets/sheet2.xml"_s, sheetXml({u"<c><v>ok</v></c>"_s})}});
    // Refused at the entry limit: the second sheet alone gives text, without a wait worth counting.
    QElapsedTimer timer;
    timer.start();
    // The oversized sheet gives nothing at all, not even its first rows, and its failure doesn't
    // keep the next sheet from being read.
    EXPECT_EQ(xlsx(url, {}), u"ok"_s);
    EXPECT_LT(timer.elapsed(), test::patience());
}

TEST(OldOfficeToolTest, RunsTheCatdocToolForTheExtension)
{
    // The file name starts with a dash. The tool gets the full path, which starts with a slash, so
    // it can't take the name for an option.
    const FileUrl url = FileUrl::fromPath(u"/tmp/-sheet.xls"_s);
    const ToolRun sheet = oldOfficeTool(url, u"xls"_s);
    EXPECT_EQ(sheet.program, u"xls2csv"_s);
    EXPECT_EQ(sheet.arguments.last(), u"/tmp/-sheet.xls"_s);
    EXPECT_EQ(oldOfficeTool(url, u"pps"_s).program, u"catppt"_s);
    // The time limit is in milliseconds, so the tool has 12 seconds.
    EXPECT_EQ(sheet.milliseconds, 12000);
}

TEST(OldOfficeToolTest, MissingToolTimeOutAndFailureGiveNothing)
{
    // A program that can't be started gives no result, the same as one that fails.
    EXPECT_EQ(runTool({u"/nonexistent/xls2csv"_s, {}}), std::nullopt);
    // A tool that would outlast the test's patience is stopped at its limit.
    QElapsedTimer timer;
    timer.start();
    // The sleep is given in seconds and lasts twice the test's patience, while the limit is 300
    // milliseconds. Waiting for the program to end would fail the time check below.
    EXPECT_EQ(runTool({u"sleep"_s, {QString::number(2 * test::patience() / 1000)}, 300}), std::nullopt);
    EXPECT_LT(timer.elapsed(), test::patience());
    // This program starts and ends normally, but its exit code is not zero.
    EXPECT_EQ(runTool({u"false"_s, {}}), std::nullopt);
    // At this level the missing result turns into an empty text, so callers see no difference
    // between a failed tool and a silent one.
    EXPECT_EQ(oldOfficeText(ToolRun{u"/nonexistent/catppt"_s, {}}), QString());
}

TEST(OldOfficeToolTest, OutputIsCappedAndGarbageBecomesText)
{
    // The program never ends by itself. Reaching the 10000 bytes ends the run, and what was
    // printed by then is kept as a result, unlike after a time-out.
    const auto endless = runTool({u"yes"_s, {u"cell"_s}, 5000, 10000});
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->size(), 10000);

    // Random bytes are almost certainly not valid UTF-8, yet they must still become some text.
    // They will also hold form feeds, about one in 256 bytes, so the next check has something to
    // find.
    const QString garbage = oldOfficeText(ToolRun{u"head"_s, {u"-c"_s, u"200000"_s, u"/dev/urandom"_s}});
    EXPECT_FALSE(garbage.isEmpty());
    EXPECT_FALSE(garbage.contains(u'\f'));
    EXPECT_LE(ReaderTable::finished(FileContent{.text = garbage}).text.size(), 2 * ReaderTable::mostTextCharacters);

    // The form feed between two sheets becomes a line break, so their words don't run together.
    EXPECT_EQ(oldOfficeText(ToolRun{u"printf"_s, {u"Sheet one\fSheet two"_s}}), u"Sheet one\nSheet two"_s);
}

TEST(OldOfficeToolTest, RealToolOnAFileThatIsNoOfficeFileGivesNoText)
{
    // The test needs the real program, so it is skipped where that isn't installed and doesn't
    // count as a failure.
    if (QStandardPaths::findExecutable(u"xls2csv"_s).isEmpty())
        GTEST_SKIP() << "xls2csv (catdoc) is not installed; no sample old Excel file can be made here either";
    test::TempFolder folder;
    FileFacts facts;
    facts.url = FileUrl::fromPath(folder.write(u"old.xls"_s, "not an OLE file"));
    facts.fileExtension = u"xls"_s;
    // The row is looked up by extension and its reader is then run, so this covers the whole path
    // from the table to the tool.
    const ReaderTable::Row *row = ReaderTable::forExtension(facts.fileExtension);
    ASSERT_TRUE(row);
    EXPECT_EQ(test::await(row->read(facts, {}, PictureServices::standard())).text, QString());
}

TEST(OldOfficeToolTest, WordDocumentsCatdocCantReadAreReadWithoutIt)
{
    // catdoc prints stray bytes for a file shorter than its signature, and takes headers for text in RTF.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *text;
    } cases[] = {
        {"empty.doc", "", ""},
        {"short.doc", "ab", ""},
        {"saved as rtf.doc",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times;}}{\\header Page header}\\pard "
         "{\\field{\\*\\fldinst HYPERLINK \"http://example.com\"}{\\fldrslt Link}} \\'cf\\'f0\\'e8\\'e2"
         "\\'e5\\'f2\\uc2 \\u26085\\'93\\'fa\\par}",
         "Link \u041F\u0440\u0438\u0432\u0435\u0442\u65E5"},
    };
    test::TempFolder folder;
    // This lookup goes by content type, not by extension, and one row must serve all three files.
    const ReaderTable::Row *row = ReaderTable::forType(ContentType(u"application/msword"_s));
    ASSERT_TRUE(row);
    for (const auto &c : cases) {
        FileFacts facts;
        facts.url = FileUrl::fromPath(folder.write(QString::fromUtf8(c.name), c.bytes));
        facts.fileExtension = u"doc"_s;
        EXPECT_EQ(test::await(row->read(facts, {}, PictureServices::standard())).text, QString::fromUtf8(c.text))
            << c.name;
    }
}
