// Tests of PDF reading: text layer, rows, last page, title, headings, lock, scanned pages, damaged and hostile files.
#include "Async/WithTimeout.h"
#include "Files/FileInspector.h"
#include "Foundation/UnicodeText.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Pictures/Eyes.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

// Page pictures are read by `eyes`; by default they read nothing, as when the words lane misses.
FileContent readPdf(const TempFolder &folder, const QString &name, const QByteArray &bytes,
                    const PictureServices &eyes = PictureServices())
{
    return test::await(PdfReading::readPDF(FileUrl::fromPath(folder.write(name, bytes)), {}, eyes));
}

// Picture services whose every text reading gives `lines`.
PictureServices reading(const QStringList &lines)
{
    PictureServices eyes;
    eyes.reading = [lines](QImage, bool, Eyes::Orientation, std::optional<QStringList>, bool,
                           std::optional<double>) -> QCoro::Task<std::optional<Eyes::Reading>> {
        Eyes::Reading read;
        read.lines = lines;
        co_return read;
    };
    return eyes;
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

std::unique_ptr<poppler::page> firstPage(const poppler::document &document)
{
    return std::unique_ptr<poppler::page>(document.create_page(0));
}

// Writes other bytes of the same length over a file and gives it back its modification time, so that only a
// reading from the cache still shows what the file held before.
void overwriteKeepingStamp(const QString &path, char byte)
{
    struct stat before = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(qsizetype(before.st_size), byte));
    file.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST(PdfReading, TextOrScannedByTwentyCharacters)
{
    const TempFolder folder;
    const FileContent text = readPdf(folder, "twenty.pdf", samplePdf({linePage(u"Twenty characters ab"_s)}));
    EXPECT_EQ(text.pageCount, 1);
    EXPECT_EQ(text.text, u"Twenty characters ab"_s);
    EXPECT_FALSE(text.scanned);
    EXPECT_FALSE(text.wordsMissed);
    EXPECT_FALSE(text.locked);
    EXPECT_FALSE(text.pageKind);

    // Nineteen characters count as a scanned page: the text layer is dropped, and with nothing read from the page
    // pictures the reading is marked incomplete.
    const QByteArray nineteen = samplePdf({linePage(u"Nineteen characters"_s)});
    const FileContent scanned = readPdf(folder, "nineteen.pdf", nineteen);
    EXPECT_EQ(scanned.pageCount, 1);
    EXPECT_TRUE(scanned.scanned);
    EXPECT_TRUE(scanned.text.isEmpty());
    EXPECT_TRUE(scanned.wordsMissed);
    // With no page reading, the headings stay those of the text layer.
    EXPECT_EQ(scanned.headings, QStringList{u"Nineteen characters"_s});

    // What the page picture reads is the text.
    const FileContent read = readPdf(folder, "read.pdf", nineteen, reading({u"Nineteen characters read"_s}));
    EXPECT_TRUE(read.scanned);
    EXPECT_EQ(read.text, u"Nineteen characters read"_s);
    EXPECT_FALSE(read.wordsMissed);

    const FileContent blank = readPdf(folder, "blank.pdf", samplePdf({PdfPage{}, PdfPage{}, PdfPage{}}));
    EXPECT_EQ(blank.pageCount, 3);
    EXPECT_TRUE(blank.scanned);
    EXPECT_TRUE(blank.wordsMissed);
    // Pages read without a word are read, not missed.
    const FileContent empty = readPdf(folder, "empty.pdf", samplePdf({PdfPage{}}), reading({}));
    EXPECT_TRUE(empty.text.isEmpty());
    EXPECT_FALSE(empty.wordsMissed);
}

TEST(PdfReading, FirstThreePagesAndTheLastPagesEnd)
{
    const TempFolder folder;
    const QList<PdfPage> three{textPage(u"one"_s, 3), textPage(u"two"_s, 3), textPage(u"three"_s, 3)};
    const FileContent short_ = readPdf(folder, "three.pdf", samplePdf(three));
    EXPECT_EQ(short_.pageCount, 3);
    EXPECT_TRUE(short_.text.startsWith(u"one 0 word"_s));
    EXPECT_TRUE(short_.text.contains(u"\nthree 2 word"_s));
    EXPECT_FALSE(short_.text.contains(QChar(0x2026)));

    // Four pages: the first 4500 characters of pages 1 to 3, a line break, the last 1500 of page 4.
    QList<PdfPage> four{textPage(u"alpha"_s, 30), textPage(u"beta"_s, 30), textPage(u"gamma"_s, 30),
                        textPage(u"omega"_s, 40)};
    four.last().texts.append({u"THE END"_s, 8, 36, 20});
    const FileContent long_ = readPdf(folder, "four.pdf", samplePdf(four));
    EXPECT_EQ(long_.pageCount, 4);
    EXPECT_TRUE(long_.text.startsWith(u"alpha 0 word"_s));
    EXPECT_TRUE(long_.text.endsWith(u"THE END"_s));
    EXPECT_TRUE(long_.text.contains(u"beta 0 word"_s));
    EXPECT_FALSE(long_.text.contains(u"gamma 29 word"_s));
    EXPECT_FALSE(long_.text.contains(u"omega 0 word"_s));
    EXPECT_LE(graphemeCount(long_.text), 4500 + 1 + 1500);
    EXPECT_GE(graphemeCount(long_.text), 5800);

    // A first page of more than 5999 characters keeps pages 2 and 3 out.
    const QList<PdfPage> full{textPage(u"big"_s, 80), linePage(u"SECOND PAGE TEXT"_s), linePage(u"THIRD PAGE TEXT"_s)};
    const FileContent first = readPdf(folder, "full.pdf", samplePdf(full));
    EXPECT_FALSE(first.text.contains(u"SECOND"_s));
    EXPECT_FALSE(first.text.contains(u"THIRD"_s));
    EXPECT_TRUE(first.text.contains(QChar(0x2026))); // cut by the clean-up
}

TEST(PdfReading, CancelledReadingStopsBeforeTheNextPage)
{
    const TempFolder folder;
    const FileUrl url =
        FileUrl::fromPath(folder.write("four.pdf", samplePdf({textPage(u"alpha"_s, 30), textPage(u"beta"_s, 30),
                                                              textPage(u"gamma"_s, 30), textPage(u"omega"_s, 40)})));
    EXPECT_TRUE(test::await(PdfReading::readPDF(url, {})).text.startsWith(u"alpha 0 word"_s));

    OperationContext cancelled;
    cancelled.cancel.cancel();
    const FileContent given = test::await(PdfReading::readPDF(url, cancelled));
    EXPECT_EQ(given.pageCount, 4);
    EXPECT_TRUE(given.text.isEmpty());
    EXPECT_TRUE(given.headings.isEmpty());
    EXPECT_FALSE(given.scanned) << "a reading given up on is no scan";
    EXPECT_FALSE(given.wordsMissed);
}

TEST(PdfReading, TitleAndHeadings)
{
    const TempFolder folder;
    PdfPage page;
    page.texts = {{u"Annual Report"_s, 24, 72, 740},
                  {u"Small print before the body"_s, 9, 72, 700},
                  {u"Body text line one of the report"_s, 10, 72, 680},
                  {u"Body text line two of the report"_s, 10, 72, 668},
                  {u"Late Big Line"_s, 30, 72, 400}};
    const FileContent content =
        readPdf(folder, "report.pdf", samplePdf({page}, titled(u"Microsoft Word - annual_report.docx"_s)));
    EXPECT_EQ(content.documentTitle, u"annual report"_s);
    EXPECT_EQ(content.headings, QStringList{u"Annual Report"_s});

    const FileContent noTitle = readPdf(folder, "web.pdf", samplePdf({page}, titled(u"index.html"_s)));
    EXPECT_FALSE(noTitle.documentTitle);
}

TEST(PdfReading, TypedLinesFollowThePagesLines)
{
    const TempFolder folder;
    PdfPage page;
    page.texts = {{u"Big Heading"_s, 20, 72, 700},
                  {u"left"_s, 10, 72, 600},
                  {u"right"_s, 10, 95, 600},
                  {u"below"_s, 10, 72, 580}};
    const QByteArray pdf = samplePdf({page});
    const QString path = folder.write("lines.pdf", pdf);
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    ASSERT_TRUE(document);
    const std::unique_ptr<poppler::page> first = firstPage(*document);
    ASSERT_TRUE(first);
    const QList<TextReading::TypedLine> lines = PdfReading::typedLines(pdf, 0);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).text, u"Big Heading"_s);
    EXPECT_NEAR(lines.at(0).size, 20, 0.5);
    EXPECT_EQ(lines.at(1).text, u"left right"_s);
    EXPECT_EQ(lines.at(2).text, u"below"_s);

    // The page picture fits 1800 × 1800 with the page's proportions, upright.
    const QImage portrait = PdfReading::pagePicture(*first);
    EXPECT_LE(portrait.width(), 1800);
    EXPECT_LE(portrait.height(), 1800);
    EXPECT_GE(portrait.height(), 1790);
    EXPECT_NEAR(double(portrait.width()) / portrait.height(), 612.0 / 792.0, 0.01);
}

