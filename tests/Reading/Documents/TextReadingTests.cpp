// Tests of reading text and web files, the text clean-up and page headings.
#include "Reading/Documents/Classifier.h"
#include "Foundation/Regex.h"
#include "Support/TempFolder.h"
#include "Reading/Documents/TextReading.h"
#include "Foundation/UnicodeText.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace pellam;
using pellam::test::TempFolder;

namespace {

QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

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
    static const Regex blocks(QStringLiteral("(?s)<(script|style)[^>]*>.*?</\\1>"));
    static const Regex inlineTags(
        QStringLiteral("(?i)</?(b|i|u|em|strong|span|a|font|small|big|sub|sup|mark|abbr|code)\\b[^>]*>"));
    static const Regex anyTag(QStringLiteral("<[^>]+>"));
    QString text = blocks.replacing(html, QStringLiteral(" "));
    text = inlineTags.replacing(text, QString());
    text = anyTag.replacing(text, QStringLiteral("\n"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

TEST(TextReading, ReadPrefixDecodesByByteOrderMark)
{
    const TempFolder folder;
    const QString text = QStringLiteral("Rechnung Nr. 42 für März");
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
            ContentReader::readPrefix(FileUrl::fromPath(folder.write(QString::fromLatin1(c.name), c.bytes)));
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(*read, text) << c.name;
        EXPECT_FALSE(read->contains(QChar(0))) << c.name;
    }
}

TEST(TextReading, ReadPrefixReplacesInvalidBytesAndStopsAtTheLimit)
{
    const TempFolder folder;
    const auto invalid = ContentReader::readPrefix(FileUrl::fromPath(folder.write("bad.txt", "ab\xFF\xFE"
                                                                                             "cd")));
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(invalid->startsWith(u"ab"));
    EXPECT_TRUE(invalid->endsWith(u"cd"));
    EXPECT_TRUE(invalid->contains(QChar(0xFFFD)));

    // 65535 ASCII bytes, then "é" cut in half by the limit.
    const QByteArray big =
        QByteArray(ContentReader::prefixBytes - 1, 'x') + QByteArray("\xC3\xA9") + QByteArray(40000, 'y');
    const auto prefix = ContentReader::readPrefix(FileUrl::fromPath(folder.write("big.txt", big)));
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->size(), ContentReader::prefixBytes);
    EXPECT_EQ(prefix->back(), QChar(0xFFFD));
    EXPECT_FALSE(prefix->contains(u'y'));

    const auto empty = ContentReader::readPrefix(FileUrl::fromPath(folder.write("empty.txt")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(TextReading, ReadPrefixFailsOnMissingFilesAndFolders)
{
    const TempFolder folder;
    EXPECT_FALSE(ContentReader::readPrefix(FileUrl::fromPath(folder.filePath("missing.txt"))));
    EXPECT_FALSE(ContentReader::readPrefix(FileUrl::fromPath(folder.path())));
    EXPECT_TRUE(ContentReader::readPlainText(FileUrl::fromPath(folder.filePath("missing.txt"))).text.isEmpty());
}

TEST(TextReading, StripTags)
{
    struct Case
    {
        QString html;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("a<script type=x>var x = 1;</script>b"), QStringLiteral("a b")},
        {QStringLiteral("a<style>p{}</style>b<script>\n1\n</script>c"), QStringLiteral("a b c")},
        // Element names of the first step match case-sensitively: capitals keep their code as text.
        {QStringLiteral("a<SCRIPT>code()</SCRIPT>b"), QStringLiteral("a\ncode()\nb")},
        {QStringLiteral("Rech<b>nung</b> <A href=\"x\">hier</A>"), QStringLiteral("Rechnung hier")},
        {QStringLiteral("one<p>two</p>"), QStringLiteral("one\ntwo\n")},
        {QStringLiteral("<br/>x<bro>y"), QStringLiteral("\nx\ny")},
        {QStringLiteral("A&nbsp;B &amp; C &amp;nbsp; &lt;"), QStringLiteral("A B & C &nbsp; &lt;")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContentReader::stripTags(c.html), c.expected) << c.html.toStdString();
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
    QRandomGenerator random(11);
    for (int round = 0; round < 4000; ++round) {
        QString html;
        for (int count = 1 + int(random.bounded(24)); count > 0; --count)
            html += pieces.at(random.bounded(pieces.size()));
        ASSERT_EQ(ContentReader::stripTags(html), strippedByExpressions(html)) << html.toStdString();
    }
}

TEST(TextReading, StripTagsTakesLinearTimeOnHostileHtml)
{
    // 2 MiB of text each, the size of the largest mail part read.
    constexpr qsizetype size = 1 << 21;
    const auto filled = [&](const QString &piece) { return repeated(piece, size / piece.size()); };
    struct Case
    {
        const char *name;
        QString html;
    };
    const Case cases[] = {
        {"opening brackets", filled(QStringLiteral("<"))},
        {"unclosed scripts", filled(QStringLiteral("<script>"))},
        {"unclosed styles", filled(QStringLiteral("<style type=x>a"))},
        {"script openings without >", filled(QStringLiteral("<script "))},
        {"unclosed comments", filled(QStringLiteral("<!-- x "))},
        {"unclosed inline tags", filled(QStringLiteral("<b class=x </span "))},
        {"unclosed tags", filled(QStringLiteral("<p a=1 "))},
        {"mixed", filled(QStringLiteral("<script><b<i>x</scrip<"))},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const QString text = ContentReader::stripTags(c.html);
        EXPECT_LT(timer.elapsed(), 2000) << c.name;
        EXPECT_FALSE(text.isEmpty()) << c.name;
    }
    EXPECT_EQ(ContentReader::stripTags(cases[0].html), cases[0].html);
    EXPECT_EQ(ContentReader::stripTags(QStringLiteral("<b>x</b>") + cases[1].html + QStringLiteral("</script>y")),
              QStringLiteral("x y"));
}

TEST(TextReading, PellamNormalisesLinesAndSpaces)
{
    const QString text =
        QStringLiteral("  Hello \t  world  \r\n\r\n\n\v\fsecond\u2028third\u0085fourth\u2029 \t \n  end ");
    EXPECT_EQ(ContentReader::pellam(text), QStringLiteral("Hello world\nsecond\nthird\nfourth\nend"));
    EXPECT_EQ(ContentReader::pellam(QString()), QString());
    EXPECT_EQ(ContentReader::pellam(QStringLiteral(" \n\t\n")), QString());
}

TEST(TextReading, PellamCutsLongTextByCharacters)
{
    const QString exact = repeated(QStringLiteral("a"), 6000);
    EXPECT_EQ(ContentReader::pellam(exact), exact);

    const QString over =
        repeated(QStringLiteral("h"), 4500) + repeated(QStringLiteral("m"), 1) + repeated(QStringLiteral("t"), 1500);
    const QString cut = ContentReader::pellam(over);
    EXPECT_EQ(cut,
              repeated(QStringLiteral("h"), 4500) + QStringLiteral("\n\u2026\n") + repeated(QStringLiteral("t"), 1500));
    EXPECT_EQ(graphemeCount(cut), 6003);

    // Characters, not code units: 6000 accented letters written as letter + combining mark stay whole.
    const QString combined = repeated(QStringLiteral("e\u0301"), 6000);
    EXPECT_EQ(ContentReader::pellam(combined), combined);
    const QString combinedOver = repeated(QStringLiteral("e\u0301"), 6001);
    EXPECT_EQ(graphemeCount(ContentReader::pellam(combinedOver)), 6003);
}

TEST(TextReading, WithoutMarks)
{
    struct Case
    {
        QString line;
        bool letterhead;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("\u2022 Item one"), false, QStringLiteral("Item one")},
        {QStringLiteral("\u2714  Done"), false, QStringLiteral("Done")},
        {QStringLiteral("\u2022"), false, QStringLiteral("\u2022")},
        {QStringLiteral("- Item"), false, QStringLiteral("- Item")},
        {QStringLiteral("* Item"), false, QStringLiteral("* Item")},
        {QStringLiteral("\u2022\u2022 Item"), false, QStringLiteral("\u2022\u2022 Item")},
        {QStringLiteral("ABC Acme Book Company"), true, QStringLiteral("Acme Book Company")},
        {QStringLiteral("ABC Acme Book Company"), false, QStringLiteral("ABC Acme Book Company")},
        {QStringLiteral("ABC Ab Book Company"), true, QStringLiteral("ABC Ab Book Company")},
        {QStringLiteral("ABC acme book company"), true, QStringLiteral("acme book company")},
        {QStringLiteral("AB Acme Book"), true, QStringLiteral("Acme Book")},
        {QStringLiteral("ABX Acme Book Company"), true, QStringLiteral("ABX Acme Book Company")},
        {QStringLiteral("\u2022 ABC Acme Book Company"), true, QStringLiteral("Acme Book Company")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContentReader::withoutMarks(c.line, c.letterhead), c.expected) << c.line.toStdString();
}

TEST(TextReading, IsMonogram)
{
    struct Case
    {
        QString mark;
        QString name;
        bool expected;
    };
    const Case cases[] = {
        {QStringLiteral("AB"), QStringLiteral("Acme Books Ltd"), true},
        {QStringLiteral(" AB\t"), QStringLiteral("acme books"), true},
        {QStringLiteral("AB"), QStringLiteral("Acme"), false},
        {QStringLiteral("A"), QStringLiteral("Acme"), true},
        {QStringLiteral("A"), QStringLiteral("Ace"), false},
        {QStringLiteral("A"), QStringLiteral("Ace Co"), true},
        {QStringLiteral("ab"), QStringLiteral("acme books"), false},
        {QStringLiteral("ABCD"), QStringLiteral("A B C D"), false},
        {QStringLiteral("AB"), QStringLiteral("Acme 1 Books"), true}, // "1" is not counted
        {QStringLiteral("\u5C71"), QStringLiteral("\u5C71\u7530\u5546\u4E8B"), true},
        {QStringLiteral("\u5C71"), QStringLiteral("\u5C71\u7530"), false},
        {QStringLiteral("\u5C71"), QStringLiteral("\u7530\u5C71\u5546"), false},
        {QString(), QStringLiteral("Acme"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContentReader::isMonogram(c.mark, c.name), c.expected)
            << c.mark.toStdString() << " / " << c.name.toStdString();
}

TEST(TextReading, PellamRemovesOneMonogramLineAndLetterheadInitials)
{
    EXPECT_EQ(ContentReader::pellam(QStringLiteral("AB\nAcme Books\nInvoice")), QStringLiteral("Acme Books\nInvoice"));
    EXPECT_EQ(ContentReader::pellam(QStringLiteral("A\nAce\nInvoice")), QStringLiteral("A\nAce\nInvoice"));
    // Only the first monogram line goes.
    EXPECT_EQ(ContentReader::pellam(QStringLiteral("AB\nAcme Books\nCD\nCarl Dean")),
              QStringLiteral("Acme Books\nCD\nCarl Dean"));
    // A monogram at line 7 is past the lines searched.
    EXPECT_EQ(ContentReader::pellam(QStringLiteral("1\n2\n3\n4\n5\n6\nAB\nAcme Books")),
              QStringLiteral("1\n2\n3\n4\n5\n6\nAB\nAcme Books"));
    EXPECT_EQ(ContentReader::pellam(QStringLiteral("1\n2\n3\n4\n5\nAB\nAcme Books")),
              QStringLiteral("1\n2\n3\n4\n5\nAcme Books"));

    // Initials on line 8 go, on line 9 they stay.
    const QString eight = QStringLiteral("l1\nl2\nl3\nl4\nl5\nl6\nl7\nABC Acme Book Company\nABC Acme Book Company");
    EXPECT_EQ(ContentReader::pellam(eight),
              QStringLiteral("l1\nl2\nl3\nl4\nl5\nl6\nl7\nAcme Book Company\nABC Acme Book Company"));
}

TEST(TextReading, Headings)
{
    using L = ContentReader::TypedLine;
    EXPECT_TRUE(ContentReader::headings({}).isEmpty());
    EXPECT_EQ(ContentReader::headings({L{QStringLiteral("  Only line "), 10}}),
              QStringList{QStringLiteral("Only line")});
    EXPECT_TRUE(ContentReader::headings({L{QStringLiteral("a"), 0}, L{QStringLiteral("b"), 0}}).isEmpty());

    // The median size is 10: lines of at least 12 among the first four count, largest first.
    const QList<L> page{{QStringLiteral("Small"), 10},     {QStringLiteral("ABC  Acme  Book Co"), 12},
                        {QStringLiteral("Big title"), 20}, {QStringLiteral("Body"), 10},
                        {QStringLiteral("Body"), 10},      {QStringLiteral("Body"), 10},
                        {QStringLiteral("Late big"), 30}};
    EXPECT_EQ(ContentReader::headings(page),
              (QStringList{QStringLiteral("Big title"), QStringLiteral("Acme Book Co")}));

    // Ten or more lines: the first 2n/5 are candidates, at most four kept; equal sizes keep page order.
    QList<L> long_;
    for (int i = 0; i < 15; ++i)
        long_.append({QStringLiteral("line %1").arg(i), i < 6 ? 14.0 : 10.0});
    EXPECT_EQ(ContentReader::headings(long_), (QStringList{QStringLiteral("line 0"), QStringLiteral("line 1"),
                                                           QStringLiteral("line 2"), QStringLiteral("line 3")}));

    // Blank lines don't count, and only 60 lines are looked at.
    QList<L> many{{QStringLiteral(" \t "), 50}, {QStringLiteral("Top"), 40}};
    for (int i = 0; i < 100; ++i)
        many.append({QStringLiteral("x"), i < 59 ? 10.0 : 100.0});
    EXPECT_EQ(ContentReader::headings(many), QStringList{QStringLiteral("Top")});
}

TEST(TextReading, JoinsWords)
{
    EXPECT_FALSE(Classifier::joinsWords(QString()));
    EXPECT_FALSE(Classifier::joinsWords(QStringLiteral("Acme")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\u3042x")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\u4E2D")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\uAC00")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\u0E01")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\u1100")));
    EXPECT_TRUE(Classifier::joinsWords(QStringLiteral("\uF900")));
    EXPECT_FALSE(Classifier::joinsWords(QStringLiteral("\uD7B0")));
    EXPECT_FALSE(Classifier::joinsWords(QStringLiteral(" \u4E2D")));
}

TEST(TextReading, TextBranches)
{
    const TempFolder folder;
    const QString page =
        folder.write("page.html", "<html><head><style>b{}</style><title>T</title></head>"
                                  "<body><p>\xE2\x80\xA2 Hello <b>wor</b>ld</p><p>Next</p></body></html>");
    EXPECT_EQ(ContentReader::readWebPage(FileUrl::fromPath(page)).text, QStringLiteral("T\nHello world\nNext"));

    const QString plain = folder.write("notes.txt", "  first   line \r\n\r\n second\tline ");
    const FileContent content = ContentReader::readPlainText(FileUrl::fromPath(plain));
    EXPECT_EQ(content.text, QStringLiteral("first line\nsecond line"));
    EXPECT_FALSE(content.wordsMissed);
    EXPECT_FALSE(content.pageCount);

    const QString rtf =
        folder.write("letter.rtf", "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 Dear  Sir,\\par Thanks.}");
    EXPECT_EQ(ContentReader::readRichText(FileUrl::fromPath(rtf)).text, QStringLiteral("Dear Sir,\nThanks."));

    folder.write("Note.rtfd/TXT.rtf", "{\\rtf1 In a folder}");
    EXPECT_EQ(ContentReader::readRichText(FileUrl::fromPath(folder.filePath("Note.rtfd"))).text,
              QStringLiteral("In a folder"));

    EXPECT_TRUE(ContentReader::readRichText(FileUrl::fromPath(folder.write("fake.rtf", "not rtf"))).text.isEmpty());
    EXPECT_TRUE(ContentReader::readWebPage(FileUrl::fromPath(folder.filePath("none.html"))).text.isEmpty());
}
