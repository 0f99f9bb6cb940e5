// The reading guard: the log of readings under way, suspects across restarts, and the orderly quit.
#include "Reading/ReadingGuard.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <coroutine>
#include <cstdlib>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Holds a body at an await until the test lets it go on.
struct Gate
{
    // An awaitable whose await_ready is false, so the body suspends even if the test has already
    // decided to let it go on. await_suspend parks the handle in the gate, which must therefore
    // outlive the suspended body.
    struct Passage
    {
        Gate *gate;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { gate->waiting = handle; }
        void await_resume() const {}
    };

    Passage passage() { return {this}; }
    // Takes the handle out before resuming, so the gate is empty again by the time the body runs
    // and can hold another one later. The body runs inside this call until it ends or suspends, so
    // its effects can be checked right after. Call it only while a body is waiting, as resuming an
    // empty handle is undefined.
    void open() { std::exchange(waiting, {}).resume(); }

    // Room for one body: a second one waiting at the same gate would overwrite the first handle,
    // which could then not be resumed. Overlapping readings need a gate each.
    std::coroutine_handle<> waiting;
};

// The value is captured in the lambda object, not copied into the coroutine frame, and is read
// only after the gate opens. Whoever starts the body must keep the lambda alive until its task has
// ended.
auto heldAt(Gate &gate, int value)
{
    return [&gate, value]() -> QCoro::Task<int> {
        co_await gate.passage();
        co_return value;
    };
}

class ReadingGuardTest : public testing::Test
{
protected:
    FileUrl logUrl() const { return FileUrl::fromPath(folder.filePath(QString::fromLatin1(ReadingGuard::logName))); }
    QByteArray logText() const
    {
        QFile file(logUrl().path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no log)");
    }
    static FileUrl file(const char *path) { return FileUrl::fromPath(QString::fromUtf8(path)); }

    test::TempFolder folder;
};

} // namespace

TEST_F(ReadingGuardTest, UnfinishedReadingsOfAnOldLog)
{
    // Starts and ends are counted per path: two starts and one end of /a leave it unfinished,
    // while an end without a start counts for nothing. Lines of another shape, such as "+/e"
    // without its space, are skipped, as is a path that is not valid UTF-8. A last line without a
    // line break still counts.
    const struct
    {
        const char *log;
        QSet<QString> unfinished;
    } cases[] = {
        {"+ /a\n+ /b\n- /a\n", {"/b"}},
        {"+ /a\n+ /a\n- /a\n", {"/a"}},
        {"- /c\n", {}},
        {"* /d\n+/e\nx\n\n+ /f", {"/f"}},
        {"+ /with space/and, comma/été.pdf\n", {"/with space/and, comma/été.pdf"}},
        {"+ /a\xff\n", {}},
        // A path holding a line break is written escaped; lines of the plain form are taken as they stand.
        {"+% /two%0Alines%0D.pdf\n+% /50%25.pdf\n-% /50%25.pdf\n", {"/two\nlines\r.pdf"}},
        {"+ /50%25 off.pdf\n", {"/50%25 off.pdf"}},
    };
    for (const auto &c : cases) {
        folder.write(QString::fromLatin1(ReadingGuard::logName), c.log);
        EXPECT_EQ(ReadingGuard::unfinished(logUrl()), c.unfinished) << c.log;
    }
    // A log that does not exist reads as one with nothing unfinished, as on a first run.
    EXPECT_TRUE(ReadingGuard::unfinished(file("/no/such/log")).isEmpty());
}

TEST_F(ReadingGuardTest, StartsFromTheOldLogAndTheRememberedSuspects)
{
    folder.write(QString::fromLatin1(ReadingGuard::logName), "+ /crashed.pdf\n+ /done.pdf\n- /done.pdf\n");
    // The suspects are the union of both sources: /crashed.pdf has a start without an end in the
    // log, /remembered.docx is handed in, and /done.pdf drops out because its two lines cancel.
    const ReadingGuard guard(logUrl(), {"/remembered.docx"});
    EXPECT_EQ(guard.suspects(), (QSet<QString>{"/crashed.pdf", "/remembered.docx"}));
    EXPECT_TRUE(guard.isSuspect(file("/crashed.pdf")));
    EXPECT_FALSE(guard.isSuspect(file("/done.pdf")));
    // Paths are compared with their case.
    EXPECT_FALSE(guard.isSuspect(file("/Crashed.pdf")));
    // The constructor reads the old log and then empties it, so a later run does not take the same
    // lines for a new crash.
    EXPECT_EQ(logText(), QByteArray());
}

