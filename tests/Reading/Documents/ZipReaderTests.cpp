// The zip reader over archives written by the test: listing, reading, limits and hostile archives.
#include "Reading/Documents/ZipReader.h"
#include "Support/TempFolder.h"
#include "Support/ZipWriting.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

namespace {

// Archives are built in memory from member descriptions, whose claimed fields may contradict the
// real data, then written to a file, opened and read by entry name. Failure has two levels: open
// gives nothing when the file is no archive, while read gives nothing for one bad entry and leaves
// the others readable. Further tests pin the limits on entry size, on directory records and on the
// bytes one archive gives out. The last ones cut and damage whole archives, then call the static
// helpers without a file.
constexpr qint64 eightMiB = ZipReader::largestEntry;

class ZipReaderTest : public testing::Test
{
protected:
    // Archives opened this way share one file name, so each call writes over the file of the one
    // before. The tests finish with a reader before they open the next.
    std::optional<ZipReader> open(const QByteArray &bytes)
    {
        return ZipReader::open(FileUrl::fromPath(folder.write(u"archive.zip"_s, bytes)));
    }

    std::optional<ZipReader> open(const Archive &archive) { return open(zip(archive)); }

    test::TempFolder folder;
};

} // namespace

TEST_F(ZipReaderTest, ListsAndReadsStoredAndDeflatedEntries)
{
    // The repeated words make 1250 bytes that deflate well, which the size comparison at the end
    // relies on.
    const QByteArray text = QByteArray("hello, packaged document ").repeated(50);
    const auto reader = open(Archive{.members = {
                                         {.name = "mimetype", .contents = "application/epub+zip", .method = 0},
                                         {.name = "word/document.xml", .contents = text},
                                         {.name = "word/", .contents = "", .method = 0},
                                         {.name = "mimetype", .contents = "second of that name", .method = 0},
                                     }});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->names(), (QStringList{"mimetype", "word/document.xml", "word/", "mimetype"}));
    // Two entries have this name, and the first one wins.
    EXPECT_EQ(reader->read(u"mimetype"_s), QByteArray("application/epub+zip"));
    EXPECT_EQ(reader->read(u"word/document.xml"_s), text);
    // A folder entry reads as empty contents, while the unknown names below give no value. Names
    // must match exactly, in case and in path.
    EXPECT_EQ(reader->read(u"word/"_s), QByteArray(""));
    EXPECT_FALSE(reader->read(u"Mimetype"_s));
    EXPECT_FALSE(reader->read(u"./mimetype"_s));

    // Method 8 is deflate, used for this member because it names no method of its own.
    const ZipReader::Entry &deflated = reader->entries().at(1);
    EXPECT_EQ(deflated.method, 8);
    EXPECT_EQ(deflated.size, text.size());
    EXPECT_LT(deflated.compressedSize, text.size());
}

TEST_F(ZipReaderTest, CopiesShareTheOpenFileSafely)
{
    std::optional<ZipReader> copy;
    {
        const auto reader = open(Archive{.members = {{.name = "a", .contents = "kept"}}});
        ASSERT_TRUE(reader);
        // The block ends the life of the first reader, so the copy has to keep the file open by
        // itself.
        copy = *reader;
    }
    EXPECT_EQ(copy->read(u"a"_s), QByteArray("kept"));
}

TEST_F(ZipReaderTest, RefusesWhatIsNoArchive)
{
    const QByteArray good = zip(Archive{.members = {{.name = "a", .contents = "x"}}});
    // The first case is one byte shorter than the 22 bytes of the smallest end record. The second
    // is a good archive behind two other bytes: its end record is intact, but the file has to
    // start with the archive.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"21 bytes", QByteArray("PK").append(19, '\0')},
        {"behind a stub", QByteArray("MZ") + good},
        {"no end record", QByteArray("PK").append(200, 'x')},
        {"empty", QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(open(c.bytes)) << c.what;
    EXPECT_FALSE(ZipReader::open(FileUrl::fromPath(folder.filePath(u"missing.zip"_s))));
    EXPECT_FALSE(ZipReader::open(FileUrl::fromPath(folder.path())));
}

TEST_F(ZipReaderTest, LoneEndRecordIsAnEmptyArchive)
{
    const QByteArray bytes = zip(Archive{});
    // 22 bytes are an end record with no comment and nothing before it.
    ASSERT_EQ(bytes.size(), 22);
    const auto reader = open(bytes);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->entries().isEmpty());
}

