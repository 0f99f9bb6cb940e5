// Tests of PDF reading: text layer, last page, title, headings, lock, scanned pages and damaged files.
#include "Support/AsyncTest.h"
#include "Reading/Pictures/Eyes.h"
#include "Reading/Documents/PdfReading.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"
#include "Foundation/UnicodeText.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <chrono>
#include <memory>

using namespace pellam;
using namespace pellam::test;

namespace {

FileContent readPdf(const TempFolder &folder, const QString &name, const QByteArray &bytes)
{
    return test::await(ContentReader::readPDF(FileUrl::fromPath(folder.write(name, bytes))));
}

PdfOptions titled(const QString &title, std::optional<QByteArray> password = std::nullopt)
{
    PdfOptions options;
    options.title = title;
    options.userPassword = std::move(password);
    return options;
}

PdfPage linePage(const QString &text)
{
    return PdfPage{{PdfText{text}}};
}

} // namespace

TEST(PdfReading, TextOrScannedByTwentyCharacters)
{
    const TempFolder folder;
    const FileContent text =
        readPdf(folder, "twenty.pdf", samplePdf({linePage(QStringLiteral("Twenty characters ab"))}));
    EXPECT_EQ(text.pageCount, 1);
    EXPECT_EQ(text.text, QStringLiteral("Twenty characters ab"));
    EXPECT_FALSE(text.scanned);
    EXPECT_FALSE(text.wordsMissed);
    EXPECT_FALSE(text.locked);
    EXPECT_FALSE(text.pageKind);

    // Nineteen characters count as a scanned page: the text layer is dropped, and with nothing read from the page
    // pictures the reading is marked incomplete.
    const FileContent scanned =
        readPdf(folder, "nineteen.pdf", samplePdf({linePage(QStringLiteral("Nineteen characters"))}));
    EXPECT_EQ(scanned.pageCount, 1);
    EXPECT_TRUE(scanned.scanned);
    EXPECT_TRUE(scanned.text.isEmpty());
    EXPECT_TRUE(scanned.wordsMissed);
    // With no page reading, the headings stay those of the text layer.
    EXPECT_EQ(scanned.headings, QStringList{QStringLiteral("Nineteen characters")});

    const FileContent blank = readPdf(folder, "blank.pdf", samplePdf({PdfPage{}, PdfPage{}, PdfPage{}}));
    EXPECT_EQ(blank.pageCount, 3);
    EXPECT_TRUE(blank.scanned);
    EXPECT_TRUE(blank.wordsMissed);
}

TEST(PdfReading, FirstThreePagesAndTheLastPagesEnd)
{
    const TempFolder folder;
    const QList<PdfPage> three{textPage(QStringLiteral("one"), 3), textPage(QStringLiteral("two"), 3),
                               textPage(QStringLiteral("three"), 3)};
    const FileContent short_ = readPdf(folder, "three.pdf", samplePdf(three));
    EXPECT_EQ(short_.pageCount, 3);
    EXPECT_TRUE(short_.text.startsWith(QStringLiteral("one 0 word")));
    EXPECT_TRUE(short_.text.contains(QStringLiteral("\nthree 2 word")));
    EXPECT_FALSE(short_.text.contains(QChar(0x2026)));

    // Four pages: the first 4500 characters of pages 1 to 3, a line break, the last 1500 of page 4.
    QList<PdfPage> four{textPage(QStringLiteral("alpha"), 30), textPage(QStringLiteral("beta"), 30),
                        textPage(QStringLiteral("gamma"), 30), textPage(QStringLiteral("omega"), 40)};
    four.last().texts.append({QStringLiteral("THE END"), 8, 36, 20});
    const FileContent long_ = readPdf(folder, "four.pdf", samplePdf(four));
    EXPECT_EQ(long_.pageCount, 4);
    EXPECT_TRUE(long_.text.startsWith(QStringLiteral("alpha 0 word")));
    EXPECT_TRUE(long_.text.endsWith(QStringLiteral("THE END")));
    EXPECT_TRUE(long_.text.contains(QStringLiteral("beta 0 word")));
    EXPECT_FALSE(long_.text.contains(QStringLiteral("gamma 29 word")));
    EXPECT_FALSE(long_.text.contains(QStringLiteral("omega 0 word")));
    EXPECT_LE(graphemeCount(long_.text), 4500 + 1 + 1500);
    EXPECT_GE(graphemeCount(long_.text), 5800);

    // A first page of more than 5999 characters keeps pages 2 and 3 out.
    const QList<PdfPage> full{textPage(QStringLiteral("big"), 80), linePage(QStringLiteral("SECOND PAGE TEXT")),
                              linePage(QStringLiteral("THIRD PAGE TEXT"))};
    const FileContent first = readPdf(folder, "full.pdf", samplePdf(full));
    EXPECT_FALSE(first.text.contains(QStringLiteral("SECOND")));
    EXPECT_FALSE(first.text.contains(QStringLiteral("THIRD")));
    EXPECT_TRUE(first.text.contains(QChar(0x2026))); // cut by the clean-up
}

