// The extension dispatch, its limits, the XML helpers and the small structured formats, over files the test writes.
#include "Platform/PropertyList.h"
#include "Reading/Documents/ArchiveReading.h"
#include "Reading/Documents/BookReading.h"
#include "Reading/Documents/CalendarReading.h"
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/PassReading.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "Reading/Formats.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::Formats;
using namespace pellam::MarkupText;

namespace {

// Writes made-up files into a temporary folder, one folder for each test, and checks the records
// the readers make of them. Some tests go through dispatch(), which picks a reader by extension;
// others call one format's reader directly, and finished() where the cut and tidied text matters.
// The distinction that runs through the tests is between no record (nullopt) and a record that is
// empty. The XML helpers are tested on strings alone, without the fixture.
class FormatsTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QByteArray &bytes) { return FileUrl::fromPath(folder.write(name, bytes)); }
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return write(name, test::zipArchive(members));
    }
    // Sets nothing but the URL and its extension, so a reader that came to need another fact would
    // see its default here. A missing record is passed on as nullopt, not turned into a failure.
    std::optional<FileContent> dispatch(const FileUrl &url)
    {
        FileFacts facts;
        facts.url = url;
        facts.fileExtension = url.pathExtension();
        return test::await(Formats::read(facts));
    }

    test::TempFolder folder;
};

// Builds the nesting a web archive has: a main resource dictionary inside the outer one. If
// encoding fails the result is empty bytes, so the failure shows up later, in the test that reads
// them.
QByteArray webArchiveBytes(const QByteArray &page, const QString &encoding)
{
    const QVariantMap main{{u"WebResourceData"_s, page}, {u"WebResourceTextEncodingName"_s, encoding}};
    return plist::encode(QVariantMap{{u"WebMainResource"_s, main}}).value_or(QByteArray());
}

} // namespace

TEST(FormatsSetsTest, ExtensionSets)
{
    // Pins the size of the set: adding or dropping an extension means changing this number, and
    // the noise test below loops over the same set.
    EXPECT_EQ(readable().size(), 24);
    EXPECT_TRUE(spreadsheets().contains(u"numbers"_s));
    EXPECT_TRUE(presentations().contains(u"key"_s));
    EXPECT_EQ(oldOffice(), (QSet<QString>{u"xls"_s, u"xlt"_s, u"ppt"_s, u"pps"_s, u"pot"_s}));
}

TEST(FormatsXmlTest, UnescapeReferences)
{
    // References are resolved in one pass, so a doubly escaped ampersand loses one layer. What
    // isn't a well-formed reference stays as written: a capital X, letters after decimal digits,
    // or D800, half of a surrogate pair and no character by itself. 1F600 lies past 16 bits and
    // becomes two QChars.
    const struct
    {
        QString text;
        QString unescaped;
    } cases[] = {
        {u"&#x41;&#66;"_s, u"AB"_s},
        {u"&#X41;"_s, u"&#X41;"_s},
        {u"&#xD800;"_s, u"&#xD800;"_s},
        {u"&amp;amp;"_s, u"&amp;"_s},
        {u"&lt;a&gt; &quot;&apos;"_s, u"<a> \"'"_s},
        {u"&#12ab;"_s, u"&#12ab;"_s},
        {u"&#x1F600;"_s, u"😀"_s},
        {u"no refs"_s, u"no refs"_s},
    };
    for (const auto &example : cases)
        EXPECT_EQ(unescape(example.text), example.unescaped) << example.text.toStdString();
}

TEST(FormatsXmlTest, TextsAndRawElements)
{
    // The prefix "a:" is ignored, but the name must match whole, so "tab" is no "t". Inner tags go
    // while their text stays, with its trailing space. The self-closed and the empty element yield
    // one empty string between them.
    const QString xml = u"<a:t>one</a:t><tab>no</tab><t x=\"1\">t<b>w</b>o &amp; </t><t/><t></t>"_s;
    EXPECT_EQ(texts(xml, u"t"_s), (QStringList{u"one"_s, u"two & "_s, QString()}));
    EXPECT_EQ(rawElements(u"<row r=\"1\">a</row><rows>b</rows><row>c</row>"_s, u"row"_s),
              (QStringList{u"<row r=\"1\">a</row>"_s, u"<row>c</row>"_s}));
    // The last argument caps how many elements are returned.
    EXPECT_EQ(rawElements(u"<row>a</row><row>b</row>"_s, u"row"_s, 1).size(), 1);
}