TEST_F(ZipReaderTest, EndRecordIsFoundOnlyWithinTheLongestComment)
{
    const Member member{.name = "a", .contents = "x"};
    // The comment's length is a 16-bit field, so 65535 bytes is the longest there can be, and the
    // end record then starts 65557 bytes before the end of the file.
    const auto longest = open(Archive{.members = {member}, .comment = QByteArray(65535, 'c')});
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->read(u"a"_s), QByteArray("x"));
    // One byte more after the record puts it out of reach of the search.
    EXPECT_FALSE(open(Archive{.members = {member}, .trailing = QByteArray(65536, 'c')}));
}

TEST_F(ZipReaderTest, ReadsAtMostFiveThousandDirectoryRecords)
{
    Archive archive;
    Member member{.method = 0};
    for (int index = 0; index < 6000; ++index) {
        member.name = QByteArray::number(index);
        archive.members.append(member);
    }
    const auto reader = open(archive);
    ASSERT_TRUE(reader);
    // Records past the limit are left out without failing the open. Names count from 0, so the
    // last one kept is 4999.
    EXPECT_EQ(reader->entries().size(), 5000);
    EXPECT_EQ(reader->names().last(), u"4999"_s);
}

TEST_F(ZipReaderTest, EntriesUpToEightMiBAreRead)
{
    const auto reader =
        open(Archive{.members = {
                         {.name = "exact", .contents = QByteArray(eightMiB, 'a')},
                         {.name = "over", .contents = QByteArray(eightMiB + 1, 'a')},
                         {.name = "stored over", .contents = QByteArray(eightMiB + 1, 'a'), .method = 0},
                         // What is read is bounded by the bytes the entry holds, not by the size it claims.
                         {.name = "stored over, claims 1 byte",
                          .contents = QByteArray(9 * 1024 * 1024, 'a'),
                          .method = 0,
                          .claimedSize = 1},
                     }});
    ASSERT_TRUE(reader);
    // This is the only read here that gives out bytes, 8 of the 32 MiB an archive may give, so the
    // refusals below come from the limit on a single entry.
    EXPECT_EQ(reader->read(u"exact"_s), QByteArray(eightMiB, 'a'));
    // An entry that is one byte too large is refused whole rather than cut at the limit.
    EXPECT_FALSE(reader->read(u"over"_s));
    EXPECT_FALSE(reader->read(u"stored over"_s));
    EXPECT_FALSE(reader->read(u"stored over, claims 1 byte"_s));
}

TEST_F(ZipReaderTest, AnArchiveGivesOutAtMostFourFullEntries)
{
    // A small archive of many entries that each inflate to 8 MiB would cost minutes: one archive, its copies
    // included, gives out 32 MiB in all, and refuses an entry that would go past that.
    const QByteArray full = rawDeflate(QByteArray(eightMiB, 'z'));
    Archive archive;
    for (int index = 0; index < 5; ++index)
        archive.members.append({.name = QByteArray::number(index), .storedAs = full, .claimedSize = quint32(eightMiB)});
    archive.members.append({.name = "small", .contents = "s"});
    const auto reader = open(archive);
    ASSERT_TRUE(reader);
    const ZipReader copy = *reader;
    // The fourth entry is read through the copy, which shows that reader and copy draw on one
    // shared allowance.
    for (const QString name : {"0", "1", "2", "3"})
        EXPECT_EQ((name == u"3" ? copy : *reader).read(name)->size(), eightMiB) << qPrintable(name);
    EXPECT_FALSE(reader->read(u"4"_s));
    // Four times 8 MiB use up the 32 MiB exactly, so even one byte more is refused.
    EXPECT_FALSE(copy.read(u"small"_s));
    EXPECT_EQ(open(archive)->read(u"small"_s), QByteArray("s")) << "an archive opened anew starts afresh";
}

TEST_F(ZipReaderTest, AFileThatShrinksAfterOpeningReadsAsDamaged)
{
    // Mapped, the lost pages would end the process with SIGBUS.
    const QByteArray text = QByteArray("words of the first entry ").repeated(4000);
    const QString path =
        folder.write(u"archive.zip"_s, zip(Archive{.members = {
                                                       {.name = "first", .contents = "kept"},
                                                       {.name = "stored", .contents = text, .method = 0},
                                                       {.name = "deflated", .contents = text},
                                                   }}));
    const auto reader = ZipReader::open(FileUrl::fromPath(path));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(QFile::resize(path, 4096));
    // The directory at the end of the file is gone by now, yet the entry is found, because the
    // list was taken when the archive was opened.
    EXPECT_EQ(reader->read(u"first"_s), QByteArray("kept"));
    EXPECT_FALSE(reader->read(u"stored"_s));
    EXPECT_FALSE(reader->read(u"deflated"_s));
    ASSERT_TRUE(QFile::resize(path, 0));
    EXPECT_FALSE(reader->read(u"first"_s));
}

