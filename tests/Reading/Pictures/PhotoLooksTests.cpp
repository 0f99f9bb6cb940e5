// The photo-looks cache: hits by identity, misses on change, pruning, the stored file and its versions, and the
// delayed save.
#include "Platform/PropertyList.h"
#include "Reading/Pictures/PhotoLooks.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using namespace std::chrono_literals;

namespace {

// Sets the file's modification time to `seconds` and `nanoseconds` after 1970.
void setModified(const QString &path, time_t seconds, long nanoseconds)
{
    // utimensat takes the access time first and the modification time second, and both are set
    // alike here. Nanoseconds matter because the tests tell a shift of less than a millisecond
    // from a larger one.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Everything but the address and the score is fixed, so two looks of one path and score compare
// equal. The score is also the first number of the print, so another score gives another print
// too.
PhotoLook lookOf(const QString &path, float score = 0.5F)
{
    return PhotoLook{FileUrl::fromPath(path),
                     QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC),
                     FeaturePrint({score, 1.0F, 2.0F}),
                     score,
                     false,
                     1234};
}

class PhotoLooksTest : public testing::Test
{
protected:
    PhotoLooksTest() { m_looks.use(FileUrl::fromPath(m_folder.filePath(u"support/photo-looks.plist"_s))); }

    // The time is set after the bytes are written, since writing would stamp the file with the
    // present time.
    QString photo(const QString &name, const QByteArray &bytes = "picture")
    {
        const QString path = m_folder.write(name, bytes);
        setModified(path, 1'700'000'000, 123'456'789);
        return path;
    }
    std::optional<PhotoLook> look(const QString &path) { return test::await(m_looks.look(FileUrl::fromPath(path))); }
    void keep(const PhotoLook &look) { test::await(m_looks.keep(look)); }
    QString store() const { return m_folder.filePath(u"support/photo-looks.plist"_s); }

    // Declared before the cache, so that the folder is destroyed after it.
    test::TempFolder m_folder;
    // The tuning gives the save delay, the number of entries kept and the system version the looks
    // are stored under. An hour's delay keeps the timed save out of these tests, which call save()
    // where they need the file.
    PhotoLooks m_looks{PhotoLooks::Tuning{1h, 30000, u"15.3"_s}};
};

} // namespace

TEST_F(PhotoLooksTest, KeptLooksAreServedWhileTheFileIsUnchanged)
{
    const QString path = photo(u"IMG_0001.jpg"_s);
    EXPECT_FALSE(look(path));
    keep(lookOf(path));
    EXPECT_EQ(look(path), lookOf(path));
    EXPECT_EQ(m_looks.reused(), 1);
    // The first look at the file, a miss, counts neither as reused nor as made; made() goes up
    // with keep().
    EXPECT_EQ(m_looks.made(), 1);

    // Renamed within its file system, it keeps its look, which carries the new name.
    const QString renamed = m_folder.filePath(u"Beach.jpg"_s);
    ASSERT_TRUE(QFile::rename(path, renamed));
    const auto moved = look(renamed);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->url, FileUrl::fromPath(renamed));
    EXPECT_EQ(moved->score, 0.5F);