TEST(PdfReading, LinesEndWherePopplerEndsThem)
{
    struct Case
    {
        const char *name;
        QList<PdfText> texts;
        QList<TextReading::TypedLine> lines;
    };
    const Case cases[] = {
        // A logo letter on the baseline of the large title beside it.
        {"logo",
         {{u"N"_s, 12, 72, 700}, {u"INVOICE"_s, 26, 90, 700}, {u"Invoice number 1234 dated 2 May"_s, 12, 72, 650}},
         {{u"N"_s, 12}, {u"INVOICE"_s, 26}, {u"Invoice number 1234 dated 2 May"_s, 12}}},
        // Two blocks of a ticket's head on one baseline.
        {"blocks",
         {{u"SkyBridge Airlines"_s, 14, 72, 740},
          {u"BOARDING PASS"_s, 14, 220, 740},
          {u"Passenger Ann Example seat 12A"_s, 10, 72, 700}},
         {{u"SkyBridge Airlines"_s, 14}, {u"BOARDING PASS"_s, 14}, {u"Passenger Ann Example seat 12A"_s, 10}}},
        // A label and its value set far apart in one run of text.
        {"gap", {{u"Total:     12.50"_s, 10, 72, 700}}, {{u"Total:"_s, 10}, {u"12.50"_s, 10}}},
        // Ordinary and wide word spacing keep a line whole.
        {"spacing", {{u"Monthly  statement  for"_s, 10, 72, 700}}, {{u"Monthly statement for"_s, 10}}},
    };
    const TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TextReading::TypedLine> lines = PdfReading::typedLines(samplePdf({PdfPage{c.texts}}), 0);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (qsizetype k = 0; k < lines.size(); ++k) {
            EXPECT_EQ(lines.at(k).text, c.lines.at(k).text) << k;
            EXPECT_NEAR(lines.at(k).size, c.lines.at(k).size, 0.5) << k;
        }
    }

    // The title beside the logo letter is the page's heading.
    PdfPage invoice{cases[0].texts};
    invoice.texts.append({{u"Due on receipt"_s, 12, 72, 634}, {u"Thank you for your order"_s, 12, 72, 618}});
    EXPECT_EQ(readPdf(folder, "invoice.pdf", samplePdf({invoice})).headings, QStringList{u"INVOICE"_s});
}