TEST(FormatsXmlTest, HostileXmlIsScannedInLinearTime)
{
    // None of these inputs closes what it opens. Searching to the end anew from each of some 2.8
    // million openings (8 MiB / 3) would take quadratic time; the ten seconds cover all five calls
    // together.
    const qsizetype size = 8 * 1024 * 1024;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(texts(u"<t "_s.repeated(size / 3) + u">"_s, u"t"_s).isEmpty());
    EXPECT_TRUE(texts(u"<t>"_s.repeated(size / 3), u"t"_s).isEmpty());
    EXPECT_TRUE(rawElements(u"<row>"_s.repeated(size / 5), u"row"_s).isEmpty());
    // Nothing here is ever closed, so nothing counts as a tag or a hidden block and every
    // character is kept.
    EXPECT_EQ(withoutTags(u"<"_s.repeated(size)).size(), size);
    EXPECT_EQ(withoutHiddenBlocks(u"<script>"_s.repeated(size / 8)).size(), size);
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(FormatsTest, DispatchByLowerCasedExtension)
{
    const QByteArray sheet = "<row><c><v>42</v></c></row>";
    EXPECT_EQ(dispatch(zip(u"REPORT.XLSX"_s, {{u"xl/worksheets/sheet1.xml"_s, sheet}}))->text, u"42"_s);
    // The same XML that gives a record as a sheet gives none as a Word document, while bytes that
    // are no zip at all give an empty record.
    EXPECT_EQ(dispatch(zip(u"letter.docx"_s, {{u"word/document.xml"_s, sheet}})), std::nullopt);
    const auto notAZip = dispatch(write(u"files.zip"_s, "plain text"));
    ASSERT_TRUE(notAZip);
    EXPECT_TRUE(notAZip->isEmpty());
    EXPECT_EQ(dispatch(write(u"table.csv"_s, "a,b\n\n1,2\n"))->text, u"a,b\n1,2"_s);
}

TEST_F(FormatsTest, FinishedRecordsAreCut)
{
    FileContent content;
    // 15,000 characters go in; 1,200 words of five make 6,000, and trimming the last space leaves
    // 5,999.
    content.text = u"word "_s.repeated(3000);
    content.documentTitle = QString(400, u'T');
    content.sender = QString(200, u'S');
    const FileContent done = finished(content);
    EXPECT_EQ(done.documentTitle->size(), 300);
    EXPECT_EQ(done.sender->size(), 120);
    EXPECT_EQ(done.text, u"word "_s.repeated(1200).trimmed());
}

TEST_F(FormatsTest, RandomBytesUnderEveryExtensionGiveARecord)
{
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(7);
    // Filled four bytes at a time, hence the division; 64 KiB divides evenly, so no zero bytes are
    // left at the end. The fixed seed makes a failure repeatable.
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    for (const QString &extension : readable()) {
        if (oldOffice().contains(extension))
            continue; // a child process each: covered by the tool tests
        const auto content = dispatch(write(u"noise."_s + extension, noise));
        ASSERT_TRUE(content) << extension.toStdString();
        EXPECT_LE(content->text.size(), 2 * mostTextCharacters) << extension.toStdString();
    }
}

TEST_F(FormatsTest, CalendarFirstEventAndStartDate)
{
    // A line that starts with a space continues the one before, so "Main St" and "reet 4" join
    // without a gap. Parameters after the semicolon are skipped, and the second SUMMARY is
    // ignored.
    const FileUrl url =
        write(u"event.ics"_s, "BEGIN:VEVENT\r\nSUMMARY;LANGUAGE=en:Dentist\r\nLOCATION:Main St\r\n"
                              " reet 4\r\nDTSTART:20240501T090000Z\r\nSUMMARY:Second\r\nEND:VEVENT\r\n");
    const auto content = calendar(url);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Dentist"_s);
    EXPECT_EQ(content->text, u"Dentist\nMain Street 4\n2024-05-01"_s);
    // Seven digits make no date, so the line is left out and the summary stays.
    EXPECT_EQ(calendar(write(u"short.ics"_s, "SUMMARY:X\nDTSTART:2024050\n"))->text, u"X"_s);
    // A lone E9 byte is not valid UTF-8.
    EXPECT_EQ(calendar(write(u"latin.ics"_s, "SUMMARY:Caf\xe9\n")), std::nullopt);
}

TEST_F(FormatsTest, ContactNeedsAFormattedName)
{
    // In the file, an escaped comma loses its backslash and an escaped n becomes a space, but an
    // escaped semicolon keeps its backslash.
    const auto content = contact(write(u"card.vcf"_s, "BEGIN:VCARD\nFN:Ann Lee\nORG:Acme\\, Inc;Sales\nTITLE:Boss\\;"
                                                      "Chief\\nOne\nEND:VCARD\n"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Ann Lee"_s);
    EXPECT_EQ(content->text, u"Ann Lee\nAcme, Inc;Sales\nBoss\\;Chief One"_s);
    EXPECT_EQ(contact(write(u"org.vcf"_s, "BEGIN:VCARD\nORG:Acme\nEND:VCARD\n")), std::nullopt);
}

TEST_F(FormatsTest, PassGivesSenderTitleAndFields)
{
    // Covers uneven fields: a number as value, a value without a label, an empty object, which
    // leaves a blank line, and a string where a list belongs, which is passed over.
    const QByteArray json = R"({"organizationName":"Skyways Air","description":"Boarding pass for flight 12",
        "boardingPass":{"headerFields":[{"label":"Gate","value":12}],"primaryFields":[{"value":"LHR"},{}],
        "backFields":"not a list"},"relevantDate":"2024-05-01T09:00+01:00"})";
    const auto content = pass(zip(u"flight.pkpass"_s, {{u"pass.json"_s, json}}));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->sender, u"Skyways Air"_s);
    EXPECT_EQ(content->documentTitle, u"Skyways Air"_s);
    EXPECT_EQ(content->text, u"Skyways Air\nBoarding pass for flight 12\nBoarding pass\nGate 12\nLHR\n\n2024-05-01"_s);

    const auto oneWord =
        pass(zip(u"shop.pkpass"_s, {{u"pass.json"_s, R"({"organizationName":"Acme","description":"Card"})"}}));
    // The description becomes the title here, where the two-word organization did above.
    EXPECT_EQ(oneWord->documentTitle, u"Card"_s);
    EXPECT_EQ(pass(zip(u"bad.pkpass"_s, {{u"pass.json"_s, "[1]"}})), std::nullopt);
}

