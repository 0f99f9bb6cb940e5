// The content cache: hits by identity, misses on change, the stored file, damaged files and the delayed save.
#include "Platform/PropertyList.h"
#include "Reading/ContentCache.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <vector>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace std::chrono_literals;

namespace {

// One compact JSON text for the whole reading, so that a single comparison covers the encoded
// fields and a failure prints both sides.
QByteArray coded(const FileContent &content)
{
    return json::compactText(json::Coder<FileContent>::encode(content).toObject());
}

// A reading with only its text set, which is enough to tell one entry from another.
FileContent reading(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

// Sets the file's modification time to `seconds` and `nanoseconds` after 1970.
void setModified(const QString &path, time_t seconds, long nanoseconds)
{
    // The call takes the access time and then the modification time; both get the same value. A
    // failed assertion here leaves only this helper, and the test goes on with the failure
    // recorded.
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The plain system call keeps the file's device and inode, which the cache's key is made of, and
// it replaces a file already at the target.
bool rename(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Runs the event loop until the cache reports a write, for at most `limit`; false when none came.
bool awaitSaved(ContentCache &cache, std::chrono::milliseconds limit = test::patienceFor())
{
    // Only a write reported after the connection below is seen, so call this while the save is
    // still due. When the limit passes first, the timer quits the loop and `saved` is still false.
    QEventLoop loop;
    bool saved = false;
    const auto connection = QObject::connect(&cache, &ContentCache::saved, &loop, [&] {
        saved = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return saved;
}

// Each test gets an empty folder and a cache that has no file until the test calls use(). A
// restart is played by a second cache that is given the same store. The folder is declared first
// and so outlives the cache.
class ContentCacheTest : public testing::Test
{
protected:
    FileUrl url(const QString &name) const { return FileUrl::fromPath(folder.filePath(name)); }
    FileUrl storeUrl() const { return url(u"support/content-cache.plist"_s); }
    // The key under which a file's entry is stored. The file must exist, since a missing one has
    // no identity to dereference.
    static QString keyOf(const FileUrl &file) { return ContentCache::identity(file)->key(); }

    // Lookups and keeps are asynchronous. Waiting for each one lets the tests run as a plain
    // sequence, with a keep finished before the next lookup.
    std::optional<FileContent> lookUp(ContentCache &in, const FileUrl &file) { return test::await(in.content(file)); }
    void keep(ContentCache &in, const FileContent &content, const FileUrl &file)
    {
        test::await(in.keep(content, file));
    }

    test::TempFolder folder;
    ContentCache cache;
};

} // namespace

TEST_F(ContentCacheTest, IdentityIsDeviceAndInodeWithSizeAndTime)
{
    const QString path = folder.write(u"a.txt"_s, "hello");
    // Set after the write, which would otherwise leave the present time. The nine digits need a
    // file system that stores nanoseconds.
    setModified(path, 1'700'000'000, 123'456'789);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);

    const auto identity = ContentCache::identity(FileUrl::fromPath(path));
    ASSERT_TRUE(identity);
    // The key holds the device and inode in decimal with a colon between. Size and time stay
    // outside it, so a changed file keeps its key and its old entry can be recognised as stale.
    EXPECT_EQ(identity->key(), u"%1:%2"_s.arg(qint64(status.st_dev)).arg(qint64(status.st_ino)));
    EXPECT_EQ(identity->size, 5);
    EXPECT_EQ(identity->modified.time_since_epoch(), 1'700'000'000s + 123'456'789ns);

    // Neither a missing file nor an empty address has an identity, and asking for one is no error.
    EXPECT_FALSE(ContentCache::identity(url(u"missing"_s)));
    EXPECT_FALSE(ContentCache::identity(FileUrl()));
}

TEST_F(ContentCacheTest, RenamedOrMovedFileKeepsItsReading)
{
    const QString path = folder.write(u"invoice.pdf"_s, "%PDF-1.7 body");
    keep(cache, reading(u"Invoice 42"_s), FileUrl::fromPath(path));

    // The system call creates no folders, so the target's folder has to be there first.
    QDir().mkpath(folder.filePath(u"Sorted"_s));
    const QString moved = folder.filePath(u"Sorted/2024 Invoice.pdf"_s);
    ASSERT_TRUE(rename(path, moved));
    // Device, inode, size and time are the same after the move, so the reading is found under a
    // path the cache was never told about.
    const auto found = lookUp(cache, FileUrl::fromPath(moved));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, u"Invoice 42"_s);

    // A link is looked up as the file it leads to; a copy is another file.
    const QString link = folder.filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(moved, link));
    EXPECT_TRUE(lookUp(cache, FileUrl::fromPath(link)));
    const QString copy = folder.filePath(u"copy.pdf"_s);
    // The copy has the same bytes but an inode of its own, and so another key.
    ASSERT_TRUE(QFile::copy(moved, copy));
    EXPECT_FALSE(lookUp(cache, FileUrl::fromPath(copy)));

    // Keeping again replaces the entry.
    keep(cache, reading(u"Invoice 43"_s), FileUrl::fromPath(moved));
    // One entry in all: the lookups through the link and of the copy added none, and the second
    // keep had the same key as the first.
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(lookUp(cache, FileUrl::fromPath(moved))->text, u"Invoice 43"_s);
}

TEST_F(ContentCacheTest, ChangedSizeOrTimeIsAMiss)
{
    struct Case
    {
        const char *name;
        QByteArray contents;
        // Added to the base of 1'600'000'000 s, while `nanoseconds` is the whole fraction. {0,
        // 500'900'000} is thus 0.9 ms after the kept time, whose fraction is 500'000'000.
        time_t seconds;
        long nanoseconds;
        bool hit;
    };
    const Case cases[] = {
        {"unchanged", "12345", 0, 500'000'000, true},       {"1 ns later", "12345", 0, 500'000'001, false},
        {"0.9 ms later", "12345", 0, 500'900'000, false},   {"0.9 ms earlier", "12345", 0, 499'100'000, false},
        {"1 ms later", "12345", 0, 501'000'000, false},     {"a second later", "12345", 1, 500'000'000, false},
        {"one byte more", "123456", 0, 500'000'000, false}, {"one byte less", "1234", 0, 500'000'000, false},
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.name);
        const QString name = QString::fromLatin1(change.name);
        const QString path = folder.write(name, "12345");
        setModified(path, 1'600'000'000, 500'000'000);
        keep(cache, reading(name), FileUrl::fromPath(path));

        // Emptied and filled in place, so the inode and with it the key stay the same. Only the
        // size and the time can then decide between hit and miss.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(0));
        ASSERT_EQ(file.write(change.contents), change.contents.size());
        file.close();
        // Comes after the close, because writing the bytes moves the modification time. The
        // "unchanged" file is rewritten too and is still a hit, since its size and time are as
        // before.
        setModified(path, 1'600'000'000 + change.seconds, change.nanoseconds);

        EXPECT_EQ(lookUp(cache, FileUrl::fromPath(path)).has_value(), change.hit);
    }
    // A miss leaves the stale entry until it is replaced.
    EXPECT_EQ(cache.count(), qsizetype(std::size(cases)));
}

TEST_F(ContentCacheTest, ASameSizeRewriteIsAMissAfterARestart)
{
    // Kept at .500600000 s: a millisecond form would round it to .501 s, near enough to the later times to pass.
    struct Case
    {
        const char *name;
        long nanoseconds;
        bool hit;
    };
    const Case cases[] = {
        {"unchanged", 500'600'000, true},       {"1 ns later", 500'600'001, false},
        {"0.3 ms later", 500'900'000, false},   {"1.3 ms later", 501'900'000, false},
        {"0.1 ms earlier", 500'500'000, false},
    };
    // The store is named before the first keep, because use() drops whatever is in memory.
    cache.use(storeUrl());
    for (const Case &change : cases) {
        const QString path = folder.write(QString::fromLatin1(change.name), "12345");
        setModified(path, 1'600'000'000, 500'600'000);
        keep(cache, reading(QString::fromLatin1(change.name)), FileUrl::fromPath(path));
    }
    test::await(cache.save());

    // A new cache knows only what the file holds, so the comparisons below test the stored time
    // and not one left in memory.
    ContentCache restarted;
    restarted.use(storeUrl());
    for (const Case &change : cases) {
        SCOPED_TRACE(change.name);
        const QString path = folder.filePath(QString::fromLatin1(change.name));
        // Other bytes of the same length of five, so that only the time can give the change away.
        if (!change.hit)
            folder.write(QString::fromLatin1(change.name), "54321");
        // Set last, since the rewrite above moves the time. At 500'900'000 the file is 0.3 ms past
        // the kept time, yet both round to .501 s; only the stored nanoseconds tell them apart.
        setModified(path, 1'600'000'000, change.nanoseconds);
        EXPECT_EQ(lookUp(restarted, FileUrl::fromPath(path)).has_value(), change.hit);
    }
}

TEST_F(ContentCacheTest, StoredReadingsRoundTripWithTheirDates)
{
    FileContent content;
    // Umlauts, a dash, Japanese and a null character test the encoding of the stored text.
    content.text = u"Grüße aus Köln – 東京 "_s + QChar(0) + u"end"_s;
    content.documentTitle = u"Title"_s;
    content.imageLabels = {u"document"_s, u"text"_s};
    content.pageCount = 3;
    content.duration = 12.5;
    content.pictureSize = QSizeF(1080, 1920);
    content.faceCount = 2;
    content.largestFace = 0.25;
    // A date before 1970 with 250 ms, so that both a negative time and a fraction of a second have
    // to survive.
    content.taken = QDateTime(QDate(1890, 7, 14), QTime(9, 30, 15, 250), Qt::UTC);
    content.latitude = 50.94;
    content.longitude = 6.96;
    content.headings = {u"Rechnung"_s};
    content.codes = QList<PrintedCode>{};
    content.spoken = {{0.5, u"hello"_s}, {3.25, u"world"_s}};
    content.heard = true;
    content.sounds = Soundscape{0.5, 0.25, 0.25, {u"dog"_s}};
    content.goodFrames = {1.5, 7};
    content.subtitles = u"sub"_s;
    const FileUrl file = FileUrl::fromPath(folder.write(u"a.mov"_s, "movie"));
    setModified(file.path(), 1'700'000'000, 987'654'321);

    cache.use(storeUrl());
    keep(cache, content, file);
    test::await(cache.save());

    ContentCache restarted;
    restarted.use(storeUrl());
    const auto found = lookUp(restarted, file);
    ASSERT_TRUE(found);
    // The null character doesn't come back from the store, while the text on both sides of it
    // does. The expected reading drops it before the comparison.
    content.text.remove(QChar(0));
    EXPECT_EQ(coded(*found), coded(content));
    EXPECT_EQ(found->taken, content.taken);

    // The stored form: version 8, the identity key, a date for the file's time and one inside the reading.
    const auto stored = plist::read(storeUrl());
    ASSERT_TRUE(stored);
    const QVariantMap top = stored->toMap();
    EXPECT_EQ(top.value(u"engine"_s).toLongLong(), 8);
    // A missing key or a wrong type turns into an empty map here, so a damaged form fails the
    // checks below and doesn't crash the test.
    const QVariantMap entry = top.value(u"entries"_s).toMap().value(keyOf(file)).toMap();
    EXPECT_EQ(entry.value(u"size"_s).toLongLong(), 5);
    // The date is rounded to milliseconds: .987654321 s becomes .988 s, where cutting off would
    // give .987 s. The exact time stands beside it as a whole number of nanoseconds.
    EXPECT_EQ(entry.value(u"modified"_s).toDateTime(), QDateTime::fromMSecsSinceEpoch(1'700'000'000'988, Qt::UTC));
    EXPECT_EQ(entry.value(u"modifiedNanoseconds"_s).toLongLong(), 1'700'000'000'987'654'321LL);
    EXPECT_EQ(entry.value(u"content"_s).toMap().value(u"taken"_s).toDateTime(), content.taken);
    // This reading isn't empty and so isn't tied to a path; its entry names none.
    EXPECT_FALSE(entry.contains(u"path"_s));
}

TEST_F(ContentCacheTest, EmptyReadingHoldsOnlyAtItsPath)
{
    // The reading guard answers a suspect path with an empty record, which the reader keeps; the same file under
    // another path is no suspect and must be read.
    const QString suspect = folder.write(u"crasher.pdf"_s, "%PDF");
    cache.use(storeUrl());
    keep(cache, FileContent{}, FileUrl::fromPath(suspect));
    // The hit is the presence of a record, though the record is empty. A caller has to tell "kept
    // as empty" from "not kept".
    EXPECT_TRUE(lookUp(cache, FileUrl::fromPath(suspect)));

    const QString renamed = folder.filePath(u"renamed.pdf"_s);
    ASSERT_TRUE(rename(suspect, renamed));
    // The key, size and time still match after the rename; the path alone makes this a miss.
    EXPECT_FALSE(lookUp(cache, FileUrl::fromPath(renamed)));

    // Also after a restart.
    test::await(cache.save());
    ContentCache restarted;
    restarted.use(storeUrl());
    EXPECT_FALSE(lookUp(restarted, FileUrl::fromPath(renamed)));
    ASSERT_TRUE(rename(renamed, suspect));
    // The miss under the other name left the entry in place, so it answers again once the file has
    // its old path back.
    EXPECT_TRUE(lookUp(restarted, FileUrl::fromPath(suspect)));

    // Once read at the new path, the reading follows the file as any other.
    ASSERT_TRUE(rename(suspect, renamed));
    // A reading with text replaces the empty one under the same key and lifts the tie to the path.
    // The rename back below would otherwise end in a miss.
    keep(restarted, reading(u"read at last"_s), FileUrl::fromPath(renamed));
    ASSERT_TRUE(rename(renamed, suspect));
    EXPECT_EQ(lookUp(restarted, FileUrl::fromPath(suspect))->text, u"read at last"_s);
}

TEST_F(ContentCacheTest, OtherVersionsAndDamagedFilesStartEmpty)
{
    const FileUrl file = FileUrl::fromPath(folder.write(u"old.txt"_s, "old"));
    const auto identity = *ContentCache::identity(file);
    const QString key = identity.key();
    // Built with the same encoder as a real reading, so that each damaged case differs from a
    // readable entry only in the part it changes.
    const QVariantMap goodContent =
        plist::fromJsonRecord(json::Coder<FileContent>::encode(reading(u"old reading"_s)).toObject(), {});
    // This entry has its time only as a date cut to milliseconds, without modifiedNanoseconds. The
    // lookup of the good file below shows that such an entry is still accepted.
    const QVariantMap goodEntry{
        {u"size"_s, identity.size},
        {u"modified"_s,
         QDateTime::fromMSecsSinceEpoch(
             std::chrono::duration_cast<std::chrono::milliseconds>(identity.modified.time_since_epoch()).count(),
             Qt::UTC)},
        {u"content"_s, goodContent}};
    // Encodes a whole store with one entry under the file's real key. An invalid `engine` leaves
    // the version out altogether.
    const auto saved = [&](const QVariant &engine, const QVariantMap &entry) {
        QVariantMap top{{u"entries"_s, QVariantMap{{key, entry}}}};
        if (engine.isValid())
            top.insert(u"engine"_s, engine);
        return *plist::encode(top);
    };
    // Works on a copy of the map, so goodEntry and goodContent stay intact for the other cases. An
    // invalid value removes the name; a valid one sets it.
    const auto with = [](QVariantMap map, const QString &name, const QVariant &value) {
        if (value.isValid())
            map.insert(name, value);
        else
            map.remove(name);
        return map;
    };
    const auto content = u"content"_s;
    QByteArray noise(4096, Qt::Uninitialized);
    // The fixed seed gives the same noise in each run. The count is in 32-bit numbers: 4096 bytes
    // make 1024 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    const QByteArray good = saved(qint64(8), goodEntry);

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Types count as well as values: the version as the text "8" is refused, though it would
    // convert to the right number.
    const Case cases[] = {
        {"version 7", saved(qint64(7), goodEntry)},
        {"no version", saved({}, goodEntry)},
        {"version as text", saved(u"8"_s, goodEntry)},
        {"entry without size", saved(qint64(8), with(goodEntry, u"size"_s, {}))},
        {"entry with a real size", saved(qint64(8), with(goodEntry, u"size"_s, 5.0))},
        {"entry without time", saved(qint64(8), with(goodEntry, u"modified"_s, {}))},
        {"entry with a real time in nanoseconds",
         saved(qint64(8),
               with(goodEntry, u"modifiedNanoseconds"_s, double(identity.modified.time_since_epoch().count())))},
        {"entry with a path number", saved(qint64(8), with(goodEntry, u"path"_s, qint64(1)))},
        {"reading without text", saved(qint64(8), with(goodEntry, content, with(goodContent, u"text"_s, {})))},
        {"reading with a number as text",
         saved(qint64(8), with(goodEntry, content, with(goodContent, u"text"_s, qint64(7))))},
        {"random bytes", noise},
        {"cut short", good.left(good.size() / 2)},
        {"empty", {}},
    };

    // The good file is read, to show that the damage is what makes the difference.
    QDir().mkpath(storeUrl().parent().path());
    {
        // The block closes the file at its end, so the bytes are on disk before use() points the
        // cache at them.
        QFile store(storeUrl().path());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write(good);
    }
    cache.use(storeUrl());
    ASSERT_TRUE(lookUp(cache, file));

    for (const Case &damage : cases) {
        SCOPED_TRACE(damage.name);
        QFile store(storeUrl().path());
        // Truncated, so that a shorter case leaves no tail of the longer one before it.
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(damage.bytes);
        store.close();

        // Naming the same store again drops the entries in memory, so the next lookup goes by the
        // bytes just written.
        cache.use(storeUrl());
        EXPECT_FALSE(lookUp(cache, file));
        // An ordinary miss keeps its stale entry; here nothing may be left, so the damaged entry
        // wasn't taken in at all.
        EXPECT_EQ(cache.count(), 0);
    }

    // The next save writes version 8 with only the new entries.
    const FileUrl fresh = FileUrl::fromPath(folder.write(u"new.txt"_s, "new"));
    keep(cache, reading(u"new reading"_s), fresh);
    test::await(cache.save());
    const QVariantMap top = plist::read(storeUrl())->toMap();
    EXPECT_EQ(top.value(u"engine"_s).toLongLong(), 8);
    // The key of old.txt is gone from the store as well: the save writes what is in memory and
    // doesn't merge it with the old file.
    EXPECT_EQ(top.value(u"entries"_s).toMap().keys(), QStringList{keyOf(fresh)});
}

TEST_F(ContentCacheTest, RunOfKeepsIsSavedOnceAfterTheDelay)
{
    // A short delay so the test needn't wait long, and a capacity far above the three files so
    // that none is dropped.
    ContentCache quick({.saveDelay = 50ms, .capacity = 40000});
    quick.use(storeUrl());
    QStringList keys;
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s}) {
        const FileUrl file = FileUrl::fromPath(folder.write(name, name.toUtf8()));
        keys.append(keyOf(file));
        keep(quick, reading(name), file);
    }
    int writes = 0;
    // Connected ahead of the connection inside awaitSaved, so the write is already counted when
    // the loop quits.
    QObject::connect(&quick, &ContentCache::saved, [&writes] { ++writes; });
    ASSERT_TRUE(awaitSaved(quick));
    EXPECT_EQ(writes, 1);
    // A QVariantMap returns its keys in the order of their text, while inode numbers needn't
    // follow the order in which the files were made.
    keys.sort();
    EXPECT_EQ(plist::read(storeUrl())->toMap().value(u"entries"_s).toMap().keys(), keys);
}

TEST_F(ContentCacheTest, NothingIsStoredOrWrittenWithoutAFileOrBeforeUse)
{
    // A file that is gone stores nothing.
    keep(cache, reading(u"gone"_s), url(u"deleted.txt"_s));
    EXPECT_EQ(cache.count(), 0);

    // Without a cache file, keeps stay in memory and use() drops them.
    keep(cache, reading(u"memory"_s), FileUrl::fromPath(folder.write(u"m.txt"_s, "m")));
    EXPECT_EQ(cache.count(), 1);
    // With no store named, the save has nowhere to write and still completes.
    test::await(cache.save());
    cache.use(storeUrl());
    EXPECT_EQ(cache.count(), 0);

    // Quitting before any lookup or keep leaves the stored file as it is, even one that can't be read.
    QDir().mkpath(storeUrl().parent().path());
    // Nothing has been looked up or kept since use() named this store. The save below therefore
    // has nothing to write and must not replace these bytes.
    const QString stored = folder.write(u"support/content-cache.plist"_s, "not a property list");
    test::await(cache.save());
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a property list"));
}

TEST_F(ContentCacheTest, FullCacheDropsTheOldestFiles)
{
    // No store is named for this cache, so only the entries in memory are tested.
    ContentCache small({.saveDelay = 4000ms, .capacity = 3});
    const auto file = [&](const char *name, time_t modified) {
        const QString path = folder.write(QString::fromLatin1(name), name);
        setModified(path, modified, 0);
        return FileUrl::fromPath(path);
    };
    const FileUrl old = file("old", 1'000'000'000);
    const FileUrl middle = file("middle", 1'200'000'000);
    const FileUrl newer = file("newer", 1'300'000'000);
    const FileUrl newest = file("newest", 1'400'000'000);
    const FileUrl oldest = file("oldest", 900'000'000);
    // Kept out of the order of their times, so that the first one kept isn't the oldest.
    for (const FileUrl &each : {middle, old, newer})
        keep(small, reading(each.fileName()), each);
    // The cache is full, but the key is already there; the entry is replaced and nothing has to
    // go.
    keep(small, reading(u"again"_s), newer);
    EXPECT_EQ(small.count(), 3);

    // The fourth file makes one too many. The smallest time is 1'000'000'000, so `old` goes, and
    // `middle` stays though it was kept first.
    keep(small, reading(u"newest"_s), newest);
    EXPECT_EQ(small.count(), 3);
    EXPECT_FALSE(lookUp(small, old));
    EXPECT_TRUE(lookUp(small, middle));

    // The file just kept goes when it is the oldest.
    keep(small, reading(u"oldest"_s), oldest);
    EXPECT_EQ(small.count(), 3);
    EXPECT_FALSE(lookUp(small, oldest));
    EXPECT_TRUE(lookUp(small, newest));
}

TEST_F(ContentCacheTest, OverCapacityTheNewestFilesStayWhateverTheOrderOfKeeps)
{
    // A step keeps a file's reading after setting its modification time (a file kept before is the same file,
    // touched); `stay` names the files whose entries are left, three at most.
    struct Step
    {
        char file;
        // Seconds added to 1'000'000'000; only their order within a case matters.
        time_t modified;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        const char *stay;
    };
    // Take "a touched file's old time is forgotten": a moves from 100 to 500, then d arrives at
    // 150. Among b 200, c 300, a 500 and d 150 the oldest is d, which leaves abc. Were the old 100
    // still counted, a would be dropped in its place.
    const Case cases[] = {
        {"up to the capacity", {{'a', 100}, {'b', 200}, {'c', 300}}, "abc"},
        {"a newer file pushes the oldest out", {{'a', 100}, {'b', 200}, {'c', 300}, {'d', 400}}, "bcd"},
        {"an older file goes at once", {{'a', 100}, {'b', 200}, {'c', 300}, {'d', 50}}, "abc"},
        {"times decide, not the order of keeps", {{'c', 300}, {'a', 100}, {'d', 400}, {'b', 200}}, "bcd"},
        {"a touched file counts by its new time", {{'a', 100}, {'b', 200}, {'c', 300}, {'a', 500}, {'d', 400}}, "acd"},
        {"a file touched back in time goes first", {{'a', 100}, {'b', 200}, {'c', 300}, {'c', 50}, {'d', 400}}, "abd"},
        {"a touched file's old time is forgotten", {{'a', 100}, {'b', 200}, {'c', 300}, {'a', 500}, {'d', 150}}, "abc"},
        {"keeping an unchanged file again changes nothing",
         {{'a', 100}, {'b', 200}, {'c', 300}, {'a', 100}, {'d', 400}},
         "bcd"},
        {"a long run keeps the last three",
         {{'a', 100}, {'b', 200}, {'c', 300}, {'d', 400}, {'e', 500}, {'f', 600}, {'g', 700}},
         "efg"},
    };
    for (const Case &run : cases) {
        SCOPED_TRACE(run.name);
        ContentCache small({.saveDelay = 4000ms, .capacity = 3});
        // Each case has a subfolder of its own, so the files named a, b and c in one case are not
        // those of another.
        const QString folderName = QString::fromLatin1(run.name);
        const auto file = [&](char name) { return folderName + u'/' + QLatin1Char(name); };
        QString used;
        for (const Step &step : run.steps) {
            const QString path = folder.filePath(file(step.file));
            // Written only at its first step. Later steps change just the time, so the file keeps
            // its key and the keep replaces its entry.
            if (!used.contains(QLatin1Char(step.file))) {
                folder.write(file(step.file), QByteArray(1, step.file));
                used.append(QLatin1Char(step.file));
            }
            setModified(path, 1'000'000'000 + step.modified, 0);
            keep(small, reading(QString(QLatin1Char(step.file))), FileUrl::fromPath(path));
        }
        const QString stay = QString::fromLatin1(run.stay);
        EXPECT_EQ(small.count(), stay.size());
        // Goes through each file of the case once, so that the dropped files are checked as well
        // as those that stay.
        for (const QChar name : used) {
            SCOPED_TRACE(name.toLatin1());
            const auto found = lookUp(small, FileUrl::fromPath(folder.filePath(file(name.toLatin1()))));
            EXPECT_EQ(found.has_value(), stay.contains(name));
        }
    }
}

TEST_F(ContentCacheTest, AStoredCacheOverTheCapacityKeepsItsNewestFilesAtTheNextKeep)
{
    // A cache stored with room for more, read by one with room for three.
    cache.use(storeUrl());
    QList<FileUrl> files;
    for (int n = 0; n < 5; ++n) {
        const QString name = u"file %1"_s.arg(n);
        // Kept newest first, so that the order of keeps can't stand in for the times.
        const QString path = folder.write(name, name.toUtf8());
        setModified(path, 1'000'000'000 - n * 100, 0);
        files.append(FileUrl::fromPath(path));
        keep(cache, reading(name), files.last());
    }
    // Waits for the write, so that the smaller cache below finds all five entries in the store.
    test::await(cache.save());

    ContentCache small({.saveDelay = 4000ms, .capacity = 3});
    small.use(storeUrl());
    for (const FileUrl &file : files)
        EXPECT_TRUE(lookUp(small, file));
    // Neither loading nor looking up trims the cache; all five stay, two over the capacity, until
    // something is kept.
    EXPECT_EQ(small.count(), 5);

    const FileUrl newest = FileUrl::fromPath(folder.write(u"newest"_s, "newest"));
    // One keep has to drop three entries at once, from six down to three. The new file has the
    // present time, so it stays with files[0] and files[1], the two latest of the stored ones.
    keep(small, reading(u"newest"_s), newest);
    EXPECT_EQ(small.count(), 3);
    EXPECT_TRUE(lookUp(small, newest));
    EXPECT_TRUE(lookUp(small, files[0]));
    EXPECT_TRUE(lookUp(small, files[1]));
    for (const FileUrl &file : files.mid(2))
        EXPECT_FALSE(lookUp(small, file));
}
