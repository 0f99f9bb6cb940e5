// File facts, folder listings, arrivals, origins and first-bytes checks, on real files and on a stand-in file system.
#include "Files/FileInspector.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/FirstSeen.h"
#include "StatusChange.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <system_error>

// Readable failure messages for texts.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

FileTime at(int year, int month, int day, int hour, int minute = 0)
{
    return toFileTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

const FileTime longAgo = at(2020, 3, 1, 9);
const FileTime present = at(2024, 5, 1, 12);

FileStatus regular(std::optional<FileTime> born, FileTime modified = longAgo, qint64 size = 100)
{
    FileStatus status;
    status.kind = FileStatus::Kind::regular;
    status.size = size;
    status.born = born;
    status.modified = modified;
    status.statusChanged = modified;
    return status;
}

// The status as it was when the file's status last changed at `when`: noted, a sighting at that time.
FileStatus changedAt(FileStatus status, FileTime when)
{
    status.statusChanged = when;
    return status;
}

// A file system made of tables: gives births, missing births, odd kinds and failures at will.
class FakeFileSystem final : public FileSystem
{
public:
    FileTime clock = present;
    QHash<QString, FileStatus> statuses;
    QHash<QString, QStringList> folders;
    QHash<QString, QByteArray> contents;
    QHash<QString, QHash<QByteArray, QByteArray>> attributes;
    QSet<QString> unreadable;
    mutable QStringList statusAsked;

    FileUrl addFolder(const QString &path)
    {
        FileStatus status;
        status.kind = FileStatus::Kind::folder;
        statuses.insert(path, status);
        folders[path];
        return FileUrl::fromPath(path);
    }

    FileUrl add(const QString &folder, const QString &name, const FileStatus &status, const QByteArray &bytes = {})
    {
        const QString path = folder + u'/' + name;
        folders[folder].append(name);
        statuses.insert(path, status);
        contents.insert(path, bytes);
        return FileUrl::fromPath(path);
    }

    std::optional<FileStatus> status(const FileUrl &file, Links links) const override
    {
        statusAsked.append(file.path());
        const auto found = statuses.constFind(file.path());
        if (found == statuses.cend() || (links == Links::follow && found->kind == FileStatus::Kind::symbolicLink))
            return std::nullopt;
        return *found;
    }
    bool isReadable(const FileUrl &file) const override { return !unreadable.contains(file.path()); }
    bool readFolder(const FileUrl &folder, const std::function<bool(const QString &)> &visit) const override
    {
        const auto found = folders.constFind(folder.path());
        if (found == folders.cend() || unreadable.contains(folder.path()))
            return false;
        for (const QString &name : *found) {
            if (!visit(name))
                break;
        }
        return true;
    }
    QByteArray firstBytes(const FileUrl &file, int count) const override
    {
        return contents.value(file.path()).left(count);
    }
    std::optional<QByteArray> extendedAttribute(const FileUrl &file, const char *name, Links) const override
    {
        const auto found = attributes.value(file.path()).constFind(QByteArray(name));
        if (found == attributes.value(file.path()).cend())
            return std::nullopt;
        return *found;
    }
    FileTime now() const override { return clock; }
};

QStringList namesOf(const QList<FileUrl> &urls)
{
    QStringList names;
    for (const FileUrl &url : urls)
        names.append(url.fileName());
    return names;
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

const QDateTime now = toDateTime(present);

} // namespace

TEST(FileInspectorListing, LeavesOutHiddenUnfinishedLinksAndFolders)
{
    const test::TempFolder temp;
    const QString pdf = temp.write(u"a.pdf"_s, "%PDF-1.7");
    setModified(pdf, QDateTime::currentDateTimeUtc().addSecs(-3600));
    temp.write(u".DS_Store"_s);
    temp.write(u"b.crdownload"_s, "partial"); // being written right now, yet no unfinished mark
    temp.write(u"inner/c.txt"_s);
    ASSERT_TRUE(QFile::link(pdf, temp.filePath(u"link.pdf"_s)));

    const FileUrl folder = FileUrl::fromPath(temp.path());
    const auto listing = FileInspector::listing(folder, std::nullopt, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(namesOf(listing.files), QStringList{u"a.pdf"_s});
    EXPECT_EQ(listing.files.first(), folder.appending(u"a.pdf"_s));
    EXPECT_FALSE(listing.unfinished);
    EXPECT_EQ(listing.total, 1);
    EXPECT_FALSE(listing.removed.has_value());
}

TEST(FileInspectorListing, WriteWindowAroundNow)
{
    const struct
    {
        const char *label;
        std::chrono::milliseconds offset;
        bool listed;
    } rows[] = {
        {"a second before", -1000ms, false},           {"exactly two seconds before", -2000ms, false},
        {"2.5 seconds before", -2500ms, true},         {"just under three seconds after", 2999ms, false},
        {"exactly three seconds after", 3000ms, true}, {"ten minutes before", -600000ms, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        FakeFileSystem system;
        const FileUrl folder = system.addFolder(u"/f"_s);
        system.add(u"/f"_s, u"a.pdf"_s, regular(longAgo, present + row.offset));
        const auto listing = FileInspector::listing(folder, std::nullopt, now, system);
        EXPECT_EQ(listing.files.size(), row.listed ? 1 : 0);
        EXPECT_EQ(listing.unfinished, !row.listed);
        EXPECT_EQ(listing.total, row.listed ? 1 : 0);
    }
}

TEST(FileInspectorListing, CopyStampOnTheBirthDate)
{
    const struct
    {
        const char *label;
        std::optional<FileTime> born;
        FileTime modified;
        bool listed;
    } rows[] = {
        {"an hour after the stamp", at(1984, 1, 24, 9), longAgo, false},
        {"two days after", at(1984, 1, 26, 8), longAgo, true},
        {"two days before", at(1984, 1, 22, 8), longAgo, true},
        // Without a birth time only a real copy stamp counts, never an old modification date.
        {"no birth time", std::nullopt, at(1984, 1, 24, 9), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        FakeFileSystem system;
        const FileUrl folder = system.addFolder(u"/f"_s);
        system.add(u"/f"_s, u"a.pdf"_s, regular(row.born, row.modified));
        const auto listing = FileInspector::listing(folder, std::nullopt, now, system);
        EXPECT_EQ(listing.files.size(), row.listed ? 1 : 0);
        EXPECT_EQ(listing.unfinished, !row.listed);
    }
}

TEST(FileInspectorListing, NewestFirstWithCaps)
{
    FakeFileSystem system;
    const FileUrl folder = system.addFolder(u"/f"_s);
    for (const int hour : {3, 1, 5, 2, 4})
        system.add(u"/f"_s, u"%1.pdf"_s.arg(hour), regular(at(2024, 4, 1, hour)));

    const auto two = FileInspector::listing(folder, 2, now, system);
    EXPECT_EQ(namesOf(two.files), (QStringList{u"5.pdf"_s, u"4.pdf"_s}));
    EXPECT_EQ(two.total, 5);
    const auto all = FileInspector::listing(folder, std::nullopt, now, system);
    EXPECT_EQ(namesOf(all.files), (QStringList{u"5.pdf"_s, u"4.pdf"_s, u"3.pdf"_s, u"2.pdf"_s, u"1.pdf"_s}));
    const auto none = FileInspector::listing(folder, 0, now, system);
    EXPECT_TRUE(none.files.isEmpty());
    EXPECT_EQ(none.total, 5);
    EXPECT_THROW(FileInspector::listing(folder, -1, now, system), std::invalid_argument);
}

TEST(FileInspectorListing, CutsKeepTheNewestAndTheDirectoryOrderOfEqualDates)
{
    FakeFileSystem system;
    const FileUrl folder = system.addFolder(u"/f"_s);
    std::vector<int> minutes(60);
    std::iota(minutes.begin(), minutes.end(), 0);
    std::shuffle(minutes.begin(), minutes.end(), std::mt19937(7));
    for (const int minute : minutes)
        system.add(u"/f"_s, u"m%1"_s.arg(minute), regular(at(2024, 4, 1, 10, minute)));
    // Five files born together, newer than all the rest, in this reading order.
    for (const QString &name : {u"e"_s, u"c"_s, u"a"_s, u"d"_s, u"b"_s})
        system.add(u"/f"_s, name, regular(at(2024, 4, 2, 10)));

    const auto listing = FileInspector::listing(folder, 7, now, system);
    EXPECT_EQ(namesOf(listing.files), (QStringList{u"e"_s, u"c"_s, u"a"_s, u"d"_s, u"b"_s, u"m59"_s, u"m58"_s}));
    EXPECT_EQ(listing.total, 65);
    const auto three = FileInspector::listing(folder, 3, now, system);
    EXPECT_EQ(namesOf(three.files), (QStringList{u"e"_s, u"c"_s, u"a"_s}));
}

TEST(FileInspectorListing, FoldersThatCannotBeReadFail)
{
    const test::TempFolder temp;
    const auto deniedFor = [](const FileUrl &folder, const FileSystem &system) {
        try {
            FileInspector::listing(folder, std::nullopt, now, system);
        } catch (const std::system_error &error) {
            return error.code() == std::errc::permission_denied;
        }
        return false;
    };
    EXPECT_TRUE(deniedFor(FileUrl::fromPath(temp.write(u"file.txt"_s)), FileSystem::real()));
    EXPECT_TRUE(deniedFor(FileUrl::fromPath(temp.filePath(u"missing"_s)), FileSystem::real()));

    FakeFileSystem system;
    const FileUrl locked = system.addFolder(u"/locked"_s);
    system.unreadable.insert(u"/locked"_s);
    EXPECT_TRUE(deniedFor(locked, system));
    EXPECT_FALSE(FileInspector::hasUnfinishedFiles(locked, now, system));
    EXPECT_THROW(FileInspector::candidates(locked, now, system), std::system_error);
    EXPECT_THROW(FileInspector::arrivals(locked, now, now, system), std::system_error);
}

TEST(FileInspectorListing, UnfinishedFilesInAFolder)
{
    FakeFileSystem system;
    const FileUrl folder = system.addFolder(u"/f"_s);
    system.add(u"/f"_s, u"old.pdf"_s, regular(longAgo));
    EXPECT_FALSE(FileInspector::hasUnfinishedFiles(folder, now, system));
    system.add(u"/f"_s, u"new.pdf"_s, regular(present, present));
    EXPECT_TRUE(FileInspector::hasUnfinishedFiles(folder, now, system));
}

TEST(FileInspectorListing, GivenFiles)
{
    const test::TempFolder temp;
    const QDateTime realNow = QDateTime::currentDateTimeUtc().addSecs(3600);
    QList<FileUrl> given;
    for (const QString &name : {u"one.pdf"_s, u"two.pdf"_s, u"three.pdf"_s})
        given.append(FileUrl::fromPath(temp.write(name, "x")));
    given.append(FileUrl::fromPath(temp.write(u".hidden"_s)));
    given.append(FileUrl::fromPath(temp.write(u"get.part"_s)));

    const auto whole = FileInspector::listing(given, realNow);
    EXPECT_EQ(whole.files.size(), 3);
    ASSERT_TRUE(whole.removed.has_value());
    EXPECT_TRUE(whole.removed->isEmpty());
    EXPECT_EQ(whole.total, 0);

    ASSERT_TRUE(QFile::remove(given[1].path()));
    const auto after = FileInspector::listing(given, realNow);
    const QStringList names = namesOf(after.files);
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), (QSet<QString>{u"one.pdf"_s, u"three.pdf"_s}));
    EXPECT_EQ(after.removed, QList<FileUrl>{given[1]});
}

TEST(FileInspectorListing, GivenFilesByTheSameRules)
{
    FakeFileSystem system;
    system.addFolder(u"/f"_s);
    const FileUrl older = system.add(u"/f"_s, u"older.pdf"_s, regular(at(2024, 1, 1, 9)));
    const FileUrl newer = system.add(u"/f"_s, u"newer.pdf"_s, regular(at(2024, 2, 1, 9)));
    const FileUrl partial = system.add(u"/f"_s, u"film.crdownload"_s, regular(present, present));
    const FileUrl writing = system.add(u"/f"_s, u"writing.txt"_s, regular(present, present));
    const FileUrl folder = system.addFolder(u"/f/inner"_s);
    FileStatus link = regular(longAgo);
    link.kind = FileStatus::Kind::symbolicLink;
    const FileUrl dangling = system.add(u"/f"_s, u"dangling"_s, link);
    const FileUrl gone = FileUrl::fromPath(u"/f/gone.pdf"_s);

    const auto partialOnly = FileInspector::listing(QList<FileUrl>{partial, older}, now, system);
    EXPECT_EQ(partialOnly.files, QList<FileUrl>{older});
    EXPECT_FALSE(partialOnly.unfinished);

    const auto listing = FileInspector::listing({older, gone, writing, folder, newer, dangling}, now, system);
    EXPECT_EQ(listing.files, (QList<FileUrl>{newer, older}));
    EXPECT_TRUE(listing.unfinished);
    EXPECT_EQ(listing.removed, (QList<FileUrl>{gone, dangling}));
}

TEST(FileInspectorArrivals, ProjectFoldersGiveNothingAndAreNotListed)
{
    FakeFileSystem system;
    const FileUrl folder = system.addFolder(u"/code"_s);
    system.add(u"/code"_s, u".git"_s, regular(longAgo));
    system.add(u"/code"_s, u"notes.pdf"_s, regular(longAgo));
    EXPECT_TRUE(FileInspector::arrivals(folder, toDateTime(longAgo - 24h), now, system).isEmpty());
    EXPECT_TRUE(FileInspector::candidates(folder, now, system).isEmpty());
    EXPECT_FALSE(system.statusAsked.contains(u"/code/notes.pdf"_s));
}

TEST(FileInspectorArrivals, ByTheDateAddedNotTheBirth)
{
    FakeFileSystem system;
    const FileUrl folder = system.addFolder(u"/in"_s);
    const FileTime yesterday = present - 24h;

    FileStatus copied = regular(present - 365 * 24h, present - 365 * 24h); // an old file copied in this morning
    copied.statusChanged = present - 3h;
    const FileUrl copiedIn = system.add(u"/in"_s, u"copied.pdf"_s, copied);

    FileStatus stale = regular(present - 2h, present - 2h); // born today, but here since last week by its status
    stale.statusChanged = present - 7 * 24h;
    system.add(u"/in"_s, u"stale.pdf"_s, stale);

    FileStatus seen = regular(longAgo);
    seen.statusChanged = present - 7 * 24h;
    const FileUrl seenToday = system.add(u"/in"_s, u"seen.pdf"_s, seen);
    FirstSeen::shared().note(seenToday, changedAt(seen, present - 1h));

    FileStatus early = regular(longAgo);
    early.statusChanged = present - 7 * 24h;
    const FileUrl seenEarly = system.add(u"/in"_s, u"early.pdf"_s, early);
    FirstSeen::shared().note(seenEarly, changedAt(early, present - 30 * 24h));

    // Tagging, commenting, editing or a mode change moves the status-change time, not the first sighting.
    FileStatus tagged = regular(longAgo);
    tagged.statusChanged = present - 1h;
    const FileUrl taggedToday = system.add(u"/in"_s, u"tagged.pdf"_s, tagged);
    FirstSeen::shared().note(taggedToday, changedAt(tagged, present - 30 * 24h));

    const QList<FileUrl> arrived = FileInspector::arrivals(folder, toDateTime(yesterday), now, system);
    EXPECT_EQ(QSet<FileUrl>(arrived.cbegin(), arrived.cend()), (QSet<FileUrl>{copiedIn, seenToday}));
    EXPECT_EQ(FileInspector::arrivals({seenEarly, seenToday, taggedToday}, toDateTime(yesterday), now, system),
              QList<FileUrl>{seenToday});
    EXPECT_EQ(FileInspector::dateAdded(seenEarly, system), toDateTime(present - 30 * 24h));
    EXPECT_EQ(FileInspector::dateAdded(taggedToday, system), toDateTime(present - 30 * 24h));
    EXPECT_EQ(FileInspector::dateAdded(FileUrl::fromPath(u"/in/missing"_s), system), std::nullopt);
}

TEST(FirstSeen, KeepsTheEarliestSightingOfTheSameFile)
{
    FirstSeen registry;
    const FileUrl file = FileUrl::fromPath(u"/watched/a.pdf"_s);
    FileStatus status = regular(longAgo);
    status.device = 2049;
    status.inode = 12;
    EXPECT_EQ(registry.firstSeen(file, status), std::nullopt);
    registry.note(file, changedAt(status, present));
    registry.note(file, changedAt(status, present + 1h));
    EXPECT_EQ(registry.firstSeen(file, status), present);
    registry.note(file, changedAt(status, present - 1h));
    EXPECT_EQ(registry.firstSeen(file, status), present - 1h);

    // Another file took the path: it has another number, or was born after the sighting and took the number.
    FileStatus otherNumber = status, reborn = status;
    otherNumber.inode = 13;
    reborn.born = present;
    EXPECT_EQ(registry.firstSeen(file, otherNumber), std::nullopt);
    EXPECT_EQ(registry.firstSeen(file, reborn), std::nullopt);
    registry.note(file, changedAt(reborn, present + 2h));
    EXPECT_EQ(registry.firstSeen(file, reborn), present + 2h);

    registry.forget(file);
    EXPECT_EQ(registry.firstSeen(file, reborn), std::nullopt);
}

TEST(FirstSeen, SightingsOutlastARestart)
{
    const test::TempFolder temp;
    const FileUrl store = FileUrl::fromPath(temp.filePath(u"support/first-seen.json"_s));
    const FileUrl inbox = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    const FileUrl kept = inbox.appending(u"kept.pdf"_s), gone = inbox.appending(u"gone.pdf"_s);
    const FileUrl elsewhere = FileUrl::fromPath(u"/home/ann/Desktop/note.txt"_s);
    // Numbers past the signed 64-bit range, as some file systems give, and a time to the nanosecond.
    FileStatus status = regular(longAgo);
    status.device = std::numeric_limits<quint64>::max();
    status.inode = std::numeric_limits<quint64>::max() - 1023;
    const FileTime seen = present - 30 * 24h + 123ns;
    {
        FirstSeen registry;
        registry.use(store);
        for (const FileUrl &file : {kept, gone, elsewhere})
            registry.note(file, changedAt(status, seen));
        registry.save();
        registry.keepOnly(inbox, {kept});
        registry.save();
    }
    FirstSeen restarted;
    restarted.use(store);
    EXPECT_EQ(restarted.firstSeen(kept, status), seen);
    EXPECT_EQ(restarted.firstSeen(elsewhere, status), seen);
    EXPECT_EQ(restarted.firstSeen(gone, status), std::nullopt);

    // What doesn't decode is left out with one line; what does is kept.
    const struct
    {
        const char *what;
        QByteArray text;
        bool keptRead;
    } cases[] = {
        {"not JSON", "{\"version\":1,", false},
        {"another version", "{\"version\":2,\"sightings\":[]}", false},
        {"a bad sighting beside a good one",
         "{\"version\":1,\"sightings\":[{\"file\":\"file:\",\"device\":1,\"inode\":1,\"seenNanoseconds\":1},"
         "{\"file\":\"file:///home/ann/Downloads/kept.pdf\",\"device\":18446744073709551615,"
         "\"inode\":18446744073709550592,\"seenNanoseconds\":" +
             QByteArray::number(qint64(seen.time_since_epoch().count())) + "}]}",
         true},
    };
    for (const auto &[what, text, keptRead] : cases) {
        SCOPED_TRACE(what);
        temp.write(u"support/first-seen.json"_s, text);
        const test::LogCapture log;
        restarted.use(store);
        EXPECT_EQ(log.messages("pellam.platform").size(), 1);
        EXPECT_EQ(restarted.firstSeen(kept, status).has_value(), keptRead);
    }
}

TEST(FileInspectorFacts, FromTheFileSystemsAnswers)
{
    FakeFileSystem system;
    system.addFolder(u"/f"_s);
    const FileTime born = at(2024, 2, 3, 4, 5) + 123456789ns;
    const FileTime modified = at(2024, 2, 4, 4, 5);
    const FileUrl pdf = system.add(u"/f"_s, u"Scan 3.PDF"_s, regular(born, modified, 2048), "%PDF-1.7\n");

    const FileFacts facts = FileInspector::facts(pdf, system);
    EXPECT_EQ(facts.url, pdf);
    EXPECT_EQ(facts.name, u"Scan 3.PDF"_s);
    EXPECT_EQ(facts.baseName, u"Scan 3"_s);
    EXPECT_EQ(facts.fileExtension, u"PDF"_s);
    EXPECT_EQ(facts.type, ContentType::pdf());
    EXPECT_EQ(facts.size, 2048);
    EXPECT_EQ(facts.created, toDateTime(born));
    EXPECT_EQ(facts.created.time().msec(), 123);
    EXPECT_EQ(facts.modified, toDateTime(modified));
    EXPECT_TRUE(facts.origins.isEmpty());
    EXPECT_FALSE(facts.isScreenshot);
}

TEST(FileInspectorFacts, MissingBirthsFailuresAndFolders)
{
    FakeFileSystem system;
    system.addFolder(u"/f"_s);
    const FileTime modified = at(2024, 2, 4, 4, 5);
    const FileUrl unborn = system.add(u"/f"_s, u"notes"_s, regular(std::nullopt, modified, 10));
    const FileFacts noBirth = FileInspector::facts(unborn, system);
    EXPECT_EQ(noBirth.created, toDateTime(modified));
    EXPECT_EQ(noBirth.type, ContentType::data());

    const FileFacts gone = FileInspector::facts(FileUrl::fromPath(u"/f/gone.txt"_s), system);
    EXPECT_EQ(gone.name, u"gone.txt"_s);
    EXPECT_EQ(gone.type, std::nullopt);
    EXPECT_EQ(gone.size, 0);
    EXPECT_EQ(gone.created, now);
    EXPECT_EQ(gone.modified, now);

    const FileFacts folder = FileInspector::facts(system.addFolder(u"/f/Album"_s), system);
    EXPECT_EQ(folder.type, ContentType::folder());
    EXPECT_EQ(folder.size, 0);
}

TEST(FileInspectorFacts, DifferWhenTheFileChanged)
{
    const test::TempFolder temp;
    const FileUrl url = FileUrl::fromPath(temp.write(u"Screenshot from 2024-05-01.png"_s, "\x89PNG\r\n\x1a\n"));
    setModified(url.path(), QDateTime::currentDateTimeUtc().addSecs(-60));
    const FileFacts before = FileInspector::facts(url);
    EXPECT_EQ(before.size, 8);
    EXPECT_EQ(before.type, ContentType::png());
    EXPECT_TRUE(before.isScreenshot);
    EXPECT_EQ(FileInspector::facts(url), before);

    QFile file(url.path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    EXPECT_NE(FileInspector::facts(url), before);
}

TEST(FileInspectorFacts, FirstBytesCorrectTheDeclaredType)
{
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<ContentType> type;
    } rows[] = {
        {"report.pdf", jpeg, ContentType::jpeg()},
        {"scan.pdf", png, ContentType::png()},
        {"photo.jpg", "%PDF-1.4\n", ContentType::pdf()},
        {"photo.png", jpeg, ContentType::png()},
        {"x.pdf", "\xFF\xD8\xFF\xE0\0\x10J", ContentType::pdf()}, // 7 bytes: too short to judge
        {"real.pdf", "%PDF-1.7\n", ContentType::pdf()},
        {"notes.txt", "%PDF-1.7\n", ContentType::plainText()},
        {"plain.pdf", "hello, world", ContentType::pdf()},
    };
    const test::TempFolder temp;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const FileUrl url = FileUrl::fromPath(temp.write(QString::fromUtf8(row.name), row.bytes));
        EXPECT_EQ(FileInspector::facts(url).type, row.type);
    }
    const FileUrl any = FileUrl::fromPath(temp.filePath(u"report.pdf"_s));
    EXPECT_EQ(FileInspector::sniffed(any, std::nullopt), std::nullopt);
    EXPECT_EQ(FileInspector::sniffed(any, ContentType::plainText()), ContentType::plainText());
    EXPECT_EQ(FileInspector::sniffed(any, ContentType::pdf()), ContentType::jpeg());
}

TEST(FileInspectorOrigins, HostsPageFirst)
{
    const QString longText = QString(130, u'é');
    const struct
    {
        const char *label;
        std::optional<QByteArray> download, page;
        QStringList origins;
    } rows[] = {
        {"download and page",
         "https://cdn.a.example/f.pdf",
         "https://www.b.example/page",
         {u"b.example"_s, u"cdn.a.example"_s}},
        {"same host twice", "https://a.example/x", "https://a.example/y", {u"a.example"_s}},
        {"mail message", "message:%3Cid@mail%3E", std::nullopt, {}},
        {"not an address", longText.toUtf8(), std::nullopt, {longText.left(120)}},
        {"terminating zero", QByteArray("https://www.c.example/a\0", 24), std::nullopt, {u"c.example"_s}},
        {"www only once", "https://www.www.d.example/", std::nullopt, {u"www.d.example"_s}},
        {"empty value", QByteArray(), std::nullopt, {}},
        {"none", std::nullopt, std::nullopt, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        FakeFileSystem system;
        system.addFolder(u"/f"_s);
        const FileUrl url = system.add(u"/f"_s, u"a.pdf"_s, regular(longAgo));
        if (row.download)
            system.attributes[url.path()].insert("user.xdg.origin.url", *row.download);
        if (row.page)
            system.attributes[url.path()].insert("user.xdg.referrer.url", *row.page);
        EXPECT_EQ(FileInspector::origins(url, system), row.origins);
        EXPECT_EQ(FileInspector::facts(url, system).origins, row.origins);
    }
}

TEST(FileInspectorOrigins, ReadFromRealAttributes)
{
    const auto temp = test::TempFolder::withUserAttributes();
    if (!temp)
        GTEST_SKIP() << "No temporary folder here keeps user extended attributes; where-from can't be tried.";
    const QString path = temp->write(u"invoice.pdf"_s, "%PDF-1.7\n");
    ASSERT_TRUE(xattr::set(FileUrl::fromPath(path), "user.xdg.origin.url", "https://files.shop.example/invoice.pdf"));
    ASSERT_TRUE(xattr::set(FileUrl::fromPath(path), "user.xdg.referrer.url", "https://www.shop.example/account"));
    const QStringList expected{u"shop.example"_s, u"files.shop.example"_s};
    EXPECT_EQ(FileInspector::origins(FileUrl::fromPath(path)), expected);
    EXPECT_EQ(FileInspector::extendedAttribute("user.xdg.referrer.url", FileUrl::fromPath(path)),
              QByteArray("https://www.shop.example/account"));

    // Through a link the file's own attributes are read.
    const QString link = temp->filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(FileInspector::origins(FileUrl::fromPath(link)), expected);
    const FileFacts linked = FileInspector::facts(FileUrl::fromPath(link));
    EXPECT_EQ(linked.origins, expected);
    EXPECT_EQ(linked.size, 9);
    EXPECT_EQ(FileInspector::facts(FileUrl::fromPath(path)).origins, expected);
}

TEST(FileInspectorScreenshots, ByName)
{
    const struct
    {
        const char *name;
        bool screenshot;
    } rows[] = {
        {"Screen Shot 2024-01-01.png", true},
        {"Screenshot from 2024-05-01 10-00-00.png", true},
        {"Screenshot_20240501_100000.png", true},
        {"CleanShot 2024-05-01.png", true},
        {"Bildschirmfoto vom 2024-01-22 08-15-33.png", true},
        {"Capture d’écran 2024-06-03 à 14.12.09.png", true},
        {"Captura de pantalla 2024-10-08 121530.png", true},
        {"Schermafbeelding 2023-12-01 om 09.44.51.png", true},
        {"Schermata 2024-02-01 alle 10.00.00.png", true},
        {"My screenshot.png", false},
        {"screen-shot.png", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(FileInspector::isScreenshot(FileUrl::fromPath(u"/p/"_s + QString::fromUtf8(row.name))),
                  row.screenshot)
            << row.name;
}

// A screenshot renamed by a phone or a copying tool is told by a PNG the size of a screen, either way up.
TEST(FileInspectorScreenshots, BySizeOfAScreen)
{
    const test::TempFolder temp;
    const struct
    {
        const char *name;
        QSize size;
        const char *format;
        bool screenshot;
    } rows[] = {
        {"IMG_3318.PNG", {750, 1334}, "PNG", true},     {"image (2).png", {1440, 900}, "PNG", true},
        {"wide.png", {1080, 1920}, "PNG", true},        {"logo.png", {512, 512}, "PNG", false},
        {"crop.png", {1440, 901}, "PNG", false},        {"photo.jpg", {1920, 1080}, "JPEG", false},
        {"png-named.png", {1920, 1080}, "JPEG", false},
    };
    for (const auto &row : rows) {
        QImage picture(row.size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = temp.filePath(QString::fromUtf8(row.name));
        ASSERT_TRUE(picture.save(path, row.format)) << row.name;
        EXPECT_EQ(FileInspector::facts(FileUrl::fromPath(path)).isScreenshot, row.screenshot) << row.name;
    }
}

TEST(FileInspectorDateAdded, FirstSightingDecidesOverLaterStatusChanges)
{
    const test::TempFolder temp;
    const FileUrl url = FileUrl::fromPath(temp.write(u"a.pdf"_s, "x"));
    const FileStatus first = test::statusOf(url);
    EXPECT_EQ(FileInspector::dateAdded(url), toDateTime(first.statusChanged)) << "never seen";

    FirstSeen::shared().note(url, first);
    ASSERT_TRUE(test::changeStatus(url, first.statusChanged));
    EXPECT_EQ(FileInspector::dateAdded(url), toDateTime(first.statusChanged));

    // A file put in its place is another, seen by nobody yet.
    const QString replacement = temp.write(u"b.pdf"_s, "y");
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), url.nativePath().constData()), 0);
    EXPECT_EQ(FileInspector::dateAdded(url), toDateTime(test::statusOf(url).statusChanged));
    FirstSeen::shared().forget(url);
}