    // Less than a millisecond off is the same time; a millisecond is a change, and so is another size.
    setModified(renamed, 1'700'000'000, 123'900'000);
    // The look was kept at 123.456789 ms and the file now says 123.9 ms: both are 123 in whole
    // milliseconds. The next time, 124.456789 ms, is 124 and misses.
    EXPECT_TRUE(look(renamed));
    setModified(renamed, 1'700'000'000, 124'456'789);
    EXPECT_FALSE(look(renamed));
    // Putting the old time back gives a hit again, so the miss before it must not throw the entry
    // away.
    setModified(renamed, 1'700'000'000, 123'456'789);
    EXPECT_TRUE(look(renamed));
    m_folder.write(u"Beach.jpg"_s, "a longer picture");
    // The old time is set once more so that it cannot be what tells the change; the size has gone
    // from 7 bytes to 16.
    setModified(renamed, 1'700'000'000, 123'456'789);
    EXPECT_FALSE(look(renamed));
    // The four hits are the first look after keep(), the one after the rename, the one at 123.9 ms
    // and the one after the time was put back.
    EXPECT_EQ(m_looks.reused(), 4);
}

TEST_F(PhotoLooksTest, LooksWithoutPrintOrIdentityAreCountedNotKept)
{
    PhotoLook printless = lookOf(photo(u"a.jpg"_s));
    printless.print.reset();
    keep(printless);
    // This file was never written, so there is nothing on disk to take an identity from.
    keep(lookOf(m_folder.filePath(u"gone.jpg"_s)));
    EXPECT_EQ(m_looks.count(), 0);
    EXPECT_EQ(m_looks.made(), 2);
}

TEST_F(PhotoLooksTest, OnlyTheNewestFilesStayPastTheCapacity)
{
    PhotoLooks looks(PhotoLooks::Tuning{1h, 3, u"15.3"_s});
    QStringList paths;
    for (int index = 0; index < 4; ++index) {
        paths << photo(u"%1.jpg"_s.arg(index));
        // The last file is the oldest.
        setModified(paths.last(), 1'700'000'000 - (index == 3 ? 1000 : index), 0);
        test::await(looks.keep(lookOf(paths.last())));
    }
    // The fourth file was kept last but is 1000 seconds older than the first, and it is the one to
    // go: the age of the file decides, not the order of keeping.
    EXPECT_EQ(looks.count(), 3);
    EXPECT_FALSE(test::await(looks.look(FileUrl::fromPath(paths[3]))));
    EXPECT_TRUE(test::await(looks.look(FileUrl::fromPath(paths[0]))));
}

TEST_F(PhotoLooksTest, StoredLooksComeBackUnderTheSameVersions)
{
    const QString path = photo(u"IMG_0002.heic"_s);
    // A missing date, a negative score and a set flag differ from what lookOf() gives by default,
    // so losing one of them in the stored file would show.
    PhotoLook undated = lookOf(path, -0.25F);
    undated.taken.reset();
    undated.utility = true;
    keep(undated);
    test::await(m_looks.save());
    ASSERT_TRUE(QFile::exists(store()));

    struct Reader
    {
        QString system;
        bool served;
    };
    for (const Reader &reader : {Reader{u"15.3"_s, true}, Reader{u"15.4"_s, false}}) {
        PhotoLooks again(PhotoLooks::Tuning{1h, 30000, reader.system});
        again.use(FileUrl::fromPath(store()));
        EXPECT_EQ(test::await(again.look(FileUrl::fromPath(path))),
                  reader.served ? std::optional(undated) : std::nullopt)
            << reader.system.toStdString();
    }
}

TEST_F(PhotoLooksTest, DamagedOrForeignFilesGiveAnEmptyCache)
{
    const QString path = photo(u"IMG_0003.jpg"_s);
    keep(lookOf(path));
    test::await(m_looks.save());
    const QVariantMap saved = plist::read(FileUrl::fromPath(store()))->toMap();
    ASSERT_EQ(saved.value(u"entries"_s).toMap().size(), 1);

    // Maps come out of a QVariant as copies, so the changed entry has to be put back into the
    // entries, and those into the root. The untouched `saved` map serves as the start for each
    // case.
    const auto changed = [&saved](const std::function<void(QVariantMap &, QVariantMap &)> &change) {
        QVariantMap root = saved;
        QVariantMap entries = root.value(u"entries"_s).toMap();
        QVariantMap entry = entries.first().toMap();
        change(root, entry);
        entries[entries.firstKey()] = entry;
        root[u"entries"_s] = entries;
        return root;
    };
    const std::vector<std::pair<const char *, QVariantMap>> damaged{
        {"version 2", changed([](QVariantMap &root, QVariantMap &) { root[u"version"_s] = qint64(2); })},
        {"no bytes", changed([](QVariantMap &, QVariantMap &entry) { entry.remove(u"bytes"_s); })},
        {"text score", changed([](QVariantMap &, QVariantMap &entry) { entry[u"score"_s] = u"high"_s; })},
        {"foreign print", changed([](QVariantMap &, QVariantMap &entry) { entry[u"print"_s] = QByteArray("xx"); })},
    };
    for (const auto &[name, root] : damaged) {
        ASSERT_TRUE(plist::write(FileUrl::fromPath(store()), root));
        // The cache still holds the look kept above when the first damaged file is read, so use()
        // has to drop what is in memory as well as refuse the file.
        m_looks.use(FileUrl::fromPath(store()));
        EXPECT_FALSE(look(path)) << name;
        EXPECT_EQ(m_looks.count(), 0) << name;
    }
}

TEST_F(PhotoLooksTest, ACacheThatNeverReadItsFileLeavesIt)
{
    QFile::remove(store());
    m_folder.write(u"support/photo-looks.plist"_s, "not a property list");
    m_looks.use(FileUrl::fromPath(store()));
    // Nothing was looked up or kept since use(), so saving must leave the unreadable bytes as they
    // are.
    test::await(m_looks.save());
    QFile file(store());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a property list");
}

TEST_F(PhotoLooksTest, ARunOfKeepsIsWrittenOnceAfterTheLast)
{
    PhotoLooks looks(PhotoLooks::Tuning{300ms, 30000, u"15.3"_s});
    looks.use(FileUrl::fromPath(store()));
    int saves = 0;
    QEventLoop loop;
    // The loop is the receiver, so the connection ends when the loop is destroyed, before the
    // cache and while the captured counter still exists.
    QObject::connect(&looks, &PhotoLooks::saved, &loop, [&] {
        ++saves;
        loop.quit();
    });
    for (int index = 0; index < 10; ++index)
        test::await(looks.keep(lookOf(photo(u"%1.jpg"_s.arg(index)))));
    EXPECT_EQ(saves, 0);
    // Without this limit a save that never comes would hang the test; with it the loop ends after
    // ten seconds and the count of 0 fails below.
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(plist::read(FileUrl::fromPath(store()))->toMap().value(u"entries"_s).toMap().size(), 10);
}
