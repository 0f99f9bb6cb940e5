// Folder watching: batches turned into reports, and real folders reporting new, changed and lost files.
#include "Files/FolderWatcher.h"
#include "StatusChange.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;
using namespace std::chrono_literals;

namespace {

struct Report
{
    FileUrl folder;
    std::optional<QSet<FileUrl>> files;

    friend bool operator==(const Report &, const Report &) = default;
};

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

// Reports as they arrive on the watcher's thread; tests wait on them with a generous deadline.
class Reports
{
public:
    FolderWatcher::Changes callback()
    {
        return [this](const FileUrl &folder, const std::optional<QSet<FileUrl>> &files) {
            std::unique_lock lock(m_mutex);
            m_reports.push_back({folder, files});
            m_arrived.notify_all();
            if (m_blockNext) {
                m_blockNext = false;
                m_blocked = true;
                m_arrived.notify_all();
                m_arrived.wait(lock, [this] { return !m_blocked; });
            }
        };
    }

    // Waits until a report after the first `skipped` ones matches.
    bool waitFor(const std::function<bool(const Report &)> &matches, size_t skipped = 0,
                 std::chrono::milliseconds limit = test::patienceFor())
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, limit, [&] {
            return m_reports.size() > skipped && std::any_of(m_reports.begin() + skipped, m_reports.end(), matches);
        });
    }

    size_t count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports.size();
    }

    // Pokes the folder until a report shows its watch is in place (watch() returns before that).
    bool waitUntilWatching(const FileUrl &folder, const QString &realFolder)
    {
        for (const QDeadlineTimer deadline(test::patience()); !deadline.hasExpired();) {
            QFile probe(realFolder + u"/.probe"_s);
            if (!probe.open(QIODevice::Append))
                return false;
            probe.write("x");
            probe.close();
            if (waitFor([&](const Report &report) { return report.folder == folder; }, 0, 50ms))
                return true;
        }
        return false;
    }

    // The next report's callback holds the watcher's thread until release(), which also calls the hold off.
    void blockNext()
    {
        const std::lock_guard lock(m_mutex);
        m_blockNext = true;
    }
    bool waitUntilBlocked()
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, test::patienceFor(), [this] { return m_blocked; });
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_blockNext = false;
        m_blocked = false;
        m_arrived.notify_all();
    }

    std::vector<Report> all() const
    {
        const std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Report> m_reports;
    bool m_blockNext = false;
    bool m_blocked = false;
};

auto rescanOf(const FileUrl &folder)
{
    return [folder](const Report &report) { return report.folder == folder && !report.files; };
}

auto changeOf(const FileUrl &folder, const FileUrl &file)
{
    return [folder, file](const Report &report) {
        return report.folder == folder && report.files && report.files->contains(file);
    };
}

void append(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

} // namespace

TEST(FolderWatcherHandler, TurnsABatchIntoOneReportPerFolder)
{
    const QString base = u"/nonexistent-quillory-watch"_s;
    const FileUrl inbox = url(base + u"/Inbox"_s);
    const FileUrl sub = url(base + u"/Inbox/Sub"_s);
    const FileUrl other = url(base + u"/Other"_s);
    const FileUrl again = url(base + u"/Other/."_s);
    const auto in = [](const FileUrl &folder, const char *name) { return folder.appending(QString::fromUtf8(name)); };
    constexpr quint32 change = 0;
    constexpr quint32 dropped = FolderWatcher::mustScanSubDirs | FolderWatcher::kernelDropped;
    constexpr quint32 moved = FolderWatcher::rootChanged;

    const struct
    {
        const char *what;
        QStringList paths;
        QList<quint32> flags;
        std::vector<Report> expected;
    } cases[] = {
        {"repeated events on one file give one entry",
         {in(inbox, "a.pdf").path(), in(inbox, "a.pdf").path(), in(inbox, "b.pdf").path(), in(inbox, "a.pdf").path()},
         {change, change, change, change},
         {{inbox, QSet{in(inbox, "a.pdf"), in(inbox, "b.pdf")}}}},
        {"a file goes to the folder it lies directly in",
         {in(sub, "c.pdf").path(), in(sub, "deeper/d.pdf").path(), sub.path(), base + u"/e.pdf"_s},
         {change, change, change, change},
         {{inbox, QSet{sub}}, {sub, QSet{in(sub, "c.pdf")}}}},
        {"reports come in the folders' order",
         {in(other, "f.pdf").path(), in(inbox, "g.pdf").path()},
         {change, change},
         {{inbox, QSet{in(inbox, "g.pdf")}}, {other, QSet{in(other, "f.pdf")}}}},
        {"the first of two folders with one path takes the file",
         {QDir::cleanPath(in(other, "h.pdf").path() + u"/."_s)},
         {change},
         {{other, QSet{in(other, "h.pdf")}}}},
        {"a rescan inside a subfolder marks it and the folder above",
         {in(sub, "deeper/x").path(), in(inbox, "i.pdf").path()},
         {dropped, change},
         {{inbox, std::nullopt}, {sub, std::nullopt}}},
        {"a folder above them all being moved marks every folder",
         {base},
         {moved},
         {{inbox, std::nullopt}, {sub, std::nullopt}, {other, std::nullopt}, {again, std::nullopt}}},
        {"paths and flags go pairwise, the shorter list decides",
         {in(inbox, "j.pdf").path(), in(other, "k.pdf").path()},
         {change},
         {{inbox, QSet{in(inbox, "j.pdf")}}}},
        {"events on nothing watched give nothing",
         {u"/"_s, u"/elsewhere/l.pdf"_s, base + u"/Inboxes/m.pdf"_s},
         {change, moved, dropped},
         {}},
    };
    for (const auto &[what, paths, flags, expected] : cases) {
        std::vector<Report> reports;
        const FolderWatcher::Handler handler({inbox, sub, other, again},
                                             [&](const FileUrl &folder, const std::optional<QSet<FileUrl>> &files) {
                                                 reports.push_back({folder, files});
                                             });
        handler.receive(paths, flags);
        EXPECT_EQ(reports, expected) << what;
    }
}