TEST(PdfReading, TitleAndHeadings)
{
    const TempFolder folder;
    PdfPage page;
    page.texts = {{QStringLiteral("Annual Report"), 24, 72, 740},
                  {QStringLiteral("Small print before the body"), 9, 72, 700},
                  {QStringLiteral("Body text line one of the report"), 10, 72, 680},
                  {QStringLiteral("Body text line two of the report"), 10, 72, 668},
                  {QStringLiteral("Late Big Line"), 30, 72, 400}};
    const FileContent content =
        readPdf(folder, "report.pdf", samplePdf({page}, titled(QStringLiteral("Microsoft Word - annual_report.docx"))));
    EXPECT_EQ(content.documentTitle, QStringLiteral("annual report"));
    EXPECT_EQ(content.headings, QStringList{QStringLiteral("Annual Report")});

    const FileContent noTitle = readPdf(folder, "web.pdf", samplePdf({page}, titled(QStringLiteral("index.html"))));
    EXPECT_FALSE(noTitle.documentTitle);
}

TEST(PdfReading, TypedLinesFollowThePagesLines)
{
    const TempFolder folder;
    PdfPage page;
    page.texts = {{QStringLiteral("Big Heading"), 20, 72, 700},
                  {QStringLiteral("left"), 10, 72, 600},
                  {QStringLiteral("right"), 10, 95, 600},
                  {QStringLiteral("below"), 10, 72, 580}};
    const QString path = folder.write("lines.pdf", samplePdf({page}));
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    ASSERT_TRUE(document);
    const std::unique_ptr<poppler::page> first(document->create_page(0));
    ASSERT_TRUE(first);
    const QList<ContentReader::TypedLine> lines = ContentReader::typedLines(*first);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).text, QStringLiteral("Big Heading"));
    EXPECT_NEAR(lines.at(0).size, 20, 0.5);
    EXPECT_EQ(lines.at(1).text, QStringLiteral("left right"));
    EXPECT_EQ(lines.at(2).text, QStringLiteral("below"));

    // The page picture fits 1800 × 1800 with the page's proportions, upright.
    const QImage portrait = ContentReader::pagePicture(*first);
    EXPECT_LE(portrait.width(), 1800);
    EXPECT_LE(portrait.height(), 1800);
    EXPECT_GE(portrait.height(), 1790);
    EXPECT_NEAR(double(portrait.width()) / portrait.height(), 612.0 / 792.0, 0.01);
}

TEST(PdfReading, LockedAndEncryptedDocuments)
{
    const TempFolder folder;
    const QList<PdfPage> pages{linePage(QStringLiteral("Confidential statement for March")), PdfPage{}};

    const FileContent locked =
        readPdf(folder, "locked.pdf", samplePdf(pages, titled(QStringLiteral("Statement"), "secret")));
    EXPECT_EQ(locked.pageCount, 2);
    EXPECT_EQ(locked.locked, true);
    EXPECT_TRUE(locked.text.isEmpty());
    EXPECT_FALSE(locked.documentTitle);
    EXPECT_TRUE(locked.headings.isEmpty());
    EXPECT_FALSE(locked.scanned);

    // Encrypted for the empty password: read like any other document.
    const FileContent open = readPdf(folder, "open.pdf", samplePdf(pages, titled(QStringLiteral("Statement"), "")));
    EXPECT_EQ(open.pageCount, 2);
    EXPECT_FALSE(open.locked);
    EXPECT_EQ(open.documentTitle, QStringLiteral("Statement"));
    EXPECT_EQ(open.text, QStringLiteral("Confidential statement for March"));
}