TEST_F(ZipReaderTest, RefusedAndDamagedEntriesReadAsNothing)
{
    const QByteArray deflated = rawDeflate("some words");
    // Each member has its own defect. Methods 12 and 14 are neither stored nor deflate, and
    // 0xffffffff is the zip64 sign that the true value is kept elsewhere.
    const auto reader = open(Archive{
        .members = {
            {.name = "shrunk", .contents = "x", .method = 12},
            {.name = "lzma", .contents = "x", .method = 14},
            {.name = "not deflate", .contents = "abc", .storedAs = QByteArray("\xff\xff\xff\xff")},
            {.name = "offset past end", .contents = "x", .claimedOffset = 0x7fffffff},
            {.name = "zip64 offset", .contents = "x", .claimedOffset = 0xffffffff},
            {.name = "zip64 sizes", .contents = "x", .claimedSize = 0xffffffff, .claimedCompressedSize = 0xffffffff},
            {.name = "data past end", .contents = "x", .claimedCompressedSize = 4000},
            {.name = "into data", .contents = "x", .claimedOffset = 40},
            {.name = "empty", .contents = "some words", .claimedSize = 0},
        }});
    ASSERT_TRUE(reader);
    // All nine are listed, because a bad claim counts only when its entry is read.
    EXPECT_EQ(reader->entries().size(), 9);
    for (const QString name : {"shrunk", "lzma", "not deflate", "offset past end", "zip64 offset", "zip64 sizes",
                               "data past end", "into data"})
        EXPECT_FALSE(reader->read(name)) << qPrintable(name);
    // A claimed size of 0 leaves no room to inflate into, which gives empty contents and not a
    // failure.
    EXPECT_EQ(reader->read(u"empty"_s), QByteArray());
}

TEST_F(ZipReaderTest, DamagedDirectoryKeepsTheEntriesBeforeIt)
{
    const Archive archive{.members = {{.name = "first", .contents = "1"}, {.name = "second", .contents = "2"}}};
    QByteArray bytes = zip(archive);
    // The offset of the directory is at byte 16 of the 22-byte end record. With no comment behind
    // it, that is 6 bytes before the end.
    const qint64 directory = ZipReader::u32(bytes, bytes.size() - 6);
    // In a directory record the name follows 46 fixed bytes. The search starts at the directory to
    // pass over the same name in the local header.
    const qint64 second = bytes.indexOf("second", directory) - 46;

    QByteArray badSignature = bytes;
    badSignature[second] = 'Q';
    const auto cut = open(badSignature);
    ASSERT_TRUE(cut);
    // Reading the directory stops at the first bad record and keeps those before it.
    EXPECT_EQ(cut->names(), QStringList{"first"});
    EXPECT_EQ(cut->read(u"first"_s), QByteArray("1"));

    // A name that would run past the end of the archive.
    QByteArray longName = bytes;
    // Bytes 28 and 29 hold the length of the name, which becomes 65535.
    longName[second + 28] = char(0xff);
    longName[second + 29] = char(0xff);
    ASSERT_TRUE(open(longName));
    EXPECT_EQ(open(longName)->names(), QStringList{"first"});

    // A directory said to start past the end of the file gives an archive that opens but has no
    // entries.
    const auto nowhere = open(Archive{.members = archive.members, .claimedDirectoryOffset = 0xfffffff0});
    ASSERT_TRUE(nowhere);
    EXPECT_TRUE(nowhere->entries().isEmpty());
}

TEST_F(ZipReaderTest, OverlappingEntriesReadTheSameBytes)
{
    // Offset 0 leads "b" to the local header of "a". The read succeeds, so the name in the local
    // header isn't held against the one in the directory.
    const auto reader = open(Archive{
        .members = {{.name = "a", .contents = "shared"}, {.name = "b", .contents = "shared", .claimedOffset = 0}}});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->read(u"a"_s), QByteArray("shared"));
    EXPECT_EQ(reader->read(u"b"_s), QByteArray("shared"));
}

TEST_F(ZipReaderTest, ZipBombIsCutAtTheRoom)
{
    // 64 MiB of zeros deflate to a small fraction of that, and the same bytes serve all three
    // members.
    const QByteArray bomb = rawDeflate(QByteArray(64 * 1024 * 1024, '\0'));
    const auto reader =
        open(Archive{.members = {
                         {.name = "claims 1000", .contents = "", .storedAs = bomb, .claimedSize = 1000},
                         {.name = "claims 10", .contents = "", .storedAs = bomb, .claimedSize = 10},
                         {.name = "claims 8 MiB", .contents = "", .storedAs = bomb, .claimedSize = eightMiB},
                     }});
    ASSERT_TRUE(reader);
    // Output stops at the claimed size, and what was decoded so far is returned as the contents.
    EXPECT_EQ(reader->read(u"claims 1000"_s), QByteArray(1000, '\0'));
    // The room is never less than 64 bytes, so a claim of 10 still yields 64.
    EXPECT_EQ(reader->read(u"claims 10"_s), QByteArray(64, '\0'));
    EXPECT_EQ(reader->read(u"claims 8 MiB"_s)->size(), eightMiB);
}

