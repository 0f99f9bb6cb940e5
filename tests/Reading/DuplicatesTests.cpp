// Duplicate finding: identical files by size, glance and every byte, the master of each group, files that can't be
// read whole or are never opened, and re-saved videos found by their frames.
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Reading/Duplicates.h"
#include "Support/AsyncTest.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

class DuplicatesTest : public testing::Test
{
protected:
    FileUrl file(const QString &name, const QByteArray &bytes)
    {
        return FileUrl::fromPath(m_folder.write(name, bytes));
    }
    FileUrl link(const FileUrl &target, const QString &name)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_EQ(::link(target.nativePath().constData(), QFile::encodeName(path).constData()), 0);
        return FileUrl::fromPath(path);
    }
    FileUrl video(const QString &name, const test::SampleVideo &sample)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(sample.write(path)) << name.toStdString();
        return FileUrl::fromPath(path);
    }
    // A file born after every file made so far through here: quick writes may share one tick of the clock.
    FileUrl later(const QString &name, const QByteArray &bytes)
    {
        FileUrl made = file(name, bytes);
        while (bornOf(made) && m_lastBorn && *bornOf(made) <= *m_lastBorn) {
            QFile::remove(made.path());
            made = file(name, bytes);
        }
        m_lastBorn = bornOf(made);
        return made;
    }
    static std::optional<FileTime> bornOf(const FileUrl &url)
    {
        const auto status = FileSystem::real().status(url, Links::follow);
        return status ? status->born : std::nullopt;
    }
    static bool keepsBirthTimes(const FileUrl &url) { return bornOf(url).has_value(); }

    test::TempFolder m_folder;
    std::optional<FileTime> m_lastBorn;
};

QByteArray bytesOf(qsizetype size, char fill)
{
    return QByteArray(size, fill);
}

// Bytes that look random, the same for the same seed; a longer run starts with a shorter one.
QByteArray patterned(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed * 2'654'435'761u + 1;
    for (char &byte : bytes) {
        state = state * 1'664'525u + 1'013'904'223u;
        byte = char(state >> 24);
    }
    return bytes;
}

QByteArray changedAt(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x5a);
    return bytes;
}

} // namespace

TEST_F(DuplicatesTest, IdenticalFilesMapToTheEarliest)
{
    const FileUrl first = later(u"holiday photo.jpg"_s, "the same bytes");
    const FileUrl second = later(u"copy.jpg"_s, "the same bytes");
    const FileUrl third = later(u"a.jpg"_s, "the same bytes");
    const FileUrl other = file(u"other.jpg"_s, "other   bytes!");
    const FileUrl empty = file(u"empty.txt"_s, "");
    const FileUrl alsoEmpty = file(u"also empty.txt"_s, "");
    if (!keepsBirthTimes(first))
        GTEST_SKIP() << "the temporary folder's file system keeps no birth times";
    // Later copies map to the first made, though their names are shorter; nothing maps to a copy.
    EXPECT_EQ(Duplicates::find({third, other, empty, second, first, alsoEmpty}),
              (Duplicates::Copies{{second, first}, {third, first}}));
}

TEST_F(DuplicatesTest, EqualBirthsGoByNameLengthThenByOrder)
{
    // Two names of one file share its birth time.
    const FileUrl original = file(u"summer.txt"_s, "bytes");
    const FileUrl shorter = link(original, u"sun.txt"_s);
    const FileUrl sameLength = link(original, u"summér.txt"_s);
    EXPECT_EQ(Duplicates::find({original, shorter}), (Duplicates::Copies{{original, shorter}}));
    // Characters are counted as a reader sees them: "é" written as e and an accent is one.
    const FileUrl decomposed = link(original, u"summe\u0301r.txt"_s);
    EXPECT_EQ(Duplicates::find({sameLength, decomposed, original}),
              (Duplicates::Copies{{decomposed, sameLength}, {original, sameLength}}));
}