namespace {

// Text set as office programs and billing systems set it: each piece in its own box on an upright A4 page, in points
// from its top left, in DejaVu Sans. A piece turned a quarter (90) reads down the page.
struct Drawn
{
    QString text;
    QRectF box;
    Qt::Alignment alignment = Qt::AlignLeft;
    double size = 10;
    int page = 0;
    int turn = 0;
};

// The pieces written with Qt's PDF writer on pages turned `turn` degrees clockwise, as a sideways scan or a
// landscape print is.
QByteArray drawnPdf(const QList<Drawn> &pieces, int turn)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    const QPageLayout::Orientation orientation = turn % 180 == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
    QTransform turned;
    turned.rotate(turn);
    const QRectF upright = QPageSize(QPageSize::A4).rectPoints();
    const QRectF onPage = turned.mapRect(upright);
    turned *= QTransform::fromTranslate(-onPage.left(), -onPage.top());
    QPainter painter(&writer);
    int page = 0;
    for (const Drawn &piece : pieces) {
        for (; page < piece.page; ++page)
            writer.newPage();
        QFont font(u"DejaVu Sans"_s);
        font.setPointSizeF(piece.size);
        painter.setFont(font);
        QTransform placed;
        placed.translate(piece.box.left(), piece.box.top());
        placed.rotate(piece.turn);
        painter.setTransform(placed * turned);
        painter.drawText(QRectF(QPointF(), piece.box.size()), int(piece.alignment | Qt::AlignTop), piece.text);
    }
    painter.end();
    return bytes;
}