TEST_F(FormatsTest, BookTitleAuthorAndFirstChapter)
{
    const QByteArray opf = R"(<package><metadata><dc:title>Sea Tales</dc:title><dc:creator>A. Writer</dc:creator>
        </metadata><manifest><item id="c1" href="text/ch1.xhtml" media-type="x"/></manifest>
        <spine><itemref idref="c1"/></spine></package>)";
    // The reader follows a chain: container to package file, spine to manifest item, then the
    // chapter, whose path is relative to the package file's folder, OEBPS.
    const auto content =
        book(zip(u"tales.epub"_s, {{u"META-INF/container.xml"_s, R"(<rootfile full-path="OEBPS/content.opf"/>)"},
                                   {u"OEBPS/content.opf"_s, opf},
                                   {u"OEBPS/text/ch1.xhtml"_s, "<html><body><p>Call me Ishmael.</p></body></html>"}}));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Sea Tales"_s);
    EXPECT_EQ(finished(*content).text, u"Sea Tales\nby A. Writer\nCall me Ishmael."_s);

    // Without a container the package file is still found, and the chapter it names but the zip
    // lacks doesn't cost the title.
    const auto noContainer = book(zip(u"plain.epub"_s, {{u"content.opf"_s, opf}}));
    ASSERT_TRUE(noContainer);
    EXPECT_EQ(noContainer->documentTitle, u"Sea Tales"_s);
    EXPECT_EQ(book(zip(u"none.epub"_s, {{u"mimetype"_s, "x"}})), std::nullopt);
}