TEST_F(ZipReaderTest, TruncatedArchivesGiveWhatIsLeft)
{
    const QByteArray text = QByteArray("lines of a document\n").repeated(40);
    const QByteArray bytes = zip(Archive{.members = {{.name = "a", .contents = text}, {.name = "b", .contents = "b"}}});
    // Every length short of the whole is tried. Where a reader opens at all, what it reads must be
    // the start of what was written.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        const auto reader = open(bytes.first(length));
        if (!reader)
            continue;
        for (const ZipReader::Entry &entry : reader->entries()) {
            if (const auto contents = reader->read(entry)) {
                EXPECT_TRUE(text.startsWith(*contents) || *contents == "b") << length;
            }
        }
    }
    // A deflate stream cut short yields the part decoded before the cut.
    const QByteArray deflated = rawDeflate(text);
    // The room is the full length of the text, so it is the missing input that ends the decoding,
    // not the limit.
    const auto partial = ZipReader::inflate(deflated.first(deflated.size() / 2), text.size());
    ASSERT_TRUE(partial);
    EXPECT_TRUE(text.startsWith(*partial));
    EXPECT_FALSE(partial->isEmpty());
}

TEST_F(ZipReaderTest, RandomDamageNeverCrashesNorOverreads)
{
    const QByteArray text = QByteArray("content of the entry ").repeated(30);
    const QByteArray bytes = zip(Archive{.members = {{.name = "a", .contents = text},
                                                     {.name = "b", .contents = text, .method = 0},
                                                     {.name = "c/", .contents = ""}},
                                         .comment = "note"});
    // A fixed seed makes the same damage on every run.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = bytes;
        // Between one and eight bytes are overwritten, depending on the round.
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
        // Every fifth round also drops a random stretch from the front and puts "PK" back, so the
        // file still starts like an archive while its offsets no longer fit.
        if (round % 5 == 0)
            damaged = QByteArray("PK") + damaged.sliced(2 + random.bounded(damaged.size() - 2));
        const auto reader = open(damaged);
        if (!reader)
            continue;
        for (const ZipReader::Entry &entry : reader->entries()) {
            // A stored entry can't give more than the bytes it holds, and a deflated one no more
            // than its claimed size or the smallest room of 64. The limit of 8 MiB stands above
            // both.
            const qint64 bound = entry.method == 0 ? entry.compressedSize : std::max<qint64>(entry.size, 64);
            if (const auto contents = reader->read(entry)) {
                EXPECT_LE(contents->size(), std::min(bound, eightMiB));
            }
        }
    }
}

TEST(ZipReader, InflateAndNumbers)
{
    // With no room the result is empty whatever the input is, but with room an empty input is a
    // failure, as two lines below.
    EXPECT_EQ(ZipReader::inflate(QByteArray("anything"), 0), QByteArray());
    EXPECT_FALSE(ZipReader::inflate(QByteArray("\xff\xff\xff"), 10));
    EXPECT_FALSE(ZipReader::inflate(QByteArray(), 10));
    EXPECT_EQ(ZipReader::inflate(rawDeflate("abc"), 3), QByteArray("abc"));
    // Numbers are little-endian: the bytes 50 4b 05 06 read as 0x06054b50.
    EXPECT_EQ(ZipReader::u32(QByteArray("\x50\x4b\x05\x06", 4), 0), 0x06054b50u);
    // Bytes of 0xff must not be widened as negative numbers, and reading may start at any offset.
    EXPECT_EQ(ZipReader::u32(QByteArray("..\xff\xff\xff\xff", 6), 2), 0xffffffffu);

    const auto entries = ZipReader::directory(zip(Archive{.members = {{.name = "caf\xe9.txt", .contents = "x"}}}));
    ASSERT_TRUE(entries);
    // A lone 0xe9 is no valid UTF-8, so it becomes the replacement character and the entry is
    // still listed.
    EXPECT_EQ(entries->first().name, u"caf\uFFFD.txt"_s);
    // Without an end record there is no list at all, which differs from the empty list of an empty
    // archive.
    EXPECT_FALSE(ZipReader::directory(QByteArray(100, 'x')));
}