Drawn leftColumn(const QString &text, double top, double size = 10)
{
    return {text, QRectF(50, top, 250, 60), Qt::AlignLeft, size};
}

Drawn rightColumn(const QString &text, double top)
{
    return {text, QRectF(330, top, 215, 60)};
}

// Set flush against the right margin.
Drawn amount(const QString &text, double top, double size = 10)
{
    return {text, QRectF(300, top, 245, 60), Qt::AlignRight, size};
}

// A two-column invoice: the seller's letterhead at the left, the customer's block at the right, amounts at the right
// margin, and a cell of two lines beside a cell of one.
const QList<Drawn> invoice{
    leftColumn(u"Acme Supplies Ltd"_s, 40, 18),
    leftColumn(u"12 Harbour Road\nLeeds LS1 4AB"_s, 80),
    rightColumn(u"Bill to\nJane Example\n4 Elm Street, York"_s, 80),
    leftColumn(u"Invoice 2024-117"_s, 150),
    amount(u"Date: 3 May 2024"_s, 150),
    leftColumn(u"Item"_s, 190),
    amount(u"Amount"_s, 190),
    leftColumn(u"Desk lamp"_s, 206),
    amount(u"90.00"_s, 206),
    leftColumn(u"Swivel chair"_s, 222),
    amount(u"1,144.00"_s, 222),
    leftColumn(u"Total"_s, 250, 12),
    amount(u"1,234.00"_s, 250, 12),
    leftColumn(u"Delivery to\nWarehouse 3"_s, 290),
    rightColumn(u"Paid by card"_s, 290),
};

const QStringList invoiceLines{
    u"Acme Supplies Ltd"_s,
    u"12 Harbour Road Bill to"_s,
    u"Leeds LS1 4AB Jane Example"_s,
    u"4 Elm Street, York"_s,
    u"Invoice 2024-117 Date: 3 May 2024"_s,
    u"Item Amount"_s,
    u"Desk lamp 90.00"_s,
    u"Swivel chair 1,144.00"_s,
    u"Total 1,234.00"_s,
    u"Delivery to Paid by card"_s,
    u"Warehouse 3"_s,
};

} // namespace

TEST(PdfReading, WordsOnOneBaselineMakeOneLine)
{
    struct Case
    {
        const char *name;
        QList<Drawn> pieces;
        int turn;
        QStringList lines;
    };
    QList<Drawn> withNote = invoice;
    // A company's registration printed up the left edge, as many invoices carry it.
    withNote.append({u"Registered in England 01234567"_s, QRectF(24, 700, 400, 20), Qt::AlignLeft, 7, 0, -90});
    const Case cases[] = {
        {"two columns", invoice, 0, invoiceLines},
        {"turned right", invoice, 90, invoiceLines},
        {"turned left", invoice, 270, invoiceLines},
        {"upside down", invoice, 180, invoiceLines},
        {"margin note", withNote, 0, invoiceLines + QStringList{u"Registered in England 01234567"_s}},
        {"pages",
         {leftColumn(u"Statement of account"_s, 40),
          leftColumn(u"Subtotal"_s, 100),
          amount(u"1,000.00"_s, 100),
          {u"Shipping"_s, QRectF(50, 60, 250, 60), Qt::AlignLeft, 10, 1},
          {u"234.00"_s, QRectF(300, 60, 245, 60), Qt::AlignRight, 10, 1},
          {u"Total due"_s, QRectF(50, 60, 250, 60), Qt::AlignLeft, 10, 2},
          {u"1,234.00"_s, QRectF(300, 60, 245, 60), Qt::AlignRight, 10, 2}},
         0,
         {u"Statement of account"_s, u"Subtotal 1,000.00"_s, u"Shipping 234.00"_s, u"Total due 1,234.00"_s}},
    };
    const TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FileContent content =
            readPdf(folder, u"%1.pdf"_s.arg(QString::fromLatin1(c.name)), drawnPdf(c.pieces, c.turn));
        EXPECT_FALSE(content.scanned);
        EXPECT_EQ(content.text.toStdString(), c.lines.join(u'\n').toStdString());
    }
}

