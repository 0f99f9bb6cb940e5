// Tests of reading text and web files, the text clean-up and page headings.
#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Documents/TextReading.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

// The tests write small files to a temporary folder and read them back through TextReading, or
// call its string functions directly on tables of input and expected output. The tag stripping is
// held from three sides: fixed cases, random texts compared with strippedByExpressions, and 2 MiB
// inputs under a time limit. The clean-up done by pellam is tested by itself and again at the end
// through the web, plain and rich text readers, which return text already cleaned. Each test
// builds its own data, so the tests can run in any order.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The mark comes first because the reader has nothing else in these files to tell the byte
    // order from.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// The count is of pieces, not of code units: 6000 times "e" with a combining accent gives 12000
// units.
QString repeated(const QString &piece, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The meaning of stripTags as four replacements by the regex engine (quadratic on hostile input: small texts only).
QString strippedByExpressions(const QString &html)
{
    // The back-reference makes a block end at the closing tag of its own name, and the lazy match
    // at the nearest one. (?s) lets the code inside span lines.
    static const Regex blocks(u"(?s)<(script|style)[^>]*>.*?</\\1>"_s);
    // The \b keeps longer names out: in "<bro>" the "b" is followed by another letter, so it is no
    // inline tag and the next expression turns it into a line break.
    static const Regex inlineTags(u"(?i)</?(b|i|u|em|strong|span|a|font|small|big|sub|sup|mark|abbr|code)\\b[^>]*>"_s);
    // At least one character is needed between the brackets, so "<>" stays as text.
    static const Regex anyTag(u"<[^>]+>"_s);
    // Blocks go first, while their tags still mark where the code starts and ends. With the tags
    // gone, the code would be left as text.
    QString text = blocks.replacing(html, u" "_s);
    // Inline tags vanish without a trace so that "Rech<b>nung</b>" becomes one word. This has to
    // come before anyTag, which would put a line break in its middle.
    text = inlineTags.replacing(text, QString());
    text = anyTag.replacing(text, u"\n"_s);
    // "&nbsp;" is replaced before "&amp;", so "&amp;nbsp;" ends as "&nbsp;" and isn't decoded a
    // second time.
    text.replace("&nbsp;"_L1, " "_L1);
    text.replace("&amp;"_L1, "&"_L1);
    return text;
}

} // namespace

TEST(TextReading, ReadPrefixDecodesByByteOrderMark)
{
    const TempFolder folder;
    // The umlauts take two bytes each in UTF-8 and one unit in UTF-16, so a wrong decoding can't
    // give the same text.
    const QString text = u"Rechnung Nr. 42 für März"_s;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"plain.txt", text.toUtf8()},
        {"bom8.txt", "\xEF\xBB\xBF" + text.toUtf8()},
        {"le.txt", utf16(text, true)},
        {"be.txt", utf16(text, false)},
    };
    for (const Case &c : cases) {
        const auto read =
            TextReading::readPrefix(FileUrl::fromPath(folder.write(QString::fromLatin1(c.name), c.bytes)));
        ASSERT_TRUE(read) << c.name;
        // Equality also shows that the byte order mark itself is dropped from the text.
        EXPECT_EQ(*read, text) << c.name;
        // Zero characters are what UTF-16 read byte by byte would leave, since the high byte of
        // each ASCII letter is 0.
        EXPECT_FALSE(read->contains(QChar(0))) << c.name;
    }
}

