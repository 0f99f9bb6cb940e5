// Duplicate finding: identical files by size, glance and digest, the master of each group, files that can't be
// read, and re-saved videos found by their frames.
#include "Platform/FileSystem.h"
#include "Reading/Duplicates.h"
#include "Support/AsyncTest.h"
#include "Support/SampleVideo.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
    static bool keepsBirthTimes(const FileUrl &url)
    {
        const auto status = FileSystem::real().status(url, Links::follow);
        return status && status->born;
    }

    test::TempFolder m_folder;
};

QByteArray bytesOf(qsizetype size, char fill)
{
    return QByteArray(size, fill);
}

} // namespace

TEST_F(DuplicatesTest, IdenticalFilesMapToTheEarliest)
{
    const FileUrl first = file(u"holiday photo.jpg"_s, "the same bytes");
    const FileUrl second = file(u"copy.jpg"_s, "the same bytes");
    const FileUrl third = file(u"a.jpg"_s, "the same bytes");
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
    // Equal first 65,536 bytes: equal glances, yet the whole files differ.
    QByteArray late = bytesOf(100'000, 'x');
    late[80'000] = 'y';
    const FileUrl first = file(u"first.bin"_s, bytesOf(100'000, 'x'));
    const FileUrl second = file(u"second.bin"_s, late);
    EXPECT_EQ(Duplicates::glance(first), Duplicates::glance(second));
    EXPECT_NE(Duplicates::digest(first), Duplicates::digest(second));
    EXPECT_TRUE(Duplicates::find({first, second}).isEmpty());

    // Past 131,072 bytes the glance takes the end too.
    QByteArray endsOtherwise = bytesOf(300'000, 'x');
    endsOtherwise[299'999] = 'y';
    const FileUrl large = file(u"large.bin"_s, bytesOf(300'000, 'x'));
    EXPECT_NE(Duplicates::glance(large), Duplicates::glance(file(u"large2.bin"_s, endsOtherwise)));
    EXPECT_EQ(Duplicates::digest(file(u"hello.txt"_s, "hello")),
              u"2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"_s);
}

TEST_F(DuplicatesTest, FilesThatCannotBeReadAreNeverCopies)
{
    // Folders open, but every read of them fails: hashing what was read would make the two of them identical.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(u"first"_s) && QDir(m_folder.path()).mkpath(u"second"_s));
    const FileUrl first = FileUrl::fromPath(m_folder.filePath(u"first"_s));
    const FileUrl second = FileUrl::fromPath(m_folder.filePath(u"second"_s));
    EXPECT_EQ(Duplicates::glance(first), std::nullopt);
    EXPECT_EQ(Duplicates::digest(first), std::nullopt);
    EXPECT_TRUE(Duplicates::find({first, second}).isEmpty());

    // A file that is gone is neither copy nor master.
    const FileUrl kept = file(u"kept.txt"_s, "bytes");
    const FileUrl gone = file(u"gone.txt"_s, "bytes");
    QFile::remove(gone.path());
    EXPECT_EQ(Duplicates::glance(gone), std::nullopt);
    EXPECT_TRUE(Duplicates::find({kept, gone}).isEmpty());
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
