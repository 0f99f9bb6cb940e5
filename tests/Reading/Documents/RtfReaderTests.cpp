// Tests of the RTF plain-text reader.
#include "Reading/Documents/RtfReader.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

QString text(const char *rtf)
{
    return RtfReader::plainText(QByteArrayView(rtf)).value_or(u"<none>"_s);
}

} // namespace

TEST(RtfReader, ReadsTheDocumentsText)
{
    struct Case
    {
        const char *rtf;
        QString expected;
    };
    // In the last case the space after `\bin4` ends the control word, the next four bytes `}}}}`
    // are skipped as binary data, and `b` is still inside the document's group, which gives `ab`.
    const Case cases[] = {
        {"{\\rtf1 Hello}", u"Hello"_s},
        {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret}{\\author Me}}\\pard\\f0\\fs24 Body\\par}",
         u"Body\n"_s},
        // A TextEdit document: a backslash at the end of a line breaks the paragraph.
        {"{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;}\n{\\*\\expandedcolortbl;;}\n\\f0\\fs24 \\cf0 First\\\nSecond}",
         u"First\nSecond"_s},
        {"{\\rtf1 a\\tab b\\line c\\emdash d\\~e\\{\\}\\\\ \\lquote q\\rquote\\bullet}",
         u"a\tb\nc\u2014d\u00A0e{}\\ \u2018q\u2019\u2022"_s},
        // Line ends in the source are not text; the space after a control word is its delimiter.
        {"{\\rtf1 one\r\ntwo \\b bold\\b0  end}", u"onetwo bold end"_s},
        {"{\\rtf1 x{\\*\\unknown hidden}y{\\pict\\pngblip 89504e47}z}", u"xyz"_s},
        {"{\\rtf1{\\header Head}{\\footer Foot}Main}", u"Main"_s},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt Link}}}", u"Link"_s},
        {"{\\rtf1 a\\bin4 }}}}b}", u"ab"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.rtf), c.expected) << c.rtf;
}

TEST(RtfReader, DecodesCodePagesAndUnicode)
{
    struct Case
    {
        const char *rtf;
        QString expected;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi caf\\'e9 \\'80}", u"caf\u00E9 \u20AC"_s},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"\u041F\u0440\u0438"_s},
        // Shift-JIS: two bytes make one character.
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", u"\u65E5\u672C"_s},
        {"{\\rtf1\\mac \\'8e}", u"\u00E9"_s},
        // \uN skips one fallback character by default, \ucN sets how many; negative N wraps to 16 bits.
        {"{\\rtf1 \\u8364?x}", u"\u20ACx"_s},
        {"{\\rtf1\\uc2 \\u26085\\'93\\'fa\\u26412 ??y}", u"\u65E5\u672Cy"_s},
        {"{\\rtf1\\uc0 \\u233 x}", u"\u00E9x"_s},
        {"{\\rtf1 \\u-10179\\'3f\\u-8704\\'3f}", u"\U0001F600"_s},
        // The fallback count ends with its group.
        {"{\\rtf1{\\uc3 \\u233 a}bc}", u"\u00E9bc"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.rtf), c.expected) << c.rtf;
}

TEST(RtfReader, DamagedInputGivesWhatItCan)
{
    // Without an RTF opening there is no value at all, which callers can tell from empty text.
    EXPECT_FALSE(RtfReader::plainText(QByteArrayView("plain text")));
    EXPECT_FALSE(RtfReader::plainText(QByteArrayView("")));
    EXPECT_EQ(text("{\\rtf1 cut sh"), u"cut sh"_s);
    // Surplus closing braces neither end the reading nor drop what follows, and groups left open
    // at the end are accepted.
    EXPECT_EQ(text("{\\rtf1 a}}}b{{"), u"ab"_s);
    EXPECT_EQ(text("{\\rtf1 a\\'"), u"a"_s);
    // `zz` is not a hex byte, so it stays as text, while the lone backslash at the end adds
    // nothing.
    EXPECT_EQ(text("{\\rtf1 a\\'zz b\\"), u"azz b"_s);
    EXPECT_TRUE(RtfReader::plainText(QByteArrayView("{\\rtf1 \\u99999999999999999999 z\\bin-5 \\uc-3 \\u1}")));

    // Deep nesting is read without recursion.
    QByteArray deep = "{\\rtf1 ";
    // A reader that called itself once per group could exhaust the stack on 200,000 open groups.
    deep += QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "}";
    EXPECT_EQ(RtfReader::plainText(QByteArrayView(deep)), u"deep"_s);
}

