// The extension dispatch, its limits, the XML helpers and the small structured formats, over files the test writes.
#include "Reading/Documents/ArchiveReading.h"
#include "Support/AsyncTest.h"
#include "Reading/Documents/BookReading.h"
#include "Reading/Documents/CalendarReading.h"
#include "Reading/Formats.h"
#include "Reading/Documents/PassReading.h"
#include "Platform/PropertyList.h"
#include "Support/TempFolder.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "Support/ZipWriting.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace pellam;
using namespace pellam::Formats;

namespace {

class FormatsTest : public testing::Test
{
protected:
    FileUrl write(const QString &name, const QByteArray &bytes) { return FileUrl::fromPath(folder.write(name, bytes)); }
    FileUrl zip(const QString &name, const QList<test::ZipMember> &members)
    {
        return write(name, test::zipArchive(members));
    }
    std::optional<FileContent> dispatch(const FileUrl &url)
    {
        FileFacts facts;
        facts.url = url;
        facts.fileExtension = url.pathExtension();
        return test::await(Formats::read(facts));
    }

    test::TempFolder folder;
};

QByteArray webArchiveBytes(const QByteArray &page, const QString &encoding)
{
    const QVariantMap main{{u"WebResourceData"_qs, page}, {u"WebResourceTextEncodingName"_qs, encoding}};
    return plist::encode(QVariantMap{{u"WebMainResource"_qs, main}}).value_or(QByteArray());
}

} // namespace

TEST(FormatsSetsTest, ExtensionSets)
{
    EXPECT_EQ(readable().size(), 24);
    EXPECT_TRUE(spreadsheets().contains(u"numbers"_qs));
    EXPECT_TRUE(presentations().contains(u"key"_qs));
    EXPECT_EQ(oldOffice(), (QSet<QString>{u"xls"_qs, u"xlt"_qs, u"ppt"_qs, u"pps"_qs, u"pot"_qs}));
}

TEST(FormatsXmlTest, UnescapeReferences)
{
    const struct
    {
        QString text;
        QString unescaped;
    } cases[] = {
        {u"&#x41;&#66;"_qs, u"AB"_qs},       {u"&#X41;"_qs, u"&#X41;"_qs},         {u"&#xD800;"_qs, u"&#xD800;"_qs},
        {u"&amp;amp;"_qs, u"&amp;"_qs},      {u"&lt;a&gt; &quot;&apos;"_qs, u"<a> \"'"_qs},
        {u"&#12ab;"_qs, u"&#12ab;"_qs},      {u"&#x1F600;"_qs, u"😀"_qs},           {u"no refs"_qs, u"no refs"_qs},
    };
    for (const auto &example : cases)
        EXPECT_EQ(unescape(example.text), example.unescaped) << example.text.toStdString();
}

TEST(FormatsXmlTest, TextsAndRawElements)
{
    const QString xml = u"<a:t>one</a:t><tab>no</tab><t x=\"1\">t<b>w</b>o &amp; </t><t/><t></t>"_qs;
    EXPECT_EQ(texts(xml, u"t"_qs), (QStringList{u"one"_qs, u"two & "_qs, QString()}));
    EXPECT_EQ(rawElements(u"<row r=\"1\">a</row><rows>b</rows><row>c</row>"_qs, u"row"_qs),
              (QStringList{u"<row r=\"1\">a</row>"_qs, u"<row>c</row>"_qs}));
    EXPECT_EQ(rawElements(u"<row>a</row><row>b</row>"_qs, u"row"_qs, 1).size(), 1);
}