TEST(PdfReading, FirstPageIsLaidOutOnce)
{
    const TempFolder folder;
    // The reader silences poppler once, at its first reading; the count starts after it.
    readPdf(folder, "first.pdf", samplePdf({linePage(u"The reader's first document"_s)}));
    std::atomic<int> reports = 0;
    poppler::set_debug_error_function(
        [](const std::string &message, void *closure) {
            // Poppler reports the unknown operator each time it goes through the page.
            if (message.find("Zz") != std::string::npos)
                ++*static_cast<std::atomic<int> *>(closure);
        },
        &reports);
    PdfPage page;
    page.texts = {{u"Quarterly Report"_s, 24, 72, 740},
                  {u"Sales rose in every region"_s, 10, 72, 700},
                  {u"Costs stayed where they were"_s, 10, 72, 688}};
    page.operators = "Zz\n";
    const FileContent content = readPdf(folder, "report.pdf", samplePdf({page}));
    poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
    EXPECT_EQ(content.text, u"Quarterly Report\nSales rose in every region\nCosts stayed where they were"_s);
    EXPECT_EQ(content.headings, QStringList{u"Quarterly Report"_s});
    EXPECT_EQ(reports, 1);
}

TEST(PdfReading, LockedAndEncryptedDocuments)
{
    const TempFolder folder;
    const QList<PdfPage> pages{linePage(u"Confidential statement for March"_s), PdfPage{}};

    const FileContent locked = readPdf(folder, "locked.pdf", samplePdf(pages, titled(u"Statement"_s, "secret")));
    EXPECT_EQ(locked.pageCount, 2);
    EXPECT_EQ(locked.locked, true);
    EXPECT_TRUE(locked.text.isEmpty());
    EXPECT_FALSE(locked.documentTitle);
    EXPECT_TRUE(locked.headings.isEmpty());
    EXPECT_FALSE(locked.scanned);

    // Encrypted for the empty password: read like any other document.
    const FileContent open = readPdf(folder, "open.pdf", samplePdf(pages, titled(u"Statement"_s, "")));
    EXPECT_EQ(open.pageCount, 2);
    EXPECT_FALSE(open.locked);
    EXPECT_EQ(open.documentTitle, u"Statement"_s);
    EXPECT_EQ(open.text, u"Confidential statement for March"_s);
}

// The search index's text of a PDF: poppler's own, of the first pages only, pages without text left out.
TEST(PdfReading, LeadingTextOfTheFirstPages)
{
    const QByteArray pdf = samplePdf({linePage(u"Opening words"_s), PdfPage{}, linePage(u"Closing words"_s)});
    const QString two = PdfReading::leadingText(pdf, 2);
    const QString three = PdfReading::leadingText(pdf, 3);
    EXPECT_TRUE(two.contains(u"Opening words"_s) && !two.contains(u"Closing"_s)) << two.toStdString();
    EXPECT_TRUE(three.contains(u"Opening words"_s) && three.contains(u"Closing words"_s)) << three.toStdString();
    EXPECT_FALSE(three.contains(u"\n\n\n"_s)) << three.toStdString();
    const std::vector<std::pair<const char *, QByteArray>> unread{
        {"locked", samplePdf({linePage(u"Confidential"_s)}, titled({}, "secret"))},
        {"damaged", pdf.left(200)},
        {"empty", QByteArray()},
    };
    for (const auto &[name, bytes] : unread)
        EXPECT_EQ(PdfReading::leadingText(bytes, 2), QString()) << name;
}

