// E-books written by the test: title, author and the first chapter in reading order.
#include "Reading/Documents/BookReading.h"
#include "Reading/ReaderTable.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::BookReading;

namespace {

// Builds small e-books as zip archives and checks what book() reads from them. The reading goes
// from the container to the package file, from there to the title and author, and through the
// spine's id to a manifest item and its chapter. A book that lacks the container or the chapter
// still gives what the package file holds.
class BookReadingTest : public testing::Test
{
protected:
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return FileUrl::fromPath(folder.write(name, test::zipArchive(members)));
    }

    test::TempFolder folder;
};

} // namespace

TEST_F(BookReadingTest, BookTitleAuthorAndFirstChapter)
{
    const QByteArray opf = R"(<package><metadata><dc:title>Sea Tales</dc:title><dc:creator>A. Writer</dc:creator>
        </metadata><manifest><item id="c1" href="text/ch1.xhtml" media-type="x"/></manifest>
        <spine><itemref idref="c1"/></spine></package>)";
    // The chapter's href counts from the package file's folder: OEBPS/content.opf and
    // text/ch1.xhtml lead to OEBPS/text/ch1.xhtml.
    const auto content =
        book(zip(u"tales.epub"_s, {{u"META-INF/container.xml"_s, R"(<rootfile full-path="OEBPS/content.opf"/>)"},
                                   {u"OEBPS/content.opf"_s, opf},
                                   {u"OEBPS/text/ch1.xhtml"_s, "<html><body><p>Call me Ishmael.</p></body></html>"}}),
             {});
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Sea Tales"_s);
    EXPECT_EQ(ReaderTable::finished(*content).text, u"Sea Tales\nby A. Writer\nCall me Ishmael."_s);

    // Without a container the package file is found by itself, and its missing chapter costs
    // neither the result nor the title.
    const auto noContainer = book(zip(u"plain.epub"_s, {{u"content.opf"_s, opf}}), {});
    ASSERT_TRUE(noContainer);
    EXPECT_EQ(noContainer->documentTitle, u"Sea Tales"_s);
    EXPECT_EQ(book(zip(u"none.epub"_s, {{u"mimetype"_s, "x"}}), {}), std::nullopt);
}

TEST_F(BookReadingTest, ManyItemsAndNoneOfTheSpinesIdAreSearchedOnce)
{
    // Searching the 20000 items again for each of the 20000 itemrefs would take 400 million steps.
    const QByteArray opf = "<package><metadata><dc:title>Long</dc:title></metadata><manifest>" +
                           QByteArray("<item id=\"other\" href=\"x\">").repeated(20000) +
                           QByteArray("<itemref>").repeated(20000) +
                           "</manifest><spine><itemref idref=\"missing\"/></spine></package>";
    const FileUrl url = zip(u"long.epub"_s, {{u"content.opf"_s, opf}});
    QElapsedTimer timer;
    timer.start();
    const auto content = book(url, {});
    EXPECT_LT(timer.elapsed(), test::patience());
    ASSERT_TRUE(content);
    // No chapter matches the id, so the title stands alone, its line break still there because
    // finished() has not run.
    EXPECT_EQ(content->text, u"Long\n"_s);
}