TEST(FormatsXmlTest, HostileXmlIsScannedInLinearTime)
{
    const qsizetype size = 8 * 1024 * 1024;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(texts(u"<t "_qs.repeated(size / 3) + u">"_qs, u"t"_qs).isEmpty());
    EXPECT_TRUE(texts(u"<t>"_qs.repeated(size / 3), u"t"_qs).isEmpty());
    EXPECT_TRUE(rawElements(u"<row>"_qs.repeated(size / 5), u"row"_qs).isEmpty());
    EXPECT_EQ(withoutTags(u"<"_qs.repeated(size)).size(), size);
    EXPECT_EQ(withoutHiddenBlocks(u"<script>"_qs.repeated(size / 8)).size(), size);
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(FormatsTest, DispatchByLowerCasedExtension)
{
    const QByteArray sheet = "<row><c><v>42</v></c></row>";
    EXPECT_EQ(dispatch(zip(u"REPORT.XLSX"_qs, {{u"xl/worksheets/sheet1.xml"_qs, sheet}}))->text, u"42"_qs);
    EXPECT_EQ(dispatch(zip(u"letter.docx"_qs, {{u"word/document.xml"_qs, sheet}})), std::nullopt);
    const auto notAZip = dispatch(write(u"files.zip"_qs, "plain text"));
    ASSERT_TRUE(notAZip);
    EXPECT_TRUE(notAZip->isEmpty());
    EXPECT_EQ(dispatch(write(u"table.csv"_qs, "a,b\n\n1,2\n"))->text, u"a,b\n1,2"_qs);
}

TEST_F(FormatsTest, FinishedRecordsAreCut)
{
    FileContent content;
    content.text = u"word "_qs.repeated(3000);
    content.documentTitle = QString(400, u'T');
    content.sender = QString(200, u'S');
    const FileContent done = finished(content);
    EXPECT_EQ(done.documentTitle->size(), 300);
    EXPECT_EQ(done.sender->size(), 120);
    EXPECT_EQ(done.text, u"word "_qs.repeated(1200).trimmed());
}

TEST_F(FormatsTest, RandomBytesUnderEveryExtensionGiveARecord)
{
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    for (const QString &extension : readable()) {
        if (oldOffice().contains(extension))
            continue; // a child process each: covered by the tool tests
        const auto content = dispatch(write(u"noise."_qs + extension, noise));
        ASSERT_TRUE(content) << extension.toStdString();
        EXPECT_LE(content->text.size(), 2 * mostTextCharacters) << extension.toStdString();
    }
}

TEST_F(FormatsTest, CalendarFirstEventAndStartDate)
{
    const FileUrl url = write(u"event.ics"_qs, "BEGIN:VEVENT\r\nSUMMARY;LANGUAGE=en:Dentist\r\nLOCATION:Main St\r\n"
                                               " reet 4\r\nDTSTART:20240501T090000Z\r\nSUMMARY:Second\r\nEND:VEVENT\r\n");
    const auto content = calendar(url);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Dentist"_qs);
    EXPECT_EQ(content->text, u"Dentist\nMain Street 4\n2024-05-01"_qs);
    EXPECT_EQ(calendar(write(u"short.ics"_qs, "SUMMARY:X\nDTSTART:2024050\n"))->text, u"X"_qs);
    EXPECT_EQ(calendar(write(u"latin.ics"_qs, "SUMMARY:Caf\xe9\n")), std::nullopt);
}

TEST_F(FormatsTest, ContactNeedsAFormattedName)
{
    const auto content = contact(write(u"card.vcf"_qs, "BEGIN:VCARD\nFN:Ann Lee\nORG:Acme\\, Inc;Sales\nTITLE:Boss\\;"
                                                      "Chief\\nOne\nEND:VCARD\n"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Ann Lee"_qs);
    EXPECT_EQ(content->text, u"Ann Lee\nAcme, Inc;Sales\nBoss\\;Chief One"_qs);
    EXPECT_EQ(contact(write(u"org.vcf"_qs, "BEGIN:VCARD\nORG:Acme\nEND:VCARD\n")), std::nullopt);
}

TEST_F(FormatsTest, PassGivesSenderTitleAndFields)
{
    const QByteArray json = R"({"organizationName":"Skyways Air","description":"Boarding pass for flight 12",
        "boardingPass":{"headerFields":[{"label":"Gate","value":12}],"primaryFields":[{"value":"LHR"},{}],
        "backFields":"not a list"},"relevantDate":"2024-05-01T09:00+01:00"})";
    const auto content = pass(zip(u"flight.pkpass"_qs, {{u"pass.json"_qs, json}}));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->sender, u"Skyways Air"_qs);
    EXPECT_EQ(content->documentTitle, u"Skyways Air"_qs);
    EXPECT_EQ(content->text,
              u"Skyways Air\nBoarding pass for flight 12\nBoarding pass\nGate 12\nLHR\n\n2024-05-01"_qs);

    const auto oneWord = pass(zip(u"shop.pkpass"_qs, {{u"pass.json"_qs, R"({"organizationName":"Acme","description":"Card"})"}}));
    EXPECT_EQ(oneWord->documentTitle, u"Card"_qs);
    EXPECT_EQ(pass(zip(u"bad.pkpass"_qs, {{u"pass.json"_qs, "[1]"}})), std::nullopt);
}