TEST_F(DuplicatesTest, OnlyEqualContentIsACopy)
{
    // Equal first and last 4,096 bytes: equal glances, yet the whole files differ.
    QByteArray late = bytesOf(100'000, 'x');
    late[80'000] = 'y';
    const FileUrl first = file(u"first.bin"_s, bytesOf(100'000, 'x'));
    const FileUrl second = file(u"second.bin"_s, late);
    EXPECT_EQ(Duplicates::glance(first), Duplicates::glance(second));
    EXPECT_TRUE(Duplicates::find({first, second}).isEmpty());

    // Past 8,192 bytes the glance takes the end too.
    QByteArray endsOtherwise = bytesOf(300'000, 'x');
    endsOtherwise[299'999] = 'y';
    const FileUrl large = file(u"large.bin"_s, bytesOf(300'000, 'x'));
    EXPECT_NE(Duplicates::glance(large), Duplicates::glance(file(u"large2.bin"_s, endsOtherwise)));
    // A small file's glance is the XXH3-128 of all of it, as xxh128sum writes it.
    EXPECT_EQ(Duplicates::glance(file(u"hello.txt"_s, "hello")), u"b5e9c1ad071b3e7fc779cfaa5e523818"_s);
}

TEST_F(DuplicatesTest, FilesThatCannotBeReadAreNeverCopies)
{
    // Folders open, but every read of them fails: hashing what was read would make the two of them identical.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(u"first"_s) && QDir(m_folder.path()).mkpath(u"second"_s));
    const FileUrl first = FileUrl::fromPath(m_folder.filePath(u"first"_s));
    const FileUrl second = FileUrl::fromPath(m_folder.filePath(u"second"_s));
    EXPECT_EQ(Duplicates::glance(first), std::nullopt);
    EXPECT_TRUE(Duplicates::find({first, second}).isEmpty());

    // A file that is gone is neither copy nor master.
    const FileUrl kept = file(u"kept.txt"_s, "bytes");
    const FileUrl gone = file(u"gone.txt"_s, "bytes");
    QFile::remove(gone.path());
    EXPECT_EQ(Duplicates::glance(gone), std::nullopt);
    EXPECT_TRUE(Duplicates::find({kept, gone}).isEmpty());
}

TEST_F(DuplicatesTest, FilesThatEndShortOfTheirSizeAreNeverCopies)
{
    // A kernel attribute says it holds 4,096 bytes and gives a few, as a file cut short after it was sized would:
    // what was read would not stand for the file. Two links to it hold the same bytes, yet neither is a copy.
    const QString attribute = u"/sys/devices/system/cpu/online"_s;
    QFile source(attribute);
    if (!source.open(QIODevice::ReadOnly) || source.readAll().size() == QFileInfo(attribute).size())
        GTEST_SKIP() << "no kernel attribute that ends short of its size";
    const QString first = m_folder.filePath(u"first"_s);
    const QString second = m_folder.filePath(u"second"_s);
    ASSERT_TRUE(QFile::link(attribute, first) && QFile::link(attribute, second));
    EXPECT_EQ(Duplicates::glance(FileUrl::fromPath(first)), std::nullopt);
    EXPECT_TRUE(Duplicates::find({FileUrl::fromPath(first), FileUrl::fromPath(second)}).isEmpty());
}

TEST_F(DuplicatesTest, OnlyEveryByteAlikeMakesACopy)
{
    // Files made in this order, each born after the one before; `copyOf` names the master expected, if any.
    struct Made
    {
        QString name;
        QByteArray bytes;
        QString copyOf;
    };
    const QByteArray large = patterned(300'000, 1);
    const QByteArray small = patterned(1'000, 2);
    const struct
    {
        const char *what;
        QList<Made> files;
    } cases[] = {
        {"equal sizes differing only in the middle",
         {{u"a.bin"_s, large, {}}, {u"b.bin"_s, changedAt(large, 150'000), {}}}},
        {"equal sizes differing only in the last byte",
         {{u"whole glance.bin"_s, patterned(3'000, 3), {}},
          {u"whole glance 2.bin"_s, changedAt(patterned(3'000, 3), 2'999), {}},
          {u"head glance.bin"_s, patterned(6'000, 4), {}},
          {u"head glance 2.bin"_s, changedAt(patterned(6'000, 4), 5'999), {}},
          {u"two glances.bin"_s, large, {}},
          {u"two glances 2.bin"_s, changedAt(large, 299'999), {}}}},
        {"equal sizes differing just before the last glance",
         {{u"a.bin"_s, large, {}}, {u"b.bin"_s, changedAt(large, 300'000 - 4'097), {}}}},
        {"three large copies, the later with shorter names",
         {{u"the first made.bin"_s, large, {}},
          {u"second.bin"_s, large, u"the first made.bin"_s},
          {u"3.bin"_s, large, u"the first made.bin"_s}}},
        {"three small copies around a file of their size",
         {{u"the first made.txt"_s, small, {}},
          {u"other.txt"_s, changedAt(small, 0), {}},
          {u"2.txt"_s, small, u"the first made.txt"_s},
          {u"3.txt"_s, small, u"the first made.txt"_s}}},
        {"empty files", {{u"empty.txt"_s, {}, {}}, {u"also empty.txt"_s, {}, {}}}},
        {"one beginning, other sizes",
         {{u"shorter.bin"_s, patterned(5'000, 5), {}}, {u"longer.bin"_s, patterned(6'000, 5), {}}}},
    };
    for (const auto &[what, files] : cases) {
        SCOPED_TRACE(what);
        const QString folder = QString::fromUtf8(what) + u'/';
        QList<FileUrl> urls;
        Duplicates::Copies expected;
        for (const Made &made : files) {
            urls.append(later(folder + made.name, made.bytes));
            if (!made.copyOf.isEmpty())
                expected.insert(urls.last(), FileUrl::fromPath(m_folder.filePath(folder + made.copyOf)));
        }
        if (!keepsBirthTimes(urls.first()))
            GTEST_SKIP() << "the temporary folder's file system keeps no birth times";
        EXPECT_EQ(Duplicates::find(urls), expected);
    }
}

TEST_F(DuplicatesTest, AgreesWithComparingEveryByte)
{
    // Sizes around the glance's edges, each with copies and with files changed at the places the glance does and
    // doesn't read.
    QList<QByteArray> contents;
    for (const qsizetype size : {1, 4'095, 4'096, 4'097, 8'192, 8'193, 65'537, 300'000}) {
        const QByteArray base = patterned(size, quint32(size));
        contents << base << base;
        for (const qsizetype at : {qsizetype(0), size / 2, size - 1, qsizetype(4'095), qsizetype(4'096), size - 4'097})
            if (at >= 0 && at < size)
                contents << changedAt(base, at) << changedAt(base, at);
    }
    // Listed as made, each born after the one before: the first made of identical files is the master.
    QList<FileUrl> urls;
    QHash<QByteArray, FileUrl> firstOf;
    Duplicates::Copies expected;
    for (const QByteArray &bytes : contents) {
        urls.append(later(u"f%1.bin"_s.arg(urls.size(), 4, 10, QChar(u'0')), bytes));
        const auto first = firstOf.constFind(bytes);
        if (first != firstOf.constEnd())
            expected.insert(urls.last(), *first);
        else
            firstOf.insert(bytes, urls.last());
    }
    EXPECT_EQ(Duplicates::find(urls), expected);
}

TEST_F(DuplicatesTest, AFileOfAUniqueSizeIsNeverOpened)
{
    const FileUrl unique = file(u"unique.bin"_s, patterned(12'345, 6));
    const FileUrl first = later(u"first.bin"_s, patterned(5'000, 7));
    const FileUrl second = later(u"second.bin"_s, patterned(5'000, 7));
    const FileDescriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(watch);
    ASSERT_GE(::inotify_add_watch(watch.get(), unique.nativePath().constData(), IN_OPEN | IN_ACCESS), 0);
    // The watch sees an opening: ours.
    ASSERT_TRUE(FileDescriptor(::open(unique.nativePath().constData(), O_RDONLY | O_CLOEXEC)));
    alignas(inotify_event) char events[4096];
    ASSERT_GT(::read(watch.get(), events, sizeof events), 0);
    // Unreadable besides, unless the test runs as root, who reads everything; nothing about it is an error.
    if (::geteuid() != 0)
        ASSERT_EQ(::chmod(unique.nativePath().constData(), 0), 0);

    EXPECT_EQ(Duplicates::find({unique, first, second}), (Duplicates::Copies{{second, first}}));
    // Opening queues its event before open() returns, and find() returns after its last read.
    EXPECT_EQ(::read(watch.get(), events, sizeof events), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST_F(DuplicatesTest, CopiesThatCannotBeOpenedAreNeverCopies)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    const FileUrl first = later(u"first.bin"_s, patterned(5'000, 8));
    const FileUrl locked = later(u"locked.bin"_s, patterned(5'000, 8));
    const FileUrl third = later(u"third.bin"_s, patterned(5'000, 8));
    ASSERT_EQ(::chmod(locked.nativePath().constData(), 0), 0);
    EXPECT_EQ(Duplicates::glance(locked), std::nullopt);
    EXPECT_EQ(Duplicates::find({first, locked, third}), (Duplicates::Copies{{third, first}}));
}

TEST_F(DuplicatesTest, ResavedVideosCopyTheOneWithTheLargestPicture)
{
    // Bars that stay put: a re-encoding blurs the edges of bars that jump, which says nothing of copies.
    test::SampleVideo original;
    original.seconds = 6;
    original.quality = 2;
    original.picture = [](double time) { return test::SampleVideo::pattern(time, 320, 240, false); };
    test::SampleVideo smaller = original;
    smaller.width = 160;
    smaller.height = 120;
    smaller.quality = 10;

    test::SampleVideo other = original;
    other.picture = [](double time) {
        return test::SampleVideo::pattern(time + 3, 320, 240, false).mirrored(true, false);
    };
    test::SampleVideo longer = original;
    longer.seconds = 9;

    // The smaller copy is made first and listed first: the larger picture still stays.
    const FileUrl small = video(u"clip small.mov"_s, smaller);
    const FileUrl large = video(u"clip.mov"_s, original);
    const FileUrl different = video(u"other.mov"_s, other);
    const FileUrl longerClip = video(u"longer.mov"_s, longer);
    const FileUrl identical = file(u"clip again.mov"_s, [&large] {
        QFile source(large.path());
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        return source.readAll();
    }());
    const FileUrl notVideo = file(u"notes.txt"_s, "words");

    const Duplicates::Copies copies =
        test::await(Duplicates::findAll({small, large, different, longerClip, identical, notVideo}, PictureServices{}));
    EXPECT_EQ(copies, (Duplicates::Copies{{small, large}, {identical, large}}));

    // A single video adds nothing.
    EXPECT_TRUE(test::await(Duplicates::findAll({small, notVideo}, PictureServices{})).isEmpty());
}
