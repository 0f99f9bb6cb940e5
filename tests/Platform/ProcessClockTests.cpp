// The CPU time of processes: "/proc/PID/stat" lines, this process's clock moving with its work, processes gone.
#include "Platform/ProcessClock.h"

#include "Support/Patience.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellam;
using namespace std::chrono_literals;

TEST(ProcessClock, AddsUserAndSystemTimeOfAStatLine)
{
    struct Case
    {
        QByteArray line;
        long ticksPerSecond;
        std::optional<std::chrono::milliseconds> expected;
    };
    // After the name: state, then ten fields, then user and system time in clock ticks, then more.
    const QByteArray fields = " S 1 9 9 0 -1 4194304 120 0 3 0 250 50 0 0 30 10 4 0 99\n";
    const Case cases[] = {
        {"4242 (QuilloryReader)" + fields, 100, 3000ms},
        {"4242 (QuilloryReader)" + fields, 250, 1200ms},
        {"4242 (a) S 1 (b c) )" + fields, 100, 3000ms}, // a name may hold spaces and parentheses
        {"4242 ()" + fields, 100, 3000ms},
        {"4242 (x) S 1 9 9 0 -1 4194304 120 0 3 0 0 0", 100, 0ms},
        {"4242 (x) S 1 9 9 0 -1 4194304 120 0 3 0 250", 100, std::nullopt},
        {"4242 (x) S 1 9 9 0 -1 4194304 120 0 3 0 -250 50", 100, std::nullopt},
        {"4242 (x) S 1 9 9 0 -1 4194304 120 0 3 0 two 50", 100, std::nullopt},
        {"4242 x" + fields, 100, std::nullopt},
        {"", 100, std::nullopt},
        {"4242 (QuilloryReader)" + fields, 0, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessClock::fromStat(c.line, c.ticksPerSecond), c.expected) << c.line.toStdString();
}

TEST(ProcessClock, ThisProcessClockMovesWithItsWork)
{
    const auto before = ProcessClock::used(::getpid());
    ASSERT_TRUE(before);
    // Busy until the clock has moved by a few ticks; the limit only ends a wait that would never end.
    const auto deadline = std::chrono::steady_clock::now() + test::patienceFor();
    volatile unsigned sum = 0;
    std::optional<std::chrono::milliseconds> now = before;
    while (now && *now < *before + 50ms && std::chrono::steady_clock::now() < deadline) {
        for (unsigned i = 0; i < 1'000'000; ++i)
            sum = sum + i;
        now = ProcessClock::used(::getpid());
    }
    ASSERT_TRUE(now);
    EXPECT_GE(*now, *before + 50ms);
}

TEST(ProcessClock, NothingForProcessesThatAreGone)
{
    QProcess done;
    done.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(done.waitForStarted(test::patience()));
    const pid_t pid = pid_t(done.processId());
    ASSERT_TRUE(done.waitForFinished(test::patience()));
    EXPECT_EQ(ProcessClock::used(pid), std::nullopt);
    EXPECT_EQ(ProcessClock::used(0), std::nullopt);
    EXPECT_EQ(ProcessClock::used(-1), std::nullopt);
}
