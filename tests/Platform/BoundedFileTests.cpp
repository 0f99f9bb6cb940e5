// Opening a user's file without blocking on what is no regular file, and reading a snapshot of it.
#include "Platform/BoundedFile.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

// Puts real entries on disk and opens them through BoundedFile::open, which gives an empty result
// for what it won't open. The first test runs the open on another thread, since a blocked open
// could not report its own failure. The second keeps one file open while another handle makes it
// grow and then shrink, so the order of its steps matters: the size of 10 seen at open limits the
// later reads.
TEST(BoundedFileTest, OpensRegularFilesOnlyWithoutBlocking)
{
    const test::TempFolder folder;
    const QString file = folder.write(u"notes.txt"_s, "notes");
    ASSERT_TRUE(QFile::link(file, folder.filePath(u"link.txt"_s)));
    const QString fifo = folder.filePath(u"pipe.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QString path;
        Links links;
        bool opens;
    } cases[] = {
        {file, Links::dontFollow, true},
        {folder.filePath(u"link.txt"_s), Links::follow, true},
        {folder.filePath(u"link.txt"_s), Links::dontFollow, false},
        {folder.path(), Links::follow, false},
        {u"/dev/null"_s, Links::follow, false},
        {folder.filePath(u"missing.txt"_s), Links::follow, false},
        {fifo, Links::follow, false},
    };
    for (const auto &c : cases) {
        // launch::async forces a thread of its own; a deferred call would not start before get(),
        // and wait_for could then not time it.
        auto opening =
            std::async(std::launch::async, [&] { return BoundedFile::open(FileUrl::fromPath(c.path), c.links); });
        const bool inTime = opening.wait_for(test::patienceFor()) == std::future_status::ready;
        if (!inTime) // let an open blocked on the FIFO go, so that the test fails instead of hanging
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        EXPECT_TRUE(inTime) << c.path.toStdString();
        // get() waits for the thread, so the release of a stuck open has to come before it.
        EXPECT_EQ(opening.get().has_value(), c.opens) << c.path.toStdString();
    }
}

TEST(BoundedFileTest, ReadsNoFurtherThanTheSizeSeenAtOpen)
{
    const test::TempFolder folder;
    const QString path = folder.write(u"growing.txt"_s, "0123456789");
    const auto file = BoundedFile::open(FileUrl::fromPath(path));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10);
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write("more");
    grow.close();

    const struct
    {
        qint64 offset;
        qint64 most;
        // Reading at or past the end gives empty bytes, while a negative offset gives no value at
        // all; the optional keeps the two apart. At offset 8 with 100 asked for, the two bytes
        // left come back.
        std::optional<QByteArray> bytes;
    } cases[] = {
        {0, 100, "0123456789"}, {2, 3, "234"}, {8, 100, "89"}, {10, 5, ""}, {20, 5, ""}, {0, 0, ""}, {-1, 5, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(file->read(c.offset, c.most), c.bytes) << c.offset << " " << c.most;

    ASSERT_TRUE(QFile::resize(path, 4));
    EXPECT_EQ(file->read(0, 100), QByteArray("0123")) << "a file that shrank gives what is left";
    EXPECT_EQ(BoundedFile::firstBytes(FileUrl::fromPath(path), 3), QByteArray("012"));
    EXPECT_EQ(BoundedFile::firstBytes(FileUrl::fromPath(folder.path()), 3), std::nullopt);
}