TEST(FolderWatcherHandler, ResolvesLinksButNamesTheFolderAsPassedIn)
{
    const TempFolder temp;
    ASSERT_TRUE(QDir().mkpath(temp.filePath(u"real/Inbox"_s)));
    ASSERT_TRUE(QFile::link(temp.filePath(u"real"_s), temp.filePath(u"link"_s)));
    const QString realInbox = QFileInfo(temp.filePath(u"real/Inbox"_s)).canonicalFilePath();
    const FileUrl linked = url(temp.filePath(u"link/Inbox"_s));
    const FileUrl missing = url(temp.filePath(u"link/Later/Inbox"_s));

    std::vector<Report> reports;
    const FolderWatcher::Handler handler({linked, missing}, [&](const FileUrl &folder, const auto &files) {
        reports.push_back({folder, files});
    });
    ASSERT_EQ(handler.roots().size(), 2);
    EXPECT_EQ(handler.roots()[0].path, realInbox);
    EXPECT_EQ(handler.roots()[1].path, QFileInfo(realInbox).path() + u"/Later/Inbox"_s);

    handler.receive({realInbox + u"/a.pdf"_s}, {0});
    EXPECT_EQ(reports, (std::vector<Report>{{linked, QSet{linked.appending(u"a.pdf"_s)}}}));
}

TEST(FolderWatcher, ReportsNewAndChangedFilesUnderTheFolderAsPassedIn)
{
    const TempFolder temp;
    const QString real = temp.filePath(u"real"_s);
    temp.write(u"real/old.txt"_s, "old");
    ASSERT_TRUE(QFile::link(real, temp.filePath(u"link"_s)));
    const FileUrl folder = url(temp.filePath(u"link"_s));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({folder}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(folder, real));

    temp.write(u"real/new file.pdf"_s, "%PDF");
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(u"new file.pdf"_s))));
    append(real + u"/old.txt"_s);
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(u"old.txt"_s))));
    ASSERT_TRUE(QFile::rename(real + u"/old.txt"_s, real + u"/renamed.txt"_s));
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(u"renamed.txt"_s))));

    for (const Report &report : reports.all())
        EXPECT_EQ(report.folder, folder);
}

TEST(FolderWatcher, FilesDeeperInsideAreNotReported)
{
    const TempFolder temp;
    temp.write(u"Inbox/Sub/keep.txt"_s);
    const FileUrl inbox = url(temp.filePath(u"Inbox"_s));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({inbox}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));

    temp.write(u"Inbox/Sub/deep.txt"_s);
    append(temp.filePath(u"Inbox/Sub/keep.txt"_s));
    temp.write(u"Inbox/marker.txt"_s);
    ASSERT_TRUE(reports.waitFor(changeOf(inbox, inbox.appending(u"marker.txt"_s))));
    for (const Report &report : reports.all()) {
        ASSERT_TRUE(report.files.has_value());
        for (const FileUrl &file : *report.files)
            EXPECT_EQ(file.parent(), inbox) << file.path().toStdString();
    }
}