TEST(PdfReading, DamagedFilesGiveEmptyOrPartialReadings)
{
    const TempFolder folder;
    EXPECT_FALSE(readPdf(folder, "empty.pdf", QByteArray()).pageCount);
    EXPECT_FALSE(test::await(PdfReading::readPDF(FileUrl::fromPath(folder.filePath("missing.pdf")), {})).pageCount);
    EXPECT_FALSE(test::await(PdfReading::readPDF(FileUrl::fromPath(folder.path()), {})).pageCount);

    QByteArray noise(20000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : noise)
        byte = char(generator.bounded(256));
    const FileContent random = readPdf(folder, "random.pdf", noise);
    EXPECT_FALSE(random.pageCount);
    EXPECT_TRUE(random.text.isEmpty());

    // Cut anywhere, a document gives what it still holds and never fails.
    const QByteArray whole = samplePdf({textPage(u"kept"_s, 10), textPage(u"lost"_s, 10)}, titled(u"Cut short"_s));
    for (const qsizetype length : {qsizetype(9), whole.size() / 4, whole.size() / 2, whole.size() - 30}) {
        const FileContent cut = readPdf(folder, u"cut%1.pdf"_s.arg(length), whole.left(length));
        EXPECT_GE(cut.pageCount.value_or(0), 0) << length;
        EXPECT_FALSE(cut.locked) << length;
    }

    // A page tree that claims a billion pages is read by the pages it has: going through the claim would take hours,
    // where a busy machine takes seconds.
    const auto claiming = [&](const QString &name, int pages) {
        PdfOptions claim;
        claim.claimedPageCount = pages;
        const QString path = folder.write(name, samplePdf({linePage(u"The only real page of text"_s)}, claim));
        return FileUrl::fromPath(path);
    };
    const FileUrl billion = claiming(u"huge.pdf"_s, 1'000'000'000);
    QElapsedTimer clock;
    clock.start();
    const FileContent content = test::await(PdfReading::readPDF(billion, {}));
    EXPECT_LT(clock.elapsed(), test::patience());
    EXPECT_FALSE(content.locked);
}

TEST(PdfReading, TitlesWithoutAByteOrderMarkArePdfDocEncoded)
{
    struct Case
    {
        QByteArray stored;
        QString title;
    };
    const Case cases[] = {
        {"Minutes \x84 March", u"Minutes \u2014 March"_s},
        {"Price list \xA0 2024", u"Price list \u20AC 2024"_s},
        {"\x8DQuoted\x8E and \x8Fsingle\x90", u"\u201CQuoted\u201D and \u2018single\u2019"_s},
        {"\x80 Agenda \x85 draft", u"\u2022 Agenda \u2013 draft"_s},
        {"Brand\x92 guide", u"Brand\u2122 guide"_s},
        {"\x93nancial o\x94ow", u"\uFB01nancial o\uFB02ow"_s},
        {"Caf\xE9 menu", u"Caf\u00E9 menu"_s},
        {QByteArray::fromHex("FEFF005300E90020201400200032003000320034"), u"S\u00E9 \u2014 2024"_s},
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9 \xE2\x80\x94 menu",
         u"Caf\u00E9 \u2014 menu"_s},
    };
    const TempFolder folder;
    for (const Case &c : cases) {
        const PdfOptions options = titled(QString::fromLatin1(c.stored));
        const QByteArray pdf = samplePdf({linePage(u"A document with a title of its own"_s)}, options);
        EXPECT_EQ(readPdf(folder, "titled.pdf", pdf).documentTitle, c.title) << c.stored.toHex().toStdString();
    }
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
        {u"  Microsoft Word - my_cv_2024.docx \n"_s, u"my cv 2024"_s},
        {u"Microsoft Excel - Budget.XLSX"_s, u"Budget"_s},
        {u"Microsoft PowerPoint - Deck.key"_s, u"Deck"_s},
        {u"Microsoft Word - Microsoft Word - x.doc"_s, u"Microsoft Word - x"_s},
        {u"Report.pdf"_s, u"Report"_s},
        {u"Report.final"_s, u"Report.final"_s},
        {u"index.HTML"_s, std::nullopt},
        {u"photo.jpeg"_s, std::nullopt},
        {u"https://example.com/a"_s, std::nullopt},
        {u"file:report"_s, std::nullopt},
        {u"/Users/me/report.pdf"_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {long119, long119},
        {long119 + u'a', std::nullopt},
        {long119 + u".pdf"_s, long119},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfReading::cleanDocumentTitle(c.title), c.expected) << c.title.toStdString();
}