TEST_F(ReadingGuardTest, OverlappingReadingsKeepTheLogInStep)
{
    ReadingGuard guard(logUrl(), {});
    Gate first, second;
    // The body starts within this call and stops at the gate, so the start line is already in the
    // log before anything awaits the task.
    auto a = guard.reading(file("/a.pdf"), heldAt(first, 1));
    EXPECT_EQ(logText(), "+ /a.pdf\n");
    auto b = guard.reading(file("/b.pdf"), heldAt(second, 2));
    EXPECT_EQ(logText(), "+ /a.pdf\n+ /b.pdf\n");
    first.open();
    EXPECT_EQ(logText(), "+ /a.pdf\n+ /b.pdf\n- /a.pdf\n");
    second.open();
    EXPECT_EQ(logText(), QByteArray());
    EXPECT_EQ(test::await(std::move(a)), 1);
    EXPECT_EQ(test::await(std::move(b)), 2);

    // A body without a result that ends before it ever suspends also leaves the log empty.
    auto again = guard.reading(file("/c.pdf"), []() -> QCoro::Task<> { co_return; });
    test::await(std::move(again));
    EXPECT_EQ(logText(), QByteArray());
}

TEST_F(ReadingGuardTest, PathWithALineBreakStaysOnePath)
{
    ReadingGuard guard(logUrl(), {});
    Gate first, second;
    // Written plainly, the line break would cut this path in two, and the log would name
    // /Downloads/report, which is another file.
    const FileUrl odd = FileUrl::fromPath(u"/Downloads/report\n/home/ann/notes.txt\r"_s);
    auto a = guard.reading(odd, heldAt(first, 1));
    auto b = guard.reading(file("/b.pdf"), heldAt(second, 2));
    first.open();
    // A run that ended now would leave the one path behind, and never a part of it as another file's.
    EXPECT_EQ(ReadingGuard::unfinished(logUrl()), QSet<QString>{"/b.pdf"});
    EXPECT_EQ(logText(), "+% /Downloads/report%0A/home/ann/notes.txt%0D\n+ /b.pdf\n-% "
                         "/Downloads/report%0A/home/ann/notes.txt%0D\n");
    // The second reading is still open, so the log has not been emptied and the path now has two
    // starts and one end: unfinished once more. The gate can be used again because open() cleared
    // it.
    auto again = guard.reading(odd, heldAt(first, 3));
    EXPECT_EQ(ReadingGuard::unfinished(logUrl()), (QSet<QString>{odd.path(), "/b.pdf"}));
    first.open();
    second.open();
    EXPECT_EQ(test::await(std::move(a)), 1);
    EXPECT_EQ(test::await(std::move(b)), 2);
    EXPECT_EQ(test::await(std::move(again)), 3);
}