TEST(PdfReading, DamagedFilesGiveEmptyOrPartialReadings)
{
    const TempFolder folder;
    EXPECT_FALSE(readPdf(folder, "empty.pdf", QByteArray()).pageCount);
    EXPECT_FALSE(test::await(ContentReader::readPDF(FileUrl::fromPath(folder.filePath("missing.pdf")))).pageCount);
    EXPECT_FALSE(test::await(ContentReader::readPDF(FileUrl::fromPath(folder.path()))).pageCount);

    QByteArray noise(20000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    const FileContent random = readPdf(folder, "random.pdf", noise);
    EXPECT_FALSE(random.pageCount);
    EXPECT_TRUE(random.text.isEmpty());

    // Cut anywhere, a document gives what it still holds and never fails.
    const QByteArray whole = samplePdf({textPage(QStringLiteral("kept"), 10), textPage(QStringLiteral("lost"), 10)},
                                       titled(QStringLiteral("Cut short")));
    for (const qsizetype length : {qsizetype(9), whole.size() / 4, whole.size() / 2, whole.size() - 30}) {
        const FileContent cut = readPdf(folder, QStringLiteral("cut%1.pdf").arg(length), whole.left(length));
        EXPECT_GE(cut.pageCount.value_or(0), 0) << length;
        EXPECT_FALSE(cut.locked) << length;
    }

    // A page tree that claims a billion pages is read by the pages it has, quickly.
    PdfOptions billion;
    billion.claimedPageCount = 1'000'000'000;
    const auto start = std::chrono::steady_clock::now();
    const FileContent huge =
        readPdf(folder, "huge.pdf", samplePdf({linePage(QStringLiteral("The only real page of text"))}, billion));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(huge.locked);
}

TEST(PdfReading, CleanDocumentTitle)
{
    struct Case
    {
        QString title;
        std::optional<QString> expected;
    };
    const QString long119 = QString(119, u'a');
    const Case cases[] = {
        {QStringLiteral("  Microsoft Word - my_cv_2024.docx \n"), QStringLiteral("my cv 2024")},
        {QStringLiteral("Microsoft Excel - Budget.XLSX"), QStringLiteral("Budget")},
        {QStringLiteral("Microsoft PowerPoint - Deck.key"), QStringLiteral("Deck")},
        {QStringLiteral("Microsoft Word - Microsoft Word - x.doc"), QStringLiteral("Microsoft Word - x")},
        {QStringLiteral("Report.pdf"), QStringLiteral("Report")},
        {QStringLiteral("Report.final"), QStringLiteral("Report.final")},
        {QStringLiteral("index.HTML"), std::nullopt},
        {QStringLiteral("photo.jpeg"), std::nullopt},
        {QStringLiteral("https://example.com/a"), std::nullopt},
        {QStringLiteral("file:report"), std::nullopt},
        {QStringLiteral("/Users/me/report.pdf"), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {long119, long119},
        {long119 + u'a', std::nullopt},
        {long119 + QStringLiteral(".pdf"), long119},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContentReader::cleanDocumentTitle(c.title), c.expected) << c.title.toStdString();
}

TEST(PdfReading, ReadingMeasuresUsedForPages)
{
    Eyes::Reading reading;
    reading.lines = {QStringLiteral("ACME"), QStringLiteral("Total:"), QStringLiteral("12.50"),
                     QStringLiteral("Thanks")};
    reading.heights = {0.08, 0.04, 0.04, 0.04};
    reading.tops = {0.05, 0.5, 0.505, 0.7};
    reading.lefts = {0.1, 0.1, 0.6, 0.1};
    reading.rights = {0.5, 0.3, 0.8, 0.4};
    EXPECT_EQ(reading.headings(), QStringList{QStringLiteral("ACME")});
    EXPECT_EQ(reading.rowLines(),
              (QStringList{QStringLiteral("ACME"), QStringLiteral("Total: 12.50"), QStringLiteral("Thanks")}));

    // The value left of its label, or on another row, stays alone.
    Eyes::Reading apart = reading;
    apart.lefts[2] = 0.0;
    apart.rights[2] = 0.09;
    EXPECT_EQ(apart.rowLines(), reading.lines);

    Eyes::Reading two;
    two.lines = {QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(two.headings(), two.lines);

    struct Case
    {
        QString line;
        bool label;
        bool value;
    };
    const Case cases[] = {
        {QStringLiteral("Amount due"), true, false},   {QStringLiteral("Invoice date"), false, false},
        {QStringLiteral("Invoice no:"), true, false},  {QStringLiteral("Total 12.50"), false, true},
        {QStringLiteral("12.50"), false, true},        {QStringLiteral("3 400"), false, true},
        {QStringLiteral("Tel: 0123"), false, false},   {QStringLiteral("EUR 1.234,56 total"), false, false},
        {QStringLiteral("\u5408\u8A08"), true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Eyes::Reading::looksLikeLabel(c.line), c.label) << c.line.toStdString();
        EXPECT_EQ(Eyes::Reading::looksLikeValue(c.line), c.value) << c.line.toStdString();
    }
}