TEST(TextReading, ReadPrefixReplacesInvalidBytesAndStopsAtTheLimit)
{
    const TempFolder folder;
    // The literal is split because a hex escape takes every hex digit after it: joined, "\xFE"
    // would swallow the "cd".
    const auto invalid = TextReading::readPrefix(FileUrl::fromPath(folder.write("bad.txt", "ab\xFF\xFE"
                                                                                           "cd")));
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(invalid->startsWith(u"ab"));
    EXPECT_TRUE(invalid->endsWith(u"cd"));
    EXPECT_TRUE(invalid->contains(QChar(0xFFFD)));

    // 65535 ASCII bytes, then "é" cut in half by the limit.
    const QByteArray big =
        QByteArray(TextReading::prefixBytes - 1, 'x') + QByteArray("\xC3\xA9") + QByteArray(40000, 'y');
    const auto prefix = TextReading::readPrefix(FileUrl::fromPath(folder.write("big.txt", big)));
    ASSERT_TRUE(prefix);
    // 65535 letters and one replacement character for the half "é" make 65536, so here the size in
    // characters equals the limit in bytes.
    EXPECT_EQ(prefix->size(), TextReading::prefixBytes);
    EXPECT_EQ(prefix->back(), QChar(0xFFFD));
    EXPECT_FALSE(prefix->contains(u'y'));

    // An empty file is a successful read of no text, unlike the missing file and the folder in the
    // next test.
    const auto empty = TextReading::readPrefix(FileUrl::fromPath(folder.write("empty.txt")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(TextReading, ReadPrefixFailsOnMissingFilesAndFolders)
{
    const TempFolder folder;
    // readPrefix reports failure as no value, while readPlainText below returns content whose text
    // is empty.
    EXPECT_FALSE(TextReading::readPrefix(FileUrl::fromPath(folder.filePath("missing.txt"))));
    EXPECT_FALSE(TextReading::readPrefix(FileUrl::fromPath(folder.path())));
    EXPECT_TRUE(TextReading::readPlainText(FileUrl::fromPath(folder.filePath("missing.txt"))).text.isEmpty());
}

TEST(TextReading, StripTags)
{
    struct Case
    {
        QString html;
        QString expected;
    };
    // Opening and closing block tags each give a line break, so "one<p>two</p>" keeps one at its
    // end; tidying those is left to pellam. Of the entities only "&nbsp;" and "&amp;" are decoded,
    // which is why "&lt;" stays.
    const Case cases[] = {
        {u"a<script type=x>var x = 1;</script>b"_s, u"a b"_s},
        {u"a<style>p{}</style>b<script>\n1\n</script>c"_s, u"a b c"_s},
        // Element names of the first step match case-sensitively: capitals keep their code as text.
        {u"a<SCRIPT>code()</SCRIPT>b"_s, u"a\ncode()\nb"_s},
        {u"Rech<b>nung</b> <A href=\"x\">hier</A>"_s, u"Rechnung hier"_s},
        {u"one<p>two</p>"_s, u"one\ntwo\n"_s},
        {u"<br/>x<bro>y"_s, u"\nx\ny"_s},
        {u"A&nbsp;B &amp; C &amp;nbsp; &lt;"_s, u"A B & C &nbsp; &lt;"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextReading::stripTags(c.html), c.expected) << c.html.toStdString();
}

TEST(TextReading, StripTagsMeansItsFourReplacements)
{
    // Random HTML-like texts from pieces that start, end and break tags, compared with the regex engine's result.
    const QStringList pieces{
        "<",      ">",      "/",     "</",   "script", "style", "</script>", "</style>", "<script", "<style",
        "b",      "B",      "i",     "big",  "span",   "SPAN",  "a",         "abbr",     "code",    "em",
        "x",      " ",      "\n",    "=\"",  "_",      "1",     "-",         "é",        "\u0301",  "\u200D",
        "\u017F", "&nbsp;", "&amp;", "<!--", "-->",    "<b",    "<i>",       "</a>",     "<p>",     "\U0001F9FE",
    };
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    QRandomGenerator random(11);
    for (int round = 0; round < 4000; ++round) {
        QString html;
        // One to 24 pieces per text keep the quadratic reference quick.
        for (int count = 1 + int(random.bounded(24)); count > 0; --count)
            html += pieces.at(random.bounded(pieces.size()));
        ASSERT_EQ(TextReading::stripTags(html), strippedByExpressions(html)) << html.toStdString();
    }
}

TEST(TextReading, StripTagsTakesLinearTimeOnHostileHtml)
{
    // 2 MiB of text each, the size of the largest mail part read: a scan that went back over it would take hours,
    // far past the test's patience.
    constexpr qsizetype size = 1 << 21;
    // The division rounds down, so a text may fall just short of the size: the 7 characters of
    // "<!-- x " fit 299593 times and give 2097151.
    const auto filled = [&](const QString &piece) { return repeated(piece, size / piece.size()); };
    struct Case
    {
        const char *name;
        QString html;
    };
    // Each piece opens something that isn't properly closed, so a search for the end started anew
    // at each opening would run through the rest of the text every time.
    const Case cases[] = {
        {"opening brackets", filled(u"<"_s)},
        {"unclosed scripts", filled(u"<script>"_s)},
        {"unclosed styles", filled(u"<style type=x>a"_s)},
        {"script openings without >", filled(u"<script "_s)},
        {"unclosed comments", filled(u"<!-- x "_s)},
        {"unclosed inline tags", filled(u"<b class=x </span "_s)},
        {"unclosed tags", filled(u"<p a=1 "_s)},
        {"mixed", filled(u"<script><b<i>x</scrip<"_s)},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const QString text = TextReading::stripTags(c.html);
        // The time is looked at only after stripTags returns, so a slow scan is reported late
        // rather than stopped.
        EXPECT_LT(timer.elapsed(), test::patience()) << c.name;
        EXPECT_FALSE(text.isEmpty()) << c.name;
    }
    // Without any ">" no tag is complete, so the brackets must come back unchanged.
    EXPECT_EQ(TextReading::stripTags(cases[0].html), cases[0].html);
    // The first opening pairs with the only closing tag, at the very end. All openings between
    // them are part of that one block, which becomes the single space between "x" and "y".
    EXPECT_EQ(TextReading::stripTags(u"<b>x</b>"_s + cases[1].html + u"</script>y"_s), u"x y"_s);
}

TEST(TextReading, PellamNormalisesLinesAndSpaces)
{
    // Vertical tab, form feed, U+0085, U+2028 and U+2029 end a line just as "\r\n" does. Runs of
    // spaces and tabs shrink to one space, the ends of lines are trimmed and blank lines
    // disappear.
    const QString text = u"  Hello \t  world  \r\n\r\n\n\v\fsecond\u2028third\u0085fourth\u2029 \t \n  end "_s;
    EXPECT_EQ(TextReading::pellam(text), u"Hello world\nsecond\nthird\nfourth\nend"_s);
    EXPECT_EQ(TextReading::pellam(QString()), QString());
    EXPECT_EQ(TextReading::pellam(u" \n\t\n"_s), QString());
}

TEST(TextReading, PellamCutsLongTextByCharacters)
{
    // 6000 characters is the longest text that stays whole.
    const QString exact = repeated(u"a"_s, 6000);
    EXPECT_EQ(TextReading::pellam(exact), exact);

    // At 6001 characters the text is cut: the first 4500 and the last 1500 stay, so exactly the
    // one "m" between them is lost.
    const QString over = repeated(u"h"_s, 4500) + repeated(u"m"_s, 1) + repeated(u"t"_s, 1500);
    const QString cut = TextReading::pellam(over);
    EXPECT_EQ(cut, repeated(u"h"_s, 4500) + u"\n\u2026\n"_s + repeated(u"t"_s, 1500));
    // The ellipsis and its two line breaks come on top of the 6000 characters kept, so a cut text
    // is longer than the limit.
    EXPECT_EQ(graphemeCount(cut), 6003);

    // Characters, not code units: 6000 accented letters written as letter + combining mark stay whole.
    const QString combined = repeated(u"e\u0301"_s, 6000);
    EXPECT_EQ(TextReading::pellam(combined), combined);
    const QString combinedOver = repeated(u"e\u0301"_s, 6001);
    // This is one letter over the limit, though 12002 code units. A cut between a letter and its
    // accent would change the count.
    EXPECT_EQ(graphemeCount(TextReading::pellam(combinedOver)), 6003);
}

TEST(TextReading, WithoutMarks)
{
    struct Case
    {
        QString line;
        bool letterhead;
        QString expected;
    };
    // A bullet goes only when a space and text follow it: alone or doubled it stays, and "-" and
    // "*" aren't taken for bullets. Initials go only with the letterhead flag and only when they
    // fit the words after them, so "ABC" goes before "Acme Book Company" and "ABX" stays. The last
    // row needs both steps, the bullet first.
    const Case cases[] = {
        {u"\u2022 Item one"_s, false, u"Item one"_s},
        {u"\u2714  Done"_s, false, u"Done"_s},
        {u"\u2022"_s, false, u"\u2022"_s},
        {u"- Item"_s, false, u"- Item"_s},
        {u"* Item"_s, false, u"* Item"_s},
        {u"\u2022\u2022 Item"_s, false, u"\u2022\u2022 Item"_s},
        {u"ABC Acme Book Company"_s, true, u"Acme Book Company"_s},
        {u"ABC Acme Book Company"_s, false, u"ABC Acme Book Company"_s},
        {u"ABC Ab Book Company"_s, true, u"ABC Ab Book Company"_s},
        {u"ABC acme book company"_s, true, u"acme book company"_s},
        {u"AB Acme Book"_s, true, u"Acme Book"_s},
        {u"ABX Acme Book Company"_s, true, u"ABX Acme Book Company"_s},
        {u"\u2022 ABC Acme Book Company"_s, true, u"Acme Book Company"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextReading::withoutMarks(c.line, c.letterhead), c.expected) << c.line.toStdString();
}

TEST(TextReading, IsMonogram)
{
    struct Case
    {
        QString mark;
        QString name;
        bool expected;
    };
    // The mark must be in capitals, while the case of the name doesn't matter. "AB" needs a second
    // word, so "Acme" alone fails. For a single letter the rows put the border between three and
    // four characters of name: "Ace" is refused, "Acme" and "Ace Co" pass. An empty mark is no
    // monogram.
    const Case cases[] = {
        {u"AB"_s, u"Acme Books Ltd"_s, true},
        {u" AB\t"_s, u"acme books"_s, true},
        {u"AB"_s, u"Acme"_s, false},
        {u"A"_s, u"Acme"_s, true},
        {u"A"_s, u"Ace"_s, false},
        {u"A"_s, u"Ace Co"_s, true},
        {u"ab"_s, u"acme books"_s, false},
        {u"ABCD"_s, u"A B C D"_s, false},
        {u"AB"_s, u"Acme 1 Books"_s, true}, // "1" is not counted
        {u"\u5C71"_s, u"\u5C71\u7530\u5546\u4E8B"_s, true},
        {u"\u5C71"_s, u"\u5C71\u7530"_s, false},
        {u"\u5C71"_s, u"\u7530\u5C71\u5546"_s, false},
        {QString(), u"Acme"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextReading::isMonogram(c.mark, c.name), c.expected)
            << c.mark.toStdString() << " / " << c.name.toStdString();
}

TEST(TextReading, PellamRemovesOneMonogramLineAndLetterheadInitials)
{
    EXPECT_EQ(TextReading::pellam(u"AB\nAcme Books\nInvoice"_s), u"Acme Books\nInvoice"_s);
    // The "A" stays because isMonogram refuses it for a name as short as "Ace".
    EXPECT_EQ(TextReading::pellam(u"A\nAce\nInvoice"_s), u"A\nAce\nInvoice"_s);
    // Only the first monogram line goes.
    EXPECT_EQ(TextReading::pellam(u"AB\nAcme Books\nCD\nCarl Dean"_s), u"Acme Books\nCD\nCarl Dean"_s);
    // A monogram at line 7 is past the lines searched.
    EXPECT_EQ(TextReading::pellam(u"1\n2\n3\n4\n5\n6\nAB\nAcme Books"_s), u"1\n2\n3\n4\n5\n6\nAB\nAcme Books"_s);
    EXPECT_EQ(TextReading::pellam(u"1\n2\n3\n4\n5\nAB\nAcme Books"_s), u"1\n2\n3\n4\n5\nAcme Books"_s);

    // Initials on line 8 go, on line 9 they stay.
    const QString eight = u"l1\nl2\nl3\nl4\nl5\nl6\nl7\nABC Acme Book Company\nABC Acme Book Company"_s;
    // Both lines hold the same text, so only their position can make the difference.
    EXPECT_EQ(TextReading::pellam(eight), u"l1\nl2\nl3\nl4\nl5\nl6\nl7\nAcme Book Company\nABC Acme Book Company"_s);
}

TEST(TextReading, Headings)
{
    using L = TextReading::TypedLine;
    EXPECT_TRUE(TextReading::headings({}).isEmpty());
    // A page of one line has that line as its heading, though it is no larger than the median.
    EXPECT_EQ(TextReading::headings({L{u"  Only line "_s, 10}}), QStringList{u"Only line"_s});
    // Lines without a known size, given as 0, yield no headings.
    EXPECT_TRUE(TextReading::headings({L{u"a"_s, 0}, L{u"b"_s, 0}}).isEmpty());

    // The median size is 10: lines of at least 12 among the first four count, largest first.
    const QList<L> page{{u"Small"_s, 10},     {u"ABC  Acme  Book Co"_s, 12},
                        {u"Big title"_s, 20}, {u"Body"_s, 10},
                        {u"Body"_s, 10},      {u"Body"_s, 10},
                        {u"Late big"_s, 30}};
    EXPECT_EQ(TextReading::headings(page), (QStringList{u"Big title"_s, u"Acme Book Co"_s}));

    // Ten or more lines: the first 2n/5 are candidates, at most four kept; equal sizes keep page order.
    QList<L> long_;
    for (int i = 0; i < 15; ++i)
        long_.append({u"line %1"_s.arg(i), i < 6 ? 14.0 : 10.0});
    EXPECT_EQ(TextReading::headings(long_), (QStringList{u"line 0"_s, u"line 1"_s, u"line 2"_s, u"line 3"_s}));

    // Blank lines don't count, and only 60 lines are looked at.
    QList<L> many{{u" \t "_s, 50}, {u"Top"_s, 40}};
    // Once the blank line is left out, the 60 lines are "Top" and 59 of size 10. The median is 10,
    // and only "Top" reaches 12.
    for (int i = 0; i < 100; ++i)
        many.append({u"x"_s, i < 59 ? 10.0 : 100.0});
    EXPECT_EQ(TextReading::headings(many), QStringList{u"Top"_s});
}

TEST(TextReading, JoinsWords)
{
    // The first character decides: kana followed by "x" counts, while a space before a Han
    // character doesn't. The Hangul rows mark an edge, as U+1100 and U+AC00 count but U+D7B0
    // doesn't.
    EXPECT_FALSE(Classifier::joinsWords(QString()));
    EXPECT_FALSE(Classifier::joinsWords(u"Acme"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\u3042x"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\u4E2D"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\uAC00"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\u0E01"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\u1100"_s));
    EXPECT_TRUE(Classifier::joinsWords(u"\uF900"_s));
    EXPECT_FALSE(Classifier::joinsWords(u"\uD7B0"_s));
    EXPECT_FALSE(Classifier::joinsWords(u" \u4E2D"_s));
}

TEST(TextReading, TextBranches)
{
    const TempFolder folder;
    // The bullet is written as its three UTF-8 bytes, and the page declares no encoding.
    const QString page =
        folder.write("page.html", "<html><head><style>b{}</style><title>T</title></head>"
                                  "<body><p>\xE2\x80\xA2 Hello <b>wor</b>ld</p><p>Next</p></body></html>");
    // The run of tags between title and paragraph gives several line breaks, which the clean-up
    // joins into one. It also removes the bullet, and "wor" and "ld" meet because <b> is inline.
    EXPECT_EQ(TextReading::readWebPage(FileUrl::fromPath(page)).text, u"T\nHello world\nNext"_s);

    const QString plain = folder.write("notes.txt", "  first   line \r\n\r\n second\tline ");
    const FileContent content = TextReading::readPlainText(FileUrl::fromPath(plain));
    EXPECT_EQ(content.text, u"first line\nsecond line"_s);
    EXPECT_FALSE(content.wordsMissed);
    // A plain text file has no pages, so the count is left unset rather than 0.
    EXPECT_FALSE(content.pageCount);

    const QString rtf =
        folder.write("letter.rtf", "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Dear  Sir,\\par Thanks.}");
    // The font table is markup and must not show up as text; "\par" becomes the line break.
    EXPECT_EQ(TextReading::readRichText(FileUrl::fromPath(rtf)).text, u"Dear Sir,\nThanks."_s);

    // An .rtfd document is a folder, and the reader is given the folder's path and finds TXT.rtf
    // inside it.
    folder.write("Note.rtfd/TXT.rtf", "{\\rtf1 In a folder}");
    EXPECT_EQ(TextReading::readRichText(FileUrl::fromPath(folder.filePath("Note.rtfd"))).text, u"In a folder"_s);

    // The name alone isn't enough: without RTF content the text is empty, just as for a missing
    // file.
    EXPECT_TRUE(TextReading::readRichText(FileUrl::fromPath(folder.write("fake.rtf", "not rtf"))).text.isEmpty());
    EXPECT_TRUE(TextReading::readWebPage(FileUrl::fromPath(folder.filePath("none.html"))).text.isEmpty());
}