TEST_F(ReadingGuardTest, FailingBodyEndsItsReadingAndPassesTheError)
{
    ReadingGuard guard(logUrl(), {});
    Gate other;
    // This reading stays open so that the log is not emptied when the other one fails, which keeps
    // the end line of /bad.pdf visible.
    auto held = guard.reading(file("/held.pdf"), heldAt(other, 0));
    auto failing = guard.reading(file("/bad.pdf"), []() -> QCoro::Task<int> {
        throw std::runtime_error("parser gave up");
        // Not reached, but the co_return makes the lambda a coroutine. Without it the exception
        // would leave the call itself instead of being kept in the task.
        co_return 0;
    });
    EXPECT_THROW(
        {
            try {
                test::await(std::move(failing));
            } catch (const std::runtime_error &error) {
                // EXPECT_THROW checks only the type, so the message is compared here and the error
                // thrown on for the outer check.
                EXPECT_STREQ(error.what(), "parser gave up");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(logText(), "+ /held.pdf\n+ /bad.pdf\n- /bad.pdf\n");
    other.open();
    EXPECT_EQ(logText(), QByteArray());
}

TEST_F(ReadingGuardTest, ReadsOnWithoutALog)
{
    // The parent folders do not exist, so no log can be written there. Remembered suspects and the
    // result of the body must not depend on it.
    ReadingGuard guard(FileUrl::fromPath(folder.filePath(u"missing/folder/reading-now.log"_s)), {"/r"});
    EXPECT_TRUE(guard.isSuspect(file("/r")));
    EXPECT_EQ(test::await(guard.reading(file("/a.pdf"), []() -> QCoro::Task<int> { co_return 7; })), 7);
}

TEST_F(ReadingGuardTest, ReadingThatNeverEndedIsSkippedAfterARestart)
{
    QSettings preferences(folder.filePath(u"Quillory.conf"_s), QSettings::IniFormat);
    // Writing some file into Pellam creates the folder; its path then serves as the support folder
    // of each run.
    const QString support = QFileInfo(folder.write(u"Pellam/other"_s)).path();
    // Comma, quotes, equals sign and a non-ASCII letter have a meaning of their own or need
    // escaping in an INI string list, so the path tests the storing too.
    const QString crashing = u"/home/ann/Downloads/odd, \"quoted\" = été.pdf"_s;
    {
        ReadingGuard first(FileUrl::fromPath(support + u"/reading-now.log"_s), {});
        Gate held;
        auto stuck = first.reading(FileUrl::fromPath(crashing), heldAt(held, 0));
        // The program "ends" here: the next run starts while the reading is still under way.
        const auto second = ReadingGuard::install(support, preferences);
        EXPECT_TRUE(second->isSuspect(FileUrl::fromPath(crashing)));
        // install() also makes the new guard the shared one, and has stored the suspect by the
        // time it returns.
        EXPECT_EQ(ReadingGuard::shared(), second);
        EXPECT_EQ(preferences.value(QLatin1StringView(ReadingGuard::crashedKey)).toStringList(), QStringList{crashing});
        // This must come before the gate opens: after endRun() the first guard logs nothing more,
        // so the finishing body adds no end line to the file that the second guard now uses.
        first.endRun();
        held.open();
    }
    // Writes pending changes to disk before another QSettings opens the same file.
    preferences.sync();

    // Later runs find an empty log but the remembered suspect.
    QSettings reread(preferences.fileName(), QSettings::IniFormat);
    const auto third = ReadingGuard::install(support, reread);
    EXPECT_TRUE(third->isSuspect(FileUrl::fromPath(crashing)));
    EXPECT_FALSE(third->isSuspect(FileUrl::fromPath(u"/home/ann/Downloads/other.pdf"_s)));
    // The shared guard is global to the process and would otherwise carry over into the tests that
    // follow.
    ReadingGuard::setShared(nullptr);
}

TEST_F(ReadingGuardTest, SuspectsAreStoredSortedOnlyWhenTheyChange)
{
    QSettings preferences(folder.filePath(u"Quillory.conf"_s), QSettings::IniFormat);
    folder.write(u"Pellam/reading-now.log"_s, "+ /b\n+ /a\n");
    ReadingGuard::install(folder.filePath(u"Pellam"_s), preferences);
    // The log names /b before /a, but the stored list is sorted, so its order does not depend on
    // the order of the readings.
    EXPECT_EQ(preferences.value(QLatin1StringView(ReadingGuard::crashedKey)).toStringList(), (QStringList{"/a", "/b"}));

    preferences.remove(QLatin1StringView(ReadingGuard::crashedKey));
    // The first install emptied the log and the key has just been removed, so there are no
    // suspects and nothing has changed. The key must stay absent and not come back as an empty
    // list.
    const auto quiet = ReadingGuard::install(folder.filePath(u"Pellam"_s), preferences);
    EXPECT_TRUE(quiet->suspects().isEmpty());
    EXPECT_FALSE(preferences.contains(QLatin1StringView(ReadingGuard::crashedKey)));
    ReadingGuard::setShared(nullptr);
}

TEST_F(ReadingGuardTest, OrderlyQuitLeavesNoSuspects)
{
    ReadingGuard first(logUrl(), {});
    Gate reading, late;
    auto underWay = first.reading(file("/big.pdf"), heldAt(reading, 1));
    // Ending the run empties the log although /big.pdf is still being read, which is what
    // separates a quit from a crash.
    first.endRun();
    EXPECT_EQ(logText(), QByteArray());
    // Readings that go on or begin while the application winds down are no longer logged.
    auto begunLate = first.reading(file("/late.pdf"), heldAt(late, 2));
    EXPECT_EQ(logText(), QByteArray());

    const ReadingGuard next(logUrl(), {});
    EXPECT_TRUE(next.suspects().isEmpty());

    // Both bodies still run to their end and deliver their results after endRun(); only the
    // logging has stopped.
    reading.open();
    late.open();
    EXPECT_EQ(test::await(std::move(underWay)), 1);
    EXPECT_EQ(test::await(std::move(begunLate)), 2);
}

TEST_F(ReadingGuardTest, ProgramThatDiesWhileReadingLeavesASuspect)
{
    const FileUrl log = logUrl();
    // The block runs in a child process, so the abort ends only the child while its log file stays
    // on disk for the guard below. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            ReadingGuard guard(log, {});
            auto task = guard.reading(file("/crashing.pdf"), []() -> QCoro::Task<int> {
                // abort() runs no destructors, so no end line can follow. The start line must have
                // reached the file before the body was called.
                std::abort();
                co_return 0;
            });
        },
        "");
    const ReadingGuard next(log, {});
    EXPECT_EQ(next.suspects(), QSet<QString>{"/crashing.pdf"});
}
