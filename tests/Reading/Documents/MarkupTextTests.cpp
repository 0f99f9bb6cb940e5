// The markup helpers the document readers share: references, elements, tags, and their linear-time scans.
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "Support/Patience.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::MarkupText;

// Feeds short strings to the markup helpers and compares the exact results, then gives several of
// them megabytes of unclosed markup under one timer. The helpers work on plain text and need no
// well-formed document: they find elements by name, drop tags, resolve references, sort entry
// names and decode bytes.
TEST(MarkupTextTest, UnescapeReferences)
{
    // References are resolved in a single pass, so an escaped ampersand followed by "amp;" ends as
    // one reference and not as a bare sign. What names no character stays as written: D800 is half
    // of a surrogate pair, and 12ab is not decimal.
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

TEST(MarkupTextTest, TextsAndRawElements)
{
    const QString xml = u"<a:t>one</a:t><tab>no</tab><t x=\"1\">t<b>w</b>o &amp; </t><t/><t></t>"_s;
    // A prefix doesn't hinder the match, but "tab" is not "t". Inner tags go while their text and
    // the trailing space stay. Of the self-closed and the empty element, just one gives an entry.
    EXPECT_EQ(texts(xml, u"t"_s), (QStringList{u"one"_s, u"two & "_s, QString()}));
    EXPECT_EQ(texts(xml, u"t"_s, 2), (QStringList{u"one"_s, u"two & "_s}));
    EXPECT_EQ(rawElements(u"<row r=\"1\">a</row><rows>b</rows><row>c</row>"_s, u"row"_s),
              (QStringList{u"<row r=\"1\">a</row>"_s, u"<row>c</row>"_s}));
    EXPECT_EQ(rawElements(u"<row>a</row><row>b</row>"_s, u"row"_s, 1).size(), 1);
}

TEST(MarkupTextTest, HostileXmlIsScannedInLinearTime)
{
    // A scan that went back over the markup would take hours at this size, far past the test's patience.
    const qsizetype size = 8 * 1024 * 1024;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(texts(u"<t "_s.repeated(size / 3) + u">"_s, u"t"_s).isEmpty());
    EXPECT_TRUE(texts(u"<t>"_s.repeated(size / 3), u"t"_s).isEmpty());
    EXPECT_TRUE(rawElements(u"<row>"_s.repeated(size / 5), u"row"_s).isEmpty());
    // No tag is ever closed, so nothing may be removed and the length stays the same.
    EXPECT_EQ(withoutTags(u"<"_s.repeated(size)).size(), size);
    EXPECT_EQ(WebArchiveReading::withoutHiddenBlocks(u"<script>"_s.repeated(size / 8)).size(), size);
    EXPECT_LT(timer.elapsed(), test::patience());
}

TEST(MarkupTextTest, EntriesInTheOrderPeopleCount)
{
    // Digits compare by value and letters without case: 1, 2, 02b, 10. Compared as text, sheet10
    // would come before Sheet2.
    EXPECT_EQ(inStandardOrder({u"sheet10.xml"_s, u"Sheet2.xml"_s, u"sheet1.xml"_s, u"sheet02b.xml"_s}),
              (QStringList{u"sheet1.xml"_s, u"Sheet2.xml"_s, u"sheet02b.xml"_s, u"sheet10.xml"_s}));
    EXPECT_EQ(inStandardOrder({u"slide"_s, u"slide1"_s, u"a"_s}), (QStringList{u"a"_s, u"slide"_s, u"slide1"_s}));
}

TEST(MarkupTextTest, EntryBytesAreStrictUtf8ElseLatin1)
{
    EXPECT_EQ(strictUtf8("caf\xc3\xa9"), u"café"_s);
    EXPECT_EQ(strictUtf8("caf\xe9"), std::nullopt);
    // A sequence cut off at the end is as invalid as a wrong byte.
    EXPECT_EQ(strictUtf8("cut \xc3"), std::nullopt);
    EXPECT_EQ(entryText("caf\xc3\xa9"), u"café"_s);
    EXPECT_EQ(entryText("caf\xe9"), u"café"_s);
    // Tabs, spaces and the no-break space go from both ends, but the line break stays and ends the
    // trimming.
    EXPECT_EQ(trimmedOfSpaces(u"\t \u00a0line\n \t"_s), u"line\n"_s);
}