TEST(RtfReader, ReadsFilesAndRtfdFolders)
{
    const TempFolder folder;
    EXPECT_EQ(RtfReader::plainText(FileUrl::fromPath(folder.write("a.rtf", "{\\rtf1 File}"))), u"File"_s);
    folder.write("b.rtfd/TXT.rtf", "{\\rtf1 Folder}");
    folder.write("b.rtfd/picture.png", "png");
    EXPECT_EQ(RtfReader::plainText(FileUrl::fromPath(folder.filePath("b.rtfd"))), u"Folder"_s);
    EXPECT_FALSE(RtfReader::plainText(FileUrl::fromPath(folder.filePath("missing.rtf"))));
    // This folder exists and even holds `a.rtf`, but a folder that is not itself an RTFD gives no
    // value.
    EXPECT_FALSE(RtfReader::plainText(FileUrl::fromPath(folder.path())));
}

TEST(RtfReader, LargeFilesAreReadOnlyToTheirBounds)
{
    const TempFolder folder;
    // 17 MiB of picture data pushes ` Late` past the bytes that are read, so the input ends inside
    // the picture's group.
    const QByteArray picture = "{\\pict\\pngblip " + QByteArray(17 * 1024 * 1024, 'f') + "}";
    // Each repeat gives 18 characters and a line break, so the full text would be 190,000
    // characters, well over the 70,000 allowed below.
    const QByteArray longText = "{\\rtf1 " + QByteArray("Many words of text\\par ").repeated(10000) + "}";
    const auto early =
        RtfReader::plainText(FileUrl::fromPath(folder.write("picture.rtf", "{\\rtf1 Early " + picture + " Late}")));
    EXPECT_EQ(early, u"Early "_s) << "what follows the bytes read is not read";
    const auto many = RtfReader::plainText(FileUrl::fromPath(folder.write("long.rtf", longText)));
    ASSERT_TRUE(many);
    EXPECT_TRUE(many->startsWith(u"Many words of text\nMany words"_s));
    EXPECT_LE(many->size(), 70000);
}

TEST(RtfReader, AFileThatKeepsGrowingIsReadAsItWasWhenOpened)
{
    const TempFolder folder;
    const QString path = folder.write("growing.rtf", "{\\rtf1 Start");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // The fatal checks come before the thread starts: a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the program.
    ASSERT_GE(watch, 0);
    // The watch must be in place before the reader starts, or its first read could pass unnoticed.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_ACCESS), 0);
    std::atomic<bool> answered = false;
    // From the reader's first read on, the file grows until the reader answers: zero bytes, 64 KiB at a time.
    std::thread writer([&] {
        char event[sizeof(inotify_event) + 256];
        (void)!::read(watch, event, sizeof event);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        // Growth stops at 64 MiB, after 1024 steps, so the loop ends even if no answer comes.
        for (off_t size = 1 << 16; file >= 0 && !answered && size <= 64 << 20; size += 1 << 16)
            (void)!::ftruncate(file, size);
        ::close(file);
    });
    // The reader runs on its own thread so that the wait below can time out.
    auto reading = std::async(std::launch::async, [&] { return RtfReader::plainText(FileUrl::fromPath(path)); });
    const bool inTime = reading.wait_for(test::patienceFor()) == std::future_status::ready;
    // This stops the growth before `get()` below, so a reader still chasing the end of the file
    // can reach it.
    answered = true;
    QFile own(path); // a read of its own, should the reader never have read the file
    if (own.open(QIODevice::ReadOnly))
        own.read(1);
    // The writer uses the watch descriptor, so it has to finish before that is closed.
    writer.join();
    ::close(watch);
    EXPECT_TRUE(inTime);
    EXPECT_EQ(reading.get(), u"Start"_s);
}

TEST(RtfReader, RtfdFolderTextIsNoLinkNorFifo)
{
    const TempFolder folder;
    const QString outside = folder.write("outside.rtf", "{\\rtf1 Outside}");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("linked.rtfd")));
    // The link leads to a valid document, so only its being a link can explain the refusal checked
    // below.
    ASSERT_TRUE(QFile::link(outside, folder.filePath("linked.rtfd/TXT.rtf")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("piped.rtfd")));
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("piped.rtfd/TXT.rtf")).constData(), 0600), 0);
    auto piped = std::async(std::launch::async,
                            [&] { return RtfReader::plainText(FileUrl::fromPath(folder.filePath("piped.rtfd"))); });
    const bool inTime = piped.wait_for(test::patienceFor()) == std::future_status::ready;
    // Opening the write end releases a blocked open, and closing it gives the reader an end of
    // file. With O_NONBLOCK this open fails instead of hanging when no reader is there.
    if (!inTime) // let the blocked reader go
        ::close(::open(QFile::encodeName(folder.filePath("piped.rtfd/TXT.rtf")).constData(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(inTime);
    EXPECT_FALSE(piped.get());
    EXPECT_FALSE(RtfReader::plainText(FileUrl::fromPath(folder.filePath("linked.rtfd"))));
    EXPECT_EQ(RtfReader::plainText(FileUrl::fromPath(outside)), u"Outside"_s);
}