TEST_F(FormatsTest, BookTitleAuthorAndFirstChapter)
{
    const QByteArray opf = R"(<package><metadata><dc:title>Sea Tales</dc:title><dc:creator>A. Writer</dc:creator>
        </metadata><manifest><item id="c1" href="text/ch1.xhtml" media-type="x"/></manifest>
        <spine><itemref idref="c1"/></spine></package>)";
    const auto content = book(zip(u"tales.epub"_qs,
                                  {{u"META-INF/container.xml"_qs, R"(<rootfile full-path="OEBPS/content.opf"/>)"},
                                   {u"OEBPS/content.opf"_qs, opf},
                                   {u"OEBPS/text/ch1.xhtml"_qs, "<html><body><p>Call me Ishmael.</p></body></html>"}}));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Sea Tales"_qs);
    EXPECT_EQ(finished(*content).text, u"Sea Tales\nby A. Writer\nCall me Ishmael."_qs);

    const auto noContainer = book(zip(u"plain.epub"_qs, {{u"content.opf"_qs, opf}}));
    ASSERT_TRUE(noContainer);
    EXPECT_EQ(noContainer->documentTitle, u"Sea Tales"_qs);
    EXPECT_EQ(book(zip(u"none.epub"_qs, {{u"mimetype"_qs, "x"}})), std::nullopt);
}

TEST_F(FormatsTest, ArchiveListingAndFolderTitle)
{
    const auto named = [&](int invoices, int others) {
        QList<test::ZipMember> members{{u"__MACOSX/._x"_qs, "x"}, {u"docs/"_qs, ""}, {u"a/.DS_Store"_qs, "x"}};
        for (int k = 0; k < invoices; ++k)
            members.append({u"docs/Invoice-%1.pdf"_qs.arg(k), "x"});
        for (int k = 0; k < others; ++k)
            members.append({u"note-%1.txt"_qs.arg(k), "x"});
        return archive(zip(u"a.zip"_qs, members));
    };
    EXPECT_EQ(named(6, 4)->documentTitle, u"Invoices"_qs);
    EXPECT_EQ(named(5, 5)->documentTitle, std::nullopt);
    EXPECT_TRUE(named(1, 0)->text == u"Invoice-0.pdf"_qs);
    EXPECT_EQ(named(0, 0), std::nullopt);
    const auto both = archive(zip(u"b.zip"_qs, {{u"scan receipt 1"_qs, ""}, {u"scan receipt 2"_qs, ""}, {u"x"_qs, ""}}));
    EXPECT_EQ(both->documentTitle, u"Receipts"_qs);
}

TEST_F(FormatsTest, WebArchiveTitleTextAndEncodings)
{
    const QByteArray page = "<html><head><title>Trip <b>Plan</b></title><style>p{}</style></head><body>"
                            "<script>var x;</script><p>Day one: Rome</p></body></html>";
    const auto content = webArchive(write(u"page.webarchive"_qs, webArchiveBytes(page, u"UTF-8"_qs)));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->documentTitle, u"Trip Plan"_qs);
    EXPECT_EQ(finished(*content).text, u"Day one: Rome"_qs);

    QByteArray utf16("\xff\xfe", 2);
    const QString wide = u"<title>Été</title>"_qs;
    utf16.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(webArchive(write(u"wide.webarchive"_qs, webArchiveBytes(utf16, u"utf-16le"_qs)))->documentTitle,
              u"Été"_qs);
    EXPECT_EQ(webArchive(write(u"latin.webarchive"_qs, webArchiveBytes("<title>Caf\xe9</title>", u"windows-1252"_qs)))
                  ->documentTitle,
              u"Café"_qs);

    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>WebMainResource</key><dict>"
                           "<key>WebResourceData</key><data>PHRpdGxlPlg8L3RpdGxlPg==</data></dict></dict></plist>";
    EXPECT_EQ(webArchive(write(u"xml.webarchive"_qs, xml))->documentTitle, u"X"_qs);
    EXPECT_EQ(webArchive(write(u"empty.webarchive"_qs, webArchiveBytes("<title> </title>", {})))->documentTitle,
              std::nullopt);
    EXPECT_EQ(webArchive(write(u"junk.webarchive"_qs, "<plist><array><array>")), std::nullopt);
    const QByteArray deep = "<plist>" + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000);
    EXPECT_EQ(webArchive(write(u"deep.webarchive"_qs, deep + "</plist>")), std::nullopt);
}