TEST_F(FormatsTest, ArchiveListingAndFolderTitle)
{
    const auto named = [&](int invoices, int others) {
        // Present in every archive made here, yet never listed: with no other members, named(0, 0)
        // gives no record.
        QList<test::ZipMember> members{{u"__MACOSX/._x"_s, "x"}, {u"docs/"_s, ""}, {u"a/.DS_Store"_s, "x"}};
        for (int k = 0; k < invoices; ++k)
            members.append({u"docs/Invoice-%1.pdf"_s.arg(k), "x"});
        for (int k = 0; k < others; ++k)
            members.append({u"note-%1.txt"_s.arg(k), "x"});
        return archive(zip(u"a.zip"_s, members));
    };
    // Six of ten names sharing a word give a title; five of ten, exactly half, don't.
    EXPECT_EQ(named(6, 4)->documentTitle, u"Invoices"_s);
    EXPECT_EQ(named(5, 5)->documentTitle, std::nullopt);
    EXPECT_TRUE(named(1, 0)->text == u"Invoice-0.pdf"_s);
    EXPECT_EQ(named(0, 0), std::nullopt);
    const auto both = archive(zip(u"b.zip"_s, {{u"scan receipt 1"_s, ""}, {u"scan receipt 2"_s, ""}, {u"x"_s, ""}}));
    EXPECT_EQ(both->documentTitle, u"Receipts"_s);
}

TEST_F(FormatsTest, WebArchiveTitleTextAndEncodings)
{
    const QByteArray page = "<html><head><title>Trip <b>Plan</b></title><style>p{}</style></head><body>"
                            "<script>var x;</script><p>Day one: Rome</p></body></html>";
    const auto content = webArchive(write(u"page.webarchive"_s, webArchiveBytes(page, u"UTF-8"_s)));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Trip Plan"_s);
    EXPECT_EQ(finished(*content).text, u"Day one: Rome"_s);

    QByteArray utf16("\xff\xfe", 2);
    const QString wide = u"<title>Été</title>"_s;
    // Copies the code units in the machine's own byte order, which matches the declared utf-16le
    // on little-endian machines.
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(webArchive(write(u"wide.webarchive"_s, webArchiveBytes(utf16, u"utf-16le"_s)))->documentTitle, u"Été"_s);
    EXPECT_EQ(webArchive(write(u"latin.webarchive"_s, webArchiveBytes("<title>Caf\xe9</title>", u"windows-1252"_s)))
                  ->documentTitle,
              u"Café"_s);

    // A property list written out as XML, with no encoding named.
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
                           "<key>WebResourceData</key><data>PHRpdGxlPlg8L3RpdGxlPg==</data></dict></dict></plist>";
    EXPECT_EQ(webArchive(write(u"xml.webarchive"_s, xml))->documentTitle, u"X"_s);
    // A blank title counts as none, though the record itself is still given.
    EXPECT_EQ(webArchive(write(u"empty.webarchive"_s, webArchiveBytes("<title> </title>", {})))->documentTitle,
              std::nullopt);
    EXPECT_EQ(webArchive(write(u"junk.webarchive"_s, "<plist><array><array>")), std::nullopt);
    // Nested 200,000 deep and properly closed: a parser that calls itself for each level could run
    // out of stack, so the reader has to give up with no record instead.
    const QByteArray deep =
        "<plist>" + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000);
    EXPECT_EQ(webArchive(write(u"deep.webarchive"_s, deep + "</plist>")), std::nullopt);
}