TEST(FolderWatcher, AWatchedFolderMovedOrRemovedIsReadAgain)
{
    const TempFolder temp;
    temp.write(u"Moved/a.txt"_s);
    temp.write(u"Removed/b.txt"_s);
    const FileUrl moved = url(temp.filePath(u"Moved"_s));
    const FileUrl removed = url(temp.filePath(u"Removed"_s));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({moved, removed}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(moved, moved.path()));

    ASSERT_TRUE(QDir().rename(moved.path(), temp.filePath(u"Elsewhere"_s)));
    EXPECT_TRUE(reports.waitFor(rescanOf(moved)));
    ASSERT_TRUE(QDir(removed.path()).removeRecursively());
    EXPECT_TRUE(reports.waitFor(rescanOf(removed)));
}

TEST(FolderWatcher, AFolderAboveMovingAwayAndBackIsFollowed)
{
    const TempFolder temp;
    temp.write(u"Above/Inbox/a.txt"_s);
    const FileUrl inbox = url(temp.filePath(u"Above/Inbox"_s));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({inbox}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));

    ASSERT_TRUE(QDir().rename(temp.filePath(u"Above"_s), temp.filePath(u"Away"_s)));
    ASSERT_TRUE(reports.waitFor(rescanOf(inbox)));
    const size_t seen = reports.count();

    temp.write(u"Away/Inbox/unwatched.txt"_s);
    ASSERT_TRUE(QDir().mkpath(inbox.path()));
    EXPECT_TRUE(reports.waitFor(rescanOf(inbox), seen)) << "the folder appearing again is read again";
    temp.write(u"Above/Inbox/arrived.txt"_s);
    EXPECT_TRUE(reports.waitFor(changeOf(inbox, inbox.appending(u"arrived.txt"_s))));
    for (const Report &report : reports.all()) {
        if (report.files) {
            EXPECT_FALSE(report.files->contains(inbox.appending(u"unwatched.txt"_s)));
        }
    }
}

TEST(FolderWatcher, LostEventsMakeEveryFolderReadAgain)
{
    QFile limitFile(u"/proc/sys/fs/inotify/max_queued_events"_s);
    const int limit = limitFile.open(QIODevice::ReadOnly) ? limitFile.readAll().trimmed().toInt() : 0;
    if (limit <= 0 || limit > 200000)
        GTEST_SKIP() << "The kernel's inotify queue limit (" << limit << ") can't be filled cheaply here.";

    const TempFolder temp;
    const FileUrl first = url(temp.filePath(u"First"_s));
    const FileUrl second = url(temp.filePath(u"Second"_s));
    temp.write(u"First/a"_s);
    QDir().mkpath(second.path());

    Reports reports;
    FolderWatcher watcher;
    const auto releaseAtEnd = qScopeGuard([&] { reports.release(); });
    watcher.watch({first, second}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(first, first.path()));

    // Hold the watcher's thread in a callback while more events queue up than the kernel keeps.
    reports.blockNext();
    temp.write(u"First/b"_s);
    ASSERT_TRUE(reports.waitUntilBlocked());
    const size_t seen = reports.count();
    const QString a = first.appending(u"a"_s).path();
    const QString c = first.appending(u"c"_s).path();
    int failed = 0;
    for (int round = 0; round < limit / 2 + 64; ++round) {
        failed += std::rename(QFile::encodeName(round % 2 ? c : a).constData(),
                              QFile::encodeName(round % 2 ? a : c).constData()) != 0;
    }
    reports.release();
    ASSERT_EQ(failed, 0);

    EXPECT_TRUE(reports.waitFor(rescanOf(first), seen));
    EXPECT_TRUE(reports.waitFor(rescanOf(second), seen));
}

TEST(FolderWatcher, StoppingOrWatchingNothingEndsTheReports)
{
    const TempFolder temp;
    const FileUrl folder = url(temp.filePath(u"Inbox"_s));
    QDir().mkpath(folder.path());

    Reports stopped, emptied, witness;
    FolderWatcher stoppedWatcher, emptiedWatcher, witnessWatcher;
    for (auto [watcher, reports] :
         {std::pair{&stoppedWatcher, &stopped}, {&emptiedWatcher, &emptied}, {&witnessWatcher, &witness}}) {
        watcher->watch({folder}, reports->callback());
        ASSERT_TRUE(reports->waitUntilWatching(folder, folder.path()));
    }

    stoppedWatcher.stop();
    emptiedWatcher.watch({}, FolderWatcher::Changes());
    emptiedWatcher.stop();
    const size_t stoppedSeen = stopped.count();
    const size_t emptiedSeen = emptied.count();

    temp.write(u"Inbox/late.txt"_s);
    ASSERT_TRUE(witness.waitFor(changeOf(folder, folder.appending(u"late.txt"_s))));
    EXPECT_EQ(stopped.count(), stoppedSeen);
    EXPECT_EQ(emptied.count(), emptiedSeen);
    stoppedWatcher.stop();
}

