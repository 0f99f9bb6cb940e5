// Folder watching: batches turned into reports, and real folders reporting new, changed and lost files.
#include "Files/FolderWatcher.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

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
                 std::chrono::milliseconds limit = 10s)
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
        for (int poke = 0; poke < 200; ++poke) {
            QFile probe(realFolder + QStringLiteral("/.probe"));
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
        return m_arrived.wait_for(lock, 10s, [this] { return m_blocked; });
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
    const QString base = QStringLiteral("/nonexistent-quillory-watch");
    const FileUrl inbox = url(base + QStringLiteral("/Inbox"));
    const FileUrl sub = url(base + QStringLiteral("/Inbox/Sub"));
    const FileUrl other = url(base + QStringLiteral("/Other"));
    const FileUrl again = url(base + QStringLiteral("/Other/."));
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
         {in(sub, "c.pdf").path(), in(sub, "deeper/d.pdf").path(), sub.path(), base + QStringLiteral("/e.pdf")},
         {change, change, change, change},
         {{inbox, QSet{sub}}, {sub, QSet{in(sub, "c.pdf")}}}},
        {"reports come in the folders' order",
         {in(other, "f.pdf").path(), in(inbox, "g.pdf").path()},
         {change, change},
         {{inbox, QSet{in(inbox, "g.pdf")}}, {other, QSet{in(other, "f.pdf")}}}},
        {"the first of two folders with one path takes the file",
         {QDir::cleanPath(in(other, "h.pdf").path() + QStringLiteral("/."))},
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
         {QStringLiteral("/"), QStringLiteral("/elsewhere/l.pdf"), base + QStringLiteral("/Inboxes/m.pdf")},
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
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("real/Inbox"))));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("real")), temp.filePath(QStringLiteral("link"))));
    const QString realInbox = QFileInfo(temp.filePath(QStringLiteral("real/Inbox"))).canonicalFilePath();
    const FileUrl linked = url(temp.filePath(QStringLiteral("link/Inbox")));
    const FileUrl missing = url(temp.filePath(QStringLiteral("link/Later/Inbox")));

    std::vector<Report> reports;
    const FolderWatcher::Handler handler({linked, missing}, [&](const FileUrl &folder, const auto &files) {
        reports.push_back({folder, files});
    });
    ASSERT_EQ(handler.roots().size(), 2);
    EXPECT_EQ(handler.roots()[0].path, realInbox);
    EXPECT_EQ(handler.roots()[1].path, QFileInfo(realInbox).path() + QStringLiteral("/Later/Inbox"));

    handler.receive({realInbox + QStringLiteral("/a.pdf")}, {0});
    EXPECT_EQ(reports, (std::vector<Report>{{linked, QSet{linked.appending(QStringLiteral("a.pdf"))}}}));
}

TEST(FolderWatcher, ReportsNewAndChangedFilesUnderTheFolderAsPassedIn)
{
    const TempFolder temp;
    const QString real = temp.filePath(QStringLiteral("real"));
    temp.write(QStringLiteral("real/old.txt"), "old");
    ASSERT_TRUE(QFile::link(real, temp.filePath(QStringLiteral("link"))));
    const FileUrl folder = url(temp.filePath(QStringLiteral("link")));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({folder}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(folder, real));

    temp.write(QStringLiteral("real/new file.pdf"), "%PDF");
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(QStringLiteral("new file.pdf")))));
    append(real + QStringLiteral("/old.txt"));
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(QStringLiteral("old.txt")))));
    ASSERT_TRUE(QFile::rename(real + QStringLiteral("/old.txt"), real + QStringLiteral("/renamed.txt")));
    EXPECT_TRUE(reports.waitFor(changeOf(folder, folder.appending(QStringLiteral("renamed.txt")))));

    for (const Report &report : reports.all())
        EXPECT_EQ(report.folder, folder);
}

TEST(FolderWatcher, FilesDeeperInsideAreNotReported)
{
    const TempFolder temp;
    temp.write(QStringLiteral("Inbox/Sub/keep.txt"));
    const FileUrl inbox = url(temp.filePath(QStringLiteral("Inbox")));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({inbox}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));

    temp.write(QStringLiteral("Inbox/Sub/deep.txt"));
    append(temp.filePath(QStringLiteral("Inbox/Sub/keep.txt")));
    temp.write(QStringLiteral("Inbox/marker.txt"));
    ASSERT_TRUE(reports.waitFor(changeOf(inbox, inbox.appending(QStringLiteral("marker.txt")))));
    for (const Report &report : reports.all()) {
        ASSERT_TRUE(report.files.has_value());
        for (const FileUrl &file : *report.files)
            EXPECT_EQ(file.parent(), inbox) << file.path().toStdString();
    }
}

