// Tests of the stack splitter: page numbers, titles, boundaries, and the documents written beside the stack.
#include "Foundation/PellamError.h"
#include "Reading/Documents/PDFSplitter.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;
using PDFSplitter::Part;

namespace {

// At 59 characters, with no digits in it, this line is long enough for a page holding only it to
// be put to the model, while "Notes" in the boundary cases is not. It is also usable as a title,
// which the stack without numbers relies on.
const QString filler = u"Body text that runs on well past forty characters of words."_s;

} // namespace

namespace pellam::PDFSplitter {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of Part;
// inside the unnamed namespace it would not be found and a failure would show raw bytes. A part of
// the first two pages prints as "0...1 Electricity Bill March".
void PrintTo(const Part &part, std::ostream *out)
{
    *out << part.pages.lower << "..." << part.pages.upper << " " << part.title.toStdString();
}
} // namespace pellam::PDFSplitter

namespace {

TEST(PDFSplitterPageNumber, isReadFromShortOrPageLines)
{
    // Each text is paired with its page and page count, or with nothing when no number should be
    // believed. "0 of 3" and "4 of 3" are refused because the page must lie between 1 and the
    // count. "1234/5678" would pass that rule and is refused all the same, so four-digit pairs are
    // not page numbers.
    const QList<std::pair<QString, std::optional<std::pair<int, int>>>> cases{
        {u"1/2"_s, std::pair(1, 2)},
        {u"Page 2 of 3"_s, std::pair(2, 3)},
        {u"PAGE 12 OF 100 — see overleaf"_s, std::pair(12, 100)},
        {u"Invoice 1/3"_s, std::pair(1, 3)},         // 11 characters: short enough without "page"
        {u"Total of items 1/3 due"_s, std::nullopt}, // 22 characters, no "page"
        {u"0 of 3"_s, std::nullopt},
        {u"4 of 3"_s, std::nullopt},
        {u"1234/5678"_s, std::nullopt},
        {u"Title\nline two\nline three\nline four\nbody\nbody\nend one\nend two\nend three\n2 / 4"_s, std::pair(2, 4)},
        {u"Title\nline two\nline three\nline four\n1/2\nbody\nend one\nend two\nend three\nend four"_s,
         std::nullopt}, // the fifth of ten lines is neither among the first nor the last four
        {u"\n\n2 of 2\n\n"_s, std::pair(2, 2)},
        {u"Title\n                                        3/4"_s, std::pair(3, 4)}, // centred by the layout
        {QString(), std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(PDFSplitter::pageNumber(text), expected) << text.toStdString();
}

TEST(PDFSplitterTitle, comesFromTheFirstUsableLine)
{
    // Lines that are only a page number, digits or signs never become the title. "ACME" is passed
    // over for the longer line after it, yet the single word "Welcome" is taken where the other
    // lines are a page number and digits. With nothing usable, or no text at all, the fallback
    // comes back unchanged.
    const QList<std::tuple<QString, QString>> cases{
        {u"  Electricity Bill March  \nAccount 123"_s, u"Electricity Bill March"_s},
        {u"ACME\nPage 1 of 2\nDelivery note for order 5512"_s, u"Delivery note for order 5512"_s},
        {u"1/2\nWelcome\n12 34"_s, u"Welcome"_s},
        {u"1/2\n12 34\n=="_s, u"Fallback 3"_s},
        {u"one two three four five six seven eight nine\nx"_s, u"one two three four five six seven eight nine"_s},
        {QString(), u"Fallback 3"_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(PDFSplitter::title(text, u"Fallback 3"_s), expected) << text.toStdString();
}

TEST(PDFSplitterTitle, isShortenedBetweenWords)
{
    // The line is 17 + 12 * 13 = 173 characters, so it has to be cut. Within 80 characters there
    // is room for four whole repeats, which makes 17 + 4 * 13 - 1 = 68.
    const QString title = PDFSplitter::title(u"Annual statement "_s + u"verylongword "_s.repeated(12), {});
    EXPECT_LE(title.size(), 80);
    EXPECT_TRUE(title.startsWith(u"Annual statement verylongword"_s));
    // Ending on the whole word shows that the cut neither splits a word nor leaves a space behind.
    EXPECT_TRUE(title.endsWith(u"verylongword"_s));
}

// A model that answers as told, or fails; it notes each question.
struct FakeModel
{
    std::optional<bool> continues; // none: the question fails
    // Shared, because question() copies the whole model into its lambda: the copy appends to the
    // same list, so the test can read the questions from its own FakeModel afterwards.
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();

    PDFSplitter::Continues question() const
    {
        // The model is captured by value, so the callable doesn't depend on the FakeModel it came
        // from, which may be a temporary. The two texts are taken by value too, because a
        // coroutine keeps its own copies of such parameters for as long as it runs.
        return [*this](QString end, QString start) -> QCoro::Task<bool> {
            // Noted before the failure below, so a question that fails still counts as asked. The
            // bar parts the two texts again in the tests, which works as long as neither text
            // holds one.
            asked->append(end + u'|' + start);
            // Thrown inside a coroutine, the exception is kept in the task and reaches the
            // splitter only where it awaits the answer.
            if (!continues)
                throw std::runtime_error("the model is unavailable");
            co_return *continues;
        };
    }
};

// One pair of neighbouring pages and what should come of it. `starts` has the opposite sense to
// the model's answer: a model that says true, the document continues, leads to false here.
struct BoundaryCase
{
    const char *name;
    QString page;
    QString previous;
    // With none, the splitter gets an empty question and must decide without a model.
    std::optional<FakeModel> model;
    bool starts;
    bool asked;
};

TEST(PDFSplitterBoundary, followsPageNumbersThenTheModel)
{
    // In each row where the model should not be asked, its answer would give the wrong result, so
    // a splitter that listened to it would fail on `starts` as well as on `asked`. When nothing
    // decides, because the model fails, is absent or the page is too short to ask about, the page
    // stays with the one before. That also holds for the nearly blank page after "3/3", though a
    // full page there starts a new document.
    const BoundaryCase cases[] = {
        {"firstOfNumbered", u"Page 1 of 3\n"_s + filler, filler, FakeModel{true}, true, false},
        {"secondOfNumbered", u"Page 2 of 3\n"_s + filler, filler, FakeModel{false}, false, false},
        {"afterLastPage", filler, u"Page 3 of 3\n"_s + filler, FakeModel{true}, true, false},
        {"almostBlankAfterLastPage", u"Thank you"_s, u"3/3"_s, FakeModel{false}, false, false},
        {"modelSaysSame", filler, filler, FakeModel{true}, false, true},
        {"modelSaysNew", filler, filler, FakeModel{false}, true, true},
        {"modelFails", filler, filler, FakeModel{std::nullopt}, false, true},
        {"shortPageNotAsked", u"Notes"_s, filler, FakeModel{false}, false, false},
        {"noModel", filler, filler, std::nullopt, false, false},
    };
    for (const BoundaryCase &c : cases) {
        const PDFSplitter::Continues question = c.model ? c.model->question() : PDFSplitter::Continues();
        EXPECT_EQ(test::await(PDFSplitter::startsNewDocument(c.page, c.previous, question)), c.starts) << c.name;
        // Without a model there is no list of questions to look at.
        if (c.model)
            EXPECT_EQ(!c.model->asked->isEmpty(), c.asked) << c.name;
    }
}

TEST(PDFSplitterBoundary, asksWithTheEndAndTheStartOfThePages)
{
    // The previous page has 703 characters and gives its last 500, 497 of them "a" before "END".
    // The new page has 705 and gives its first 600, "START" and 595 of "b". The markers show that
    // the cuts fall on the sides away from the boundary.
    const FakeModel model{true};
    const QString previous = QString(700, u'a') + u"END"_s;
    const QString page = u"START"_s + QString(700, u'b');
    (void)test::await(PDFSplitter::startsNewDocument(page, previous, model.question()));
    // Fatal on failure, because front() below needs a question to be there.
    ASSERT_EQ(model.asked->size(), 1);
    const QStringList halves = model.asked->front().split(u'|');
    EXPECT_EQ(halves[0], QString(497, u'a') + u"END"_s);
    EXPECT_EQ(halves[1], u"START"_s + QString(595, u'b'));
}

// Sets the lines in 12-point text from the top down. PDF heights grow upwards, so y falls by 20
// for each line: 740, 720, 700. The order of the list is therefore the order in which the page
// reads.
PdfPage page(const QStringList &lines)
{
    PdfPage made;
    double y = 740;
    for (const QString &line : lines) {
        made.texts.append({line, 12, 72, y});
        y -= 20;
    }
    return made;
}

QString writePdf(const TempFolder &folder, const QString &name, const QList<PdfPage> &pages)
{
    return folder.write(name, samplePdf(pages));
}

// Runs the whole search for parts on a file and waits for it. Left out, `continues` is empty, so
// only printed numbers can divide the stack.
QList<Part> partsOf(const QString &path, PDFSplitter::Continues continues = {})
{
    return test::await(PDFSplitter::parts(FileUrl::fromPath(path), std::move(continues)));
}

TEST(PDFSplitterParts, followTheNumberedPages)
{
    const TempFolder folder;
    const QString stack = writePdf(folder, u"scan.pdf"_s,
                                   {page({u"Electricity Bill March"_s, filler, u"1/2"_s}), page({filler, u"2/2"_s}),
                                    page({u"Delivery Note"_s, filler, u"1/1"_s})});
    // Page ranges count from 0 and include both ends, so {0, 1} is the first two pages. The title
    // comes from the first page of each part.
    EXPECT_EQ(partsOf(stack), (QList<Part>{{{0, 1}, u"Electricity Bill March"_s}, {{2, 2}, u"Delivery Note"_s}}));
}

TEST(PDFSplitterParts, askTheModelWhereNoNumberDecides)
{
    const TempFolder folder;
    // No page prints a number. Without a model the three pages stay one part; with a model that
    // denies each continuation they become three. The last page opens with two lines that can't be
    // titles, so its title is its third line.
    const QString stack = writePdf(
        folder, u"scan.pdf"_s,
        {page({u"Letter from the bank"_s, filler}), page({filler, filler}), page({u"12 34"_s, u"=="_s, filler})});
    EXPECT_EQ(partsOf(stack), (QList<Part>{{{0, 2}, u"Letter from the bank"_s}}));
    EXPECT_EQ(partsOf(stack, FakeModel{false}.question()),
              (QList<Part>{{{0, 0}, u"Letter from the bank"_s},
                           {{1, 1},
                            u"Body text that runs on well past forty"_s
                            u" characters of words."_s},
                           {{2, 2}, u"Body text that runs on well past forty characters of words."_s}}));
}

// A file of one page, one of 41 pages and one that is no PDF all come back as a single part named
// after the file, not after its text. The range {0, 0} for the 41 pages shows that they were not
// divided by their numbers, which would have given {0, 40}.
TEST(PDFSplitterParts, leaveOddFilesWhole)
{
    const TempFolder folder;
    QList<PdfPage> many;
    for (int i = 0; i < 41; ++i)
        many.append(page({u"Page %1 of 41"_s.arg(i + 1), filler}));
    const QList<std::pair<QString, QByteArray>> files{
        {u"single page.pdf"_s, samplePdf({page({u"1/1"_s})})},
        {u"forty-one.pdf"_s, samplePdf(many)},
        {u"not a pdf.pdf"_s, "plain words"},
    };
    for (const auto &[name, bytes] : files) {
        const QString path = folder.write(name, bytes);
        EXPECT_EQ(partsOf(path), (QList<Part>{{{0, 0}, QFileInfo(name).completeBaseName()}})) << name.toStdString();
    }
}

TEST(PDFSplitterParts, numberTheFallbackTitles)
{
    const TempFolder folder;
    const QString stack =
        writePdf(folder, u"scan.pdf"_s,
                 {page({u"Invoice One"_s, filler, u"1/1"_s}), page({u"Receipt Two"_s, filler, u"1/1"_s}),
                  page({u"12 34 56 78 90 12 34 56 78 90 12 34 56 78 90"_s, u"1/1"_s})});
    // The third part has only digits and a page number to offer, so it is called by its place in
    // the stack, counted from 1.
    EXPECT_EQ(partsOf(stack).back(), (Part{{2, 2}, u"Document 3"_s}));
}

// A full page of 8-point text, its title at the top and its printed number, if any, at the foot.
PdfPage densePage(const QString &title, const QString &number)
{
    // The title goes to the front of the list and the number to its end, so both the drawing order
    // and the height on the page put the number last.
    PdfPage made = textPage(title, 84);
    made.texts.prepend({title, 8, 36, 780});
    if (!number.isEmpty())
        made.texts.append({number, 8, 300, 12});
    return made;
}

// Numbers printed centred at the foot of pages far longer than the text kept of their tops still decide.
TEST(PDFSplitterParts, followNumbersAtTheFootOfDensePages)
{
    // No model is passed, so the numbers alone must divide these stacks. An empty string means a
    // page without a printed number: in "threeThenOne" the fourth page starts a part of its own
    // because the page before it says 3 of 3.
    const struct
    {
        const char *name;
        QStringList numbers;
        QList<Part::Pages> parts;
    } cases[] = {
        {"oneOfFour", {u"1/4"_s, u"2/4"_s, u"3/4"_s, u"4/4"_s}, {{0, 3}}},
        {"twoOfTwo", {u"1/2"_s, u"2/2"_s, u"1/2"_s, u"2/2"_s}, {{0, 1}, {2, 3}}},
        {"threeThenOne", {u"Page 1 of 3"_s, u"Page 2 of 3"_s, u"Page 3 of 3"_s, {}}, {{0, 2}, {3, 3}}},
        {"eachAlone", {u"1/1"_s, u"1/1"_s, u"1/1"_s}, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const auto &c : cases) {
        const TempFolder folder;
        QList<PdfPage> pages;
        for (qsizetype index = 0; index < c.numbers.size(); ++index)
            pages.append(densePage(u"Paper %1"_s.arg(index), c.numbers[index]));
        QList<Part::Pages> found;
        for (const Part &part : partsOf(writePdf(folder, u"scan.pdf"_s, pages)))
            found.append(part.pages);
        EXPECT_EQ(found, c.parts) << c.name;
    }
}

// Without numbers the model reads the true end of a dense page, not the middle where its top was cut.
TEST(PDFSplitterParts, askTheModelWithTheFootOfADensePage)
{
    // Two pages have one boundary, so there is one question, and the answer true keeps them
    // together. "First 83 word" belongs to the last of the 84 lines, which are counted from 0.
    const TempFolder folder;
    const FakeModel model{true};
    const QString stack = writePdf(folder, u"scan.pdf"_s, {densePage(u"First"_s, {}), densePage(u"Second"_s, {})});
    EXPECT_EQ(partsOf(stack, model.question()).size(), 1);
    ASSERT_EQ(model.asked->size(), 1);
    const QString end = model.asked->front().section(u'|', 0, 0);
    EXPECT_TRUE(end.contains(u"First 83 word"_s)) << end.toStdString();
    EXPECT_TRUE(model.asked->front().section(u'|', 1).startsWith(u"Second"_s)) << model.asked->front().toStdString();
}

// Gives -1 for a file that poppler can't load, a value no real count can equal. The loader hands
// over a raw pointer that the caller owns, hence the unique_ptr.
int pageCount(const QString &path)
{
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    return document ? document->pages() : -1;
}

QString firstPageText(const QString &path)
{
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    // Declared after the document, so the page is destroyed before the document it belongs to.
    const std::unique_ptr<poppler::page> first(document ? document->create_page(0) : nullptr);
    if (!first)
        return {};
    // The bytes carry no closing zero, so their size has to be passed along.
    const poppler::byte_array utf8 = first->text().to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks a file's structure with the qpdf tool, which exits with 0 only when it finds neither
// errors nor warnings. If the tool can't be started or runs out of time, the wait fails and so
// does the check. The exit status is looked at before the code, since the code means nothing after
// a crash.
bool qpdfChecks(const QString &path)
{
    QProcess check;
    check.start(u"qpdf"_s, {u"--check"_s, path});
    return check.waitForFinished(test::patience(60'000)) && check.exitStatus() == QProcess::NormalExit &&
           check.exitCode() == 0;
}

TEST(PDFSplitterSplit, writesEachDocumentBesideTheStackWithoutReplacing)
{
    const TempFolder folder;
    const QString stack = writePdf(folder, u"scan.pdf"_s,
                                   {page({u"First page one"_s}), page({u"First page two"_s}), page({u"Second paper"_s}),
                                    page({u"Third paper"_s})});
    const QByteArray stackBytes = contents(stack);
    // Takes the name that the first part would get, so the splitter has to choose "Gas Bill 2.pdf"
    // instead.
    const QString taken = folder.write(u"Gas Bill.pdf"_s, "someone else's file");

    // The titles also test the file names: "?*" leaves nothing usable and becomes "Document",
    // while the colon and slash of the third turn into " -" and "-". Its range 3 to 9 runs past
    // the last page, index 3, and is cut to the one page that exists.
    const QList<FileUrl> written = PDFSplitter::split(
        FileUrl::fromPath(stack), {{{0, 1}, u"Gas Bill"_s}, {{2, 2}, u"?*"_s}, {{3, 9}, u"Notes: March/April"_s}});

    const QStringList names{u"Gas Bill 2.pdf"_s, u"Document.pdf"_s, u"Notes - March-April.pdf"_s};
    ASSERT_EQ(written.size(), names.size());
    const QList<std::pair<int, QString>> expected{
        {2, u"First page one"_s}, {1, u"Second paper"_s}, {1, u"Third paper"_s}};
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(written[i], FileUrl::fromPath(folder.filePath(names[i])));
        EXPECT_TRUE(qpdfChecks(written[i].path())) << names[i].toStdString();
        EXPECT_EQ(pageCount(written[i].path()), expected[i].first) << names[i].toStdString();
        EXPECT_TRUE(firstPageText(written[i].path()).contains(expected[i].second)) << names[i].toStdString();
    }
    EXPECT_EQ(contents(taken), "someone else's file");
    EXPECT_EQ(contents(stack), stackBytes);
    // The exact list, hidden files included, shows that no temporary file stays behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"Document.pdf"_s, u"Gas Bill 2.pdf"_s, u"Gas Bill.pdf"_s, u"Notes - March-April.pdf"_s,
                           u"scan.pdf"_s}));
}

TEST(PDFSplitterSplit, failsWithTheFileItCouldNotUse)
{
    const TempFolder folder;
    const QString broken = folder.write(u"broken.pdf"_s, "plain words");
    try {
        (void)PDFSplitter::split(FileUrl::fromPath(broken), {{{0, 0}, u"A"_s}});
        FAIL() << "a file that is no PDF was split";
    } catch (const PellamError &error) {
        // When the stack itself can't be read, the error names the stack.
        EXPECT_EQ(error.kind(), PellamError::Kind::missing);
        EXPECT_EQ(error.url(), FileUrl::fromPath(broken));
    }

    const QString stack = writePdf(folder, u"scan.pdf"_s, {page({u"One"_s}), page({u"Two"_s})});
    // A range that begins past the last page fails, unlike one that only ends past it. The error
    // then names the file that was to be written. Parts are written in order and not taken back,
    // so "Kept.pdf" remains after the second part fails.
    try {
        (void)PDFSplitter::split(FileUrl::fromPath(stack), {{{0, 0}, u"Kept"_s}, {{5, 7}, u"Beyond"_s}});
        FAIL() << "a part without pages was written";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.url(), FileUrl::fromPath(folder.filePath(u"Beyond.pdf"_s)));
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(u"Kept.pdf"_s)));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"Beyond.pdf"_s)));
}

} // namespace