TEST(FolderWatcher, ANewWatchReplacesTheOld)
{
    const TempFolder temp;
    const FileUrl before = url(temp.filePath(u"Before"_s));
    const FileUrl after = url(temp.filePath(u"After"_s));
    QDir().mkpath(before.path());
    QDir().mkpath(after.path());

    Reports replaced, replacing, witness;
    FolderWatcher watcher, witnessWatcher;
    witnessWatcher.watch({before}, witness.callback());
    ASSERT_TRUE(witness.waitUntilWatching(before, before.path()));

    watcher.watch({before}, replaced.callback());
    watcher.watch({after}, [record = replacing.callback()](const FileUrl &folder) { record(folder, std::nullopt); });
    ASSERT_TRUE(replacing.waitUntilWatching(after, after.path()));
    for (const Report &report : replacing.all())
        EXPECT_EQ(report, (Report{after, std::nullopt})) << "the folder-only callback passes on the folder";

    temp.write(u"Before/ignored.txt"_s);
    ASSERT_TRUE(witness.waitFor(changeOf(before, before.appending(u"ignored.txt"_s))));
    watcher.stop();
    EXPECT_EQ(replaced.count(), 0u);
}

TEST(FolderWatcher, KeepsFirstSightingsAcrossRuns)
{
    const TempFolder temp;
    const FileUrl inbox = url(temp.filePath(u"Inbox"_s));
    const FileUrl old = url(temp.write(u"Inbox/old.pdf"_s, "old"));
    const FileUrl gone = url(temp.write(u"Inbox/gone.pdf"_s, "gone"));
    const FileUrl hidden = url(temp.write(u"Inbox/.hidden"_s));
    const FileUrl created = inbox.appending(u"new.pdf"_s);
    const FileUrl store = url(temp.filePath(u"support/first-seen.json"_s));
    const FileStatus oldAtStart = test::statusOf(old), goneAtStart = test::statusOf(gone);

    FirstSeen sightings;
    sightings.use(store);
    std::optional<FileTime> createdSeen;
    {
        Reports reports;
        FolderWatcher watcher(sightings);
        watcher.watch({inbox}, reports.callback());
        ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));
        EXPECT_EQ(sightings.firstSeen(old, oldAtStart), oldAtStart.statusChanged) << "there when watching started";
        EXPECT_EQ(sightings.firstSeen(hidden, test::statusOf(hidden)), std::nullopt);

        // Seen by the time it is reported.
        temp.write(u"Inbox/new.pdf"_s, "new");
        ASSERT_TRUE(reports.waitFor(changeOf(inbox, created)));
        createdSeen = sightings.firstSeen(created, test::statusOf(created));
        ASSERT_TRUE(createdSeen);
        EXPECT_LE(*createdSeen, test::statusOf(created).statusChanged);

        // A mode change moves the status-change time, not the sighting; a file that leaves is forgotten.
        const size_t before = reports.count();
        ASSERT_TRUE(test::changeStatus(old, oldAtStart.statusChanged));
        ASSERT_TRUE(reports.waitFor(changeOf(inbox, old), before));
        EXPECT_EQ(sightings.firstSeen(old, test::statusOf(old)), oldAtStart.statusChanged);
        ASSERT_TRUE(QFile::remove(gone.path()));
        ASSERT_TRUE(reports.waitFor(changeOf(inbox, gone)));
        EXPECT_EQ(sightings.firstSeen(gone, goneAtStart), std::nullopt);
    }

    // The next run reads them from the support folder, and drops those of files that left while nobody watched.
    FirstSeen restarted;
    restarted.use(store);
    EXPECT_EQ(restarted.firstSeen(old, test::statusOf(old)), oldAtStart.statusChanged);
    EXPECT_EQ(restarted.firstSeen(created, test::statusOf(created)), createdSeen);
    ASSERT_TRUE(QFile::remove(created.path()));
    {
        Reports reports;
        FolderWatcher watcher(restarted);
        watcher.watch({inbox}, reports.callback());
        ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));
    }
    FirstSeen third;
    third.use(store);
    EXPECT_EQ(third.firstSeen(old, test::statusOf(old)), oldAtStart.statusChanged);
    EXPECT_EQ(third.firstSeen(created, test::statusOf(created)), std::nullopt);
}