TEST(PdfReading, ReadingMeasuresUsedForPages)
{
    Eyes::Reading reading;
    reading.lines = {u"ACME"_s, u"Total:"_s, u"12.50"_s, u"Thanks"_s};
    reading.heights = {0.08, 0.04, 0.04, 0.04};
    reading.tops = {0.05, 0.5, 0.505, 0.7};
    reading.lefts = {0.1, 0.1, 0.6, 0.1};
    reading.rights = {0.5, 0.3, 0.8, 0.4};
    EXPECT_EQ(reading.headings(), QStringList{u"ACME"_s});
    EXPECT_EQ(reading.rowLines(), (QStringList{u"ACME"_s, u"Total: 12.50"_s, u"Thanks"_s}));

    // The value left of its label, or on another row, stays alone.
    Eyes::Reading apart = reading;
    apart.lefts[2] = 0.0;
    apart.rights[2] = 0.09;
    EXPECT_EQ(apart.rowLines(), reading.lines);

    Eyes::Reading two;
    two.lines = {u"a"_s, u"b"_s};
    EXPECT_EQ(two.headings(), two.lines);

    struct Case
    {
        QString line;
        bool label;
        bool value;
    };
    const Case cases[] = {
        {u"Amount due"_s, true, false},   {u"Invoice date"_s, false, false},
        {u"Invoice no:"_s, true, false},  {u"Total 12.50"_s, false, true},
        {u"12.50"_s, false, true},        {u"3 400"_s, false, true},
        {u"Tel: 0123"_s, false, false},   {u"EUR 1.234,56 total"_s, false, false},
        {u"\u5408\u8A08"_s, true, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Eyes::Reading::looksLikeLabel(c.line), c.label) << c.line.toStdString();
        EXPECT_EQ(Eyes::Reading::looksLikeValue(c.line), c.value) << c.line.toStdString();
    }
}

namespace {

class PdfReadingThroughCache : public testing::Test
{
protected:
    void SetUp() override { ContentCache::shared().use(FileUrl::fromPath(caches.filePath(u"content-cache.plist"_s))); }
    void TearDown() override { ContentCache::shared().use(std::nullopt); }

    const TempFolder folder;
    const TempFolder caches;
};

} // namespace

TEST_F(PdfReadingThroughCache, ScannedReadingIsKeptLikeAnyOther)
{
    const QString path = folder.write("scan.pdf", samplePdf({PdfPage{}, PdfPage{}}));
    const FileFacts facts = FileInspector::facts(FileUrl::fromPath(path));
    const FileContent first = test::await(ContentReader::read(facts, {}));
    EXPECT_TRUE(first.scanned);
    EXPECT_EQ(first.pageCount, 2);

    // With the file's bytes gone, only the kept reading still shows its pages: it is not drawn again.
    overwriteKeepingStamp(path, ' ');
    const FileContent again = test::await(ContentReader::read(facts, {}));
    EXPECT_TRUE(again.scanned);
    EXPECT_EQ(again.pageCount, 2);

    // The deeper reading still reads a reading that missed words afresh.
    FileContent missed = again;
    missed.wordsMissed = true;
    EXPECT_FALSE(test::await(ContentReader::deepen(missed, facts, {})).pageCount);
}

TEST(PdfReading, OnlyRegularFilesAreOpened)
{
    const TempFolder folder;
    const QString pdf = folder.write("real.pdf", samplePdf({linePage(u"A real document with enough words"_s)}));
    const QString pipe = folder.filePath(u"pipe.pdf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = folder.filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(pdf, link));
    // A pipe put where a file was, a device: neither is opened as a document, and neither holds the reader up.
    for (const QString &path : {pipe, u"/dev/zero"_s}) {
        SCOPED_TRACE(path.toStdString());
        const FileUrl url = FileUrl::fromPath(path);
        FileContent content;
        EXPECT_NO_THROW(
            content = test::await(withTimeout(10.0, [url](CancelToken) { return PdfReading::readPDF(url, {}); })));
        EXPECT_FALSE(content.pageCount);
        EXPECT_TRUE(content.isEmpty());
    }
    // A link reaches its document, as the content reader's regular-file check follows it.
    EXPECT_EQ(test::await(PdfReading::readPDF(FileUrl::fromPath(link), {})).pageCount, 1);
}

TEST(PdfReading, OnlyTheStartOfALargeFileIsRead)
{
    // An unfinished download (sparse, so the test stays cheap) whose end already holds a whole other document.
    // Poppler goes by the end it finds, and searches a file without one through to its last byte.
    const TempFolder folder;
    const QString path = folder.write("download.pdf", samplePdf({textPage(u"part"_s, 20)}));
    PdfOptions atTheEnd;
    atTheEnd.at = qint64(1) << 30;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(atTheEnd.at));
    ASSERT_GT(file.write(samplePdf({linePage(u"The document at the end"_s)}, atTheEnd)), 0);
    file.close();
    const FileContent content = test::await(PdfReading::readPDF(FileUrl::fromPath(path), {}));
    EXPECT_EQ(content.pageCount, 1);
    EXPECT_TRUE(content.text.startsWith(u"part 0 word"_s)) << content.text.left(80).toStdString();
}