TEST(FolderWatcher, AWatchedFolderMovedOrRemovedIsReadAgain)
{
    const TempFolder temp;
    temp.write(QStringLiteral("Moved/a.txt"));
    temp.write(QStringLiteral("Removed/b.txt"));
    const FileUrl moved = url(temp.filePath(QStringLiteral("Moved")));
    const FileUrl removed = url(temp.filePath(QStringLiteral("Removed")));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({moved, removed}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(moved, moved.path()));

    ASSERT_TRUE(QDir().rename(moved.path(), temp.filePath(QStringLiteral("Elsewhere"))));
    EXPECT_TRUE(reports.waitFor(rescanOf(moved)));
    ASSERT_TRUE(QDir(removed.path()).removeRecursively());
    EXPECT_TRUE(reports.waitFor(rescanOf(removed)));
}

TEST(FolderWatcher, AFolderAboveMovingAwayAndBackIsFollowed)
{
    const TempFolder temp;
    temp.write(QStringLiteral("Above/Inbox/a.txt"));
    const FileUrl inbox = url(temp.filePath(QStringLiteral("Above/Inbox")));

    Reports reports;
    FolderWatcher watcher;
    watcher.watch({inbox}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(inbox, inbox.path()));

    ASSERT_TRUE(QDir().rename(temp.filePath(QStringLiteral("Above")), temp.filePath(QStringLiteral("Away"))));
    ASSERT_TRUE(reports.waitFor(rescanOf(inbox)));
    const size_t seen = reports.count();

    temp.write(QStringLiteral("Away/Inbox/unwatched.txt"));
    ASSERT_TRUE(QDir().mkpath(inbox.path()));
    EXPECT_TRUE(reports.waitFor(rescanOf(inbox), seen)) << "the folder appearing again is read again";
    temp.write(QStringLiteral("Above/Inbox/arrived.txt"));
    EXPECT_TRUE(reports.waitFor(changeOf(inbox, inbox.appending(QStringLiteral("arrived.txt")))));
    for (const Report &report : reports.all()) {
        if (report.files) {
            EXPECT_FALSE(report.files->contains(inbox.appending(QStringLiteral("unwatched.txt"))));
        }
    }
}

TEST(FolderWatcher, LostEventsMakeEveryFolderReadAgain)
{
    QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    const int limit = limitFile.open(QIODevice::ReadOnly) ? limitFile.readAll().trimmed().toInt() : 0;
    if (limit <= 0 || limit > 200000)
        GTEST_SKIP() << "The kernel's inotify queue limit (" << limit << ") can't be filled cheaply here.";

    const TempFolder temp;
    const FileUrl first = url(temp.filePath(QStringLiteral("First")));
    const FileUrl second = url(temp.filePath(QStringLiteral("Second")));
    temp.write(QStringLiteral("First/a"));
    QDir().mkpath(second.path());

    Reports reports;
    FolderWatcher watcher;
    const auto releaseAtEnd = qScopeGuard([&] { reports.release(); });
    watcher.watch({first, second}, reports.callback());
    ASSERT_TRUE(reports.waitUntilWatching(first, first.path()));

    // Hold the watcher's thread in a callback while more events queue up than the kernel keeps.
    reports.blockNext();
    temp.write(QStringLiteral("First/b"));
    ASSERT_TRUE(reports.waitUntilBlocked());
    const size_t seen = reports.count();
    const QString a = first.appending(QStringLiteral("a")).path();
    const QString c = first.appending(QStringLiteral("c")).path();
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
    const FileUrl folder = url(temp.filePath(QStringLiteral("Inbox")));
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

    temp.write(QStringLiteral("Inbox/late.txt"));
    ASSERT_TRUE(witness.waitFor(changeOf(folder, folder.appending(QStringLiteral("late.txt")))));
    EXPECT_EQ(stopped.count(), stoppedSeen);
    EXPECT_EQ(emptied.count(), emptiedSeen);
    stoppedWatcher.stop();
}

TEST(FolderWatcher, ANewWatchReplacesTheOld)
{
    const TempFolder temp;
    const FileUrl before = url(temp.filePath(QStringLiteral("Before")));
    const FileUrl after = url(temp.filePath(QStringLiteral("After")));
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

    temp.write(QStringLiteral("Before/ignored.txt"));
    ASSERT_TRUE(witness.waitFor(changeOf(before, before.appending(QStringLiteral("ignored.txt")))));
    watcher.stop();
    EXPECT_EQ(replaced.count(), 0u);
}
