// Handing files to the Trash of the test home and taking their records out once they are back.
#include "Platform/MoveFailure.h"
#include "Platform/Trash.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// For a file at Trash/files/Letter.pdf this gives Trash/info/Letter.pdf.trashinfo. The record
// follows the name the item has in the Trash, which can differ from its original name.
QString recordOf(const FileUrl &inTrash)
{
    return inTrash.parent().parent().path() + u"/info/"_s + inTrash.fileName() + u".trashinfo"_s;
}

TEST(Trash, MovesInAndForgetsOnceBack)
{
    const TempFolder folder;
    for (const QString &name : {u"Letter.pdf"_s, u"Album/photo.jpg"_s}) {
        const QString path = folder.write(name, "content");
        // A name with a slash stands for its folder: for Album/photo.jpg the item moved is Album
        // with the photo inside. So the loop covers a single file and a folder.
        const FileUrl item = FileUrl::fromPath(name.contains(u'/') ? QFileInfo(path).path() : path);
        const FileUrl inTrash = Trash::move(item);
        EXPECT_FALSE(QFileInfo::exists(item.path()));
        EXPECT_TRUE(QFileInfo::exists(inTrash.path()));
        EXPECT_EQ(inTrash.parent().fileName(), u"files"_s);
        ASSERT_TRUE(QFileInfo::exists(recordOf(inTrash)));
        // Still in the Trash: its record stays.
        EXPECT_FALSE(Trash::forget(inTrash));
        EXPECT_TRUE(QFileInfo::exists(recordOf(inTrash)));
        // A plain rename takes the item out but leaves its record behind, which is the state
        // forget() is meant to clear up. The same call was refused above while the item was still
        // there.
        ASSERT_TRUE(QDir().rename(inTrash.path(), item.path()));
        EXPECT_TRUE(Trash::forget(inTrash));
        EXPECT_FALSE(QFileInfo::exists(recordOf(inTrash)));
        EXPECT_TRUE(QFileInfo::exists(item.path()));
    }
}

TEST(Trash, SameNameTwiceKeepsBoth)
{
    const TempFolder folder;
    const FileUrl first = Trash::move(FileUrl::fromPath(folder.write(u"a/Same.txt"_s, "one")));
    const FileUrl second = Trash::move(FileUrl::fromPath(folder.write(u"b/Same.txt"_s, "two")));
    EXPECT_NE(first, second);
    // Reading both files shows that the second move neither replaced the first file nor swapped
    // the returned places.
    QFile one(first.path());
    QFile two(second.path());
    ASSERT_TRUE(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), "one");
    EXPECT_EQ(two.readAll(), "two");
}

TEST(Trash, MissingFileFails)
{
    const TempFolder folder;
    try {
        (void)Trash::move(FileUrl::fromPath(folder.filePath(u"Gone.pdf"_s)));
        // Reached only if move() returns without throwing.
        FAIL() << "a missing file went to the Trash";
    } catch (const MoveFailure &failure) {
        // The message names the file without its folder, then gives the system's reason in words.
        EXPECT_EQ(QString::fromUtf8(failure.what()),
                  u"“Gone.pdf” couldn't be moved to the Trash: "_s +
                      inPlainWords(std::make_error_code(std::errc::no_such_file_or_directory)) + u"."_s);
    }
}

// A name held by a file the Trash has no record of is passed over; a place given back leaves no record.
TEST(Trash, ReservesAFreeNameAndGivesItBack)
{
    const TempFolder folder;
    const FileUrl first = Trash::move(FileUrl::fromPath(folder.write(u"a/Note one.txt"_s, "one")));
    // This is the name the next file would otherwise get. It lies among the trashed files without
    // a record, so looking at the records alone would miss it and the file could be overwritten.
    QFile stray(first.parent().appending(u"Note one 2.txt"_s).path());
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly) && stray.write("stray") > 0);
    stray.close();
    const FileUrl file = FileUrl::fromPath(folder.write(u"b/Note one.txt"_s, "two"));

    // Reserving writes the record but moves nothing: the file is still at its old path below.
    const Trash::Place place = Trash::reserve(file);
    EXPECT_EQ(place.url(), first.parent().appending(u"Note one 3.txt"_s));
    QFile record(recordOf(place.url()));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    // The path is percent-encoded except for its slashes, so the name appears as b/Note%20one.txt.
    EXPECT_EQ(lines[1], "Path=" + QUrl::toPercentEncoding(file.path(), "/"));
    EXPECT_TRUE(lines[2].startsWith("DeletionDate=")) << lines[2].toStdString();
    EXPECT_TRUE(QFileInfo::exists(file.path()));

    // Giving the place back removes its record and touches neither the file nor the stray one.
    Trash::release(place);
    EXPECT_FALSE(QFileInfo::exists(recordOf(place.url())));
    EXPECT_TRUE(QFileInfo::exists(file.path()));
    EXPECT_TRUE(QFileInfo::exists(stray.fileName()));
}

TEST(Trash, ForgetLeavesEverythingElseAlone)
{
    const TempFolder folder;
    // Looks like a Trash but isn't one.
    const QString lookalike = folder.write(u"files-like/info/Note.txt.trashinfo"_s, "[Trash Info]\nPath=/x\n");
    // Completes the pair of files and info folders. Note.txt itself is not there, just as if it
    // had been put back, and its record exists, so the refusal must come from the folder not being
    // a Trash.
    folder.write(u"files-like/files/.keep"_s);
    EXPECT_FALSE(Trash::forget(FileUrl::fromPath(folder.filePath(u"files-like/files/Note.txt"_s))));
    EXPECT_TRUE(QFileInfo::exists(lookalike));
    EXPECT_FALSE(Trash::forget(FileUrl::fromPath(folder.filePath(u"plain.txt"_s))));
}

} // namespace
