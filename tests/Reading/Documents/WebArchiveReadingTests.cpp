// Saved web pages written by the test: title, visible text, the page's encodings and hostile property lists.
#include "Platform/PropertyList.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "Reading/ReaderTable.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::WebArchiveReading;

namespace {

// Property lists holding a page and the name of its encoding are written to files, and webArchive
// has to find the title and text in them. The fixture's write turns bytes into a file in its
// folder, and the result goes straight to the reader. Lists that can't be parsed must give no
// value, while a page without a usable title still gives content.
QByteArray webArchiveBytes(const QByteArray &page, const QString &encoding)
{
    const QVariantMap main{{u"WebResourceData"_s, page}, {u"WebResourceTextEncodingName"_s, encoding}};
    return plist::encode(QVariantMap{{u"WebMainResource"_s, main}}).value_or(QByteArray());
}

class WebArchiveReadingTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QByteArray &bytes) { return FileUrl::fromPath(folder.write(name, bytes)); }

    test::TempFolder folder;
};

} // namespace

TEST_F(WebArchiveReadingTest, WebArchiveTitleTextAndEncodings)
{
    const QByteArray page = "<html><head><title>Trip <b>Plan</b></title><style>p{}</style></head><body>"
                            "<script>var x;</script><p>Day one: Rome</p></body></html>";
    const auto content = webArchive(write(u"page.webarchive"_s, webArchiveBytes(page, u"UTF-8"_s)));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Trip Plan"_s);
    // The title is kept apart from the text, and the style and script leave nothing behind.
    EXPECT_EQ(ReaderTable::finished(*content).text, u"Day one: Rome"_s);

    QByteArray utf16("\xff\xfe", 2);
    const QString wide = u"<title>Été</title>"_s;
    // The length is in bytes, two for each code unit. The units are copied in the machine's own
    // order, which fits the mark above on little-endian hosts.
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(webArchive(write(u"wide.webarchive"_s, webArchiveBytes(utf16, u"utf-16le"_s)))->documentTitle, u"Été"_s);
    EXPECT_EQ(webArchive(write(u"latin.webarchive"_s, webArchiveBytes("<title>Caf\xe9</title>", u"windows-1252"_s)))
                  ->documentTitle,
              u"Café"_s);

    // This list is XML with the page as base64 and names no encoding, so the reader has to manage
    // without one.
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
                           "<key>WebResourceData</key><data>PHRpdGxlPlg8L3RpdGxlPg==</data></dict></dict></plist>";
    EXPECT_EQ(webArchive(write(u"xml.webarchive"_s, xml))->documentTitle, u"X"_s);
    // A blank title counts as none, but the archive itself is still read.
    EXPECT_EQ(webArchive(write(u"empty.webarchive"_s, webArchiveBytes("<title> </title>", {})))->documentTitle,
              std::nullopt);
    EXPECT_EQ(webArchive(write(u"junk.webarchive"_s, "<plist><array><array>")), std::nullopt);
    // 200000 nested arrays would exhaust the stack of a parser that calls itself for each level.
    // The list must be refused like any other bad one.
    const QByteArray deep =
        "<plist>" + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000);
    EXPECT_EQ(webArchive(write(u"deep.webarchive"_s, deep + "</plist>")), std::nullopt);
}
