// The reader tool's client over stand-in tools: answers by number, time-outs judged by the tool's progress, crashes,
// a tool that never gets ready, and the private picture folder.
#include "Reading/Pictures/ReaderHelper.h"
#include "Reading/Pictures/ToolProgress.h"
#include "Support/AsyncTest.h"
#include "Support/LogCapture.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace std::chrono_literals;

namespace {

using Reading = std::optional<Eyes::Reading>;

// Shell lines for the stand-in tools. Each tool notes its start and every request line in the test's folder. They
// start no process of their own: the shell's CPU time is all the tool's, as the client sees it.
const QString ready =
    uR"sh(echo '{"id":0,"lines":[],"heights":[],"tops":[],"lefts":[],"rights":[],"confidence":0}')sh"_s;
const QString readRequest = uR"sh(read -r line || exit 0
printf '%s\n' "$line" >> "$DIR/requests"
id=${line#*\"id\":}; id=${id%%[!0-9]*}
img=${line#*\"image\":\"}; img=${img%%\"*}
if [ -f "$img" ]; then seen=yes; else seen=no; fi
)sh"_s;
// The answer to the request just read: its number and whether its picture was there.
const QString answer =
    uR"sh(echo "{\"id\":$id,\"lines\":[\"read $id $seen\"],\"heights\":[0.1],\"tops\":[0.2],\"lefts\":[0.3],\"rights\":[0.4],\"confidence\":0.5}")sh"_s;
const QString answerAll = u"while :; do\n"_s + readRequest + answer + u"\ndone\n"_s;
// `work MS` keeps the stand-in busy with CPU until MS milliseconds have passed on the clock (the system's uptime): at
// least that long on the clock and at most that much CPU time, on any machine.
const QString work = uR"sh(work() {
read -r up rest < /proc/uptime; until=$((${up%.*}${up#*.} * 10 + $1))
while :; do
i=0; while [ $i -lt 100 ]; do i=$((i + 1)); done
read -r up rest < /proc/uptime
[ $((${up%.*}${up#*.} * 10)) -ge $until ] && return
done
}
)sh"_s;
// Reads forever without answering, never using CPU time.
const QString standStill = u"cat > /dev/null\n"_s;
// Spins without reading or answering.
const QString spin = u"while :; do :; done\n"_s;

class ReaderHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_folder.filePath(u"runtime"_s).toUtf8());
        QDir().mkpath(m_folder.filePath(u"runtime"_s));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_runtime); }

    // Writes a stand-in tool that runs `body` after noting its start.
    QString tool(const QString &body) const
    {
        const QString path = m_folder.write(
            u"tool"_s,
            (u"#!/bin/sh\nDIR='"_s + m_folder.path() + u"'\necho started >> \"$DIR/starts\"\n"_s + body).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QStringList noted(const QString &name) const
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    int starts() const { return int(noted(u"starts"_s).size()); }
    QStringList requests() const { return noted(u"requests"_s); }

    static QImage picture()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    static QCoro::Task<Reading> read(ReaderHelper &helper, double seconds = 30,
                                     std::optional<QStringList> languages = std::nullopt, int orientation = 1)
    {
        return helper.read(picture(), orientation, false, std::move(languages), seconds);
    }
    static QCoro::Task<std::pair<Reading, Reading>> both(QCoro::Task<Reading> first, QCoro::Task<Reading> second)
    {
        Reading one = co_await std::move(first);
        Reading two = co_await std::move(second);
        co_return std::pair{std::move(one), std::move(two)};
    }
    static Eyes::Reading readingOf(const QString &line)
    {
        return Eyes::Reading{{line}, {0.1}, {0.2}, {0.3}, {0.4}, 0.5};
    }

    test::TempFolder m_folder;
    QByteArray m_runtime;

    // The limits of the tests of time: long beside the pauses of a busy machine's scheduler, which no steady tool
    // should be taken to stand still in.
    const std::chrono::milliseconds limit = test::patienceFor(1s);
    const double seconds = limit.count() / 1000.0;
};

} // namespace

TEST_F(ReaderHelperTest, AnswersAreMatchedByNumberInAnyOrder)
{
    // Waits for two requests, says something unasked for, then answers the second first.
    const QString body = ready + u"\n"_s + readRequest + u"first=$id; firstSeen=$seen\n"_s + readRequest +
                         uR"sh(echo 'not an answer'
echo '{"id":99,"lines":["nobody asked"]}'
)sh"_s + answer + u"\nid=$first; seen=$firstSeen\n"_s +
                         answer + u"\n"_s + answerAll;
    ReaderHelper helper(tool(body));

    // Both start while the tool is starting and wait for the same ready line.
    const auto [first, second] =
        test::await(both(read(helper, 30, QStringList{u"*"_s}, 6), read(helper, 30, std::nullopt, 1)));
    EXPECT_EQ(first, readingOf(u"read 2 yes"_s));
    EXPECT_EQ(second, readingOf(u"read 3 yes"_s));
    EXPECT_EQ(test::await(read(helper)), readingOf(u"read 4 yes"_s));
    EXPECT_EQ(starts(), 1);

    // The two requests made at once may reach the tool in either order.
    QStringList lines = requests();
    ASSERT_EQ(lines.size(), 3);
    std::sort(lines.begin(), lines.end());
    EXPECT_TRUE(lines[0].contains(uR"sh("languages":["*"],"orientation":6,"quick":false)sh"_s))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(uR"sh("id":3,"image":")sh"_s)) << lines[1].toStdString();
    EXPECT_FALSE(lines[1].contains(u"languages"_s));
    // Every picture is gone once its reading ended.
    EXPECT_TRUE(QDir(helper.folder()).isEmpty());
}

TEST_F(ReaderHelperTest, ALateAnswerEndsTheToolAndFailsEveryRequestInFlight)
{
    // Each run answers its first request only.
    ReaderHelper helper(tool(ready + u"\n"_s + readRequest + answer + u"\n"_s + standStill));
    EXPECT_EQ(test::await(read(helper)), readingOf(u"read 2 yes"_s));

    const auto [late, waiting] = test::await(both(read(helper, 0.2), read(helper, 30)));
    EXPECT_EQ(late, std::nullopt);
    EXPECT_EQ(waiting, std::nullopt);
    EXPECT_EQ(helper.restartCount(), 1);

    // The next reading starts a new tool and goes on with the numbers of the run.
    EXPECT_EQ(test::await(read(helper)), readingOf(u"read 5 yes"_s));
    EXPECT_EQ(starts(), 2);
}

TEST_F(ReaderHelperTest, ASlowButSteadyToolIsWaitedFor)
{
    // Its ready line and its answer each take twice their limit on the clock, busy all along: never standing still
    // for a limit, and within the budget of CPU time.
    const QString twice = u"work %1\n"_s.arg(2 * limit.count());
    const QString body = work + twice + ready + u"\nwhile :; do\n"_s + readRequest + twice + answer + u"\ndone\n"_s;
    ReaderHelper helper(tool(body), ReaderTiming{limit, 20ms});

    EXPECT_EQ(test::await(read(helper, seconds)), readingOf(u"read 2 yes"_s));
    EXPECT_EQ(helper.restartCount(), 0);
    EXPECT_EQ(starts(), 1);
}

TEST_F(ReaderHelperTest, AToolThatStandsStillOrRunsAwayIsEnded)
{
    struct Case
    {
        const char *what;
        QString firstRun; // the first run's misbehaviour; every later run answers
        qint64 nextID;
        QString reason;
    };
    const QString stood = u"used no CPU time for %1 ms"_s.arg(limit.count());
    const QString ranAway = u"used more than %1 ms of CPU time"_s.arg(3 * limit.count());
    const Case cases[] = {
        {"stands still before its ready line", standStill, 2, stood},
        {"runs away before its ready line", spin, 2, ranAway},
        {"stands still on a request", ready + u"\n"_s + readRequest + standStill, 3, stood},
        {"runs away on a request", ready + u"\n"_s + readRequest + spin, 3, ranAway},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_folder.filePath(u"once"_s));
        QFile::remove(m_folder.filePath(u"starts"_s));
        const QString body = u"if [ ! -e \"$DIR/once\" ]; then\n: > \"$DIR/once\"\n"_s + c.firstRun + u"fi\n"_s +
                             ready + u"\n"_s + answerAll;
        ReaderHelper helper(tool(body), ReaderTiming{limit, 20ms});
        const test::LogCapture log;

        EXPECT_EQ(test::await(read(helper, seconds)), std::nullopt);
        EXPECT_EQ(helper.restartCount(), 1);
        const QStringList lines = log.messages("pellam.reading");
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].contains(u"ended it"_s) && lines[0].contains(c.reason)) << lines[0].toStdString();

        // The next reading starts a new tool.
        EXPECT_EQ(test::await(read(helper)), readingOf(u"read %1 yes"_s.arg(c.nextID)));
        EXPECT_EQ(starts(), 2);
    }
}

// Waits judged against the tool's CPU time as the checks read it.
TEST(ToolWait, RunsOutOnlyWhenTheToolStandsStillOrRunsAway)
{
    using Verdict = ToolWait::Verdict;
    using Cpu = ToolProgress::CpuTime;
    const ToolProgress::Clock::time_point start{};
    struct Reading
    {
        std::optional<Cpu> cpu;
        std::chrono::milliseconds at;
    };
    struct Case
    {
        const char *what;
        std::optional<Cpu> cpuAtStart;
        std::vector<Reading> readings; // the checks' readings after the wait began at `start`
        std::chrono::milliseconds now;
        Verdict expected;
    };
    const Case cases[] = {
        {"just begun", Cpu(0), {}, 999ms, Verdict::waiting},
        {"no CPU time for the limit", Cpu(0), {{Cpu(0), 500ms}}, 1000ms, Verdict::stalled},
        {"working long past the limit", Cpu(0), {{Cpu(900), 9000ms}, {Cpu(1800), 9500ms}}, 10000ms, Verdict::waiting},
        {"working, then still for the limit",
         Cpu(0),
         {{Cpu(900), 9000ms}, {Cpu(900), 9500ms}},
         10000ms,
         Verdict::stalled},
        {"within its budget of three limits", Cpu(0), {{Cpu(3000), 9000ms}}, 9000ms, Verdict::waiting},
        {"past its budget", Cpu(0), {{Cpu(3001), 2000ms}}, 2000ms, Verdict::runaway},
        {"CPU time unreadable: the clock alone", std::nullopt, {{std::nullopt, 500ms}}, 1000ms, Verdict::stalled},
        {"CPU time lost on the way", Cpu(0), {{Cpu(500), 500ms}, {std::nullopt, 900ms}}, 1499ms, Verdict::waiting},
    };
    for (const Case &c : cases) {
        ToolProgress progress(c.cpuAtStart, start);
        for (const Reading &reading : c.readings)
            progress.note(reading.cpu, start + reading.at);
        const ToolWait wait{start, c.cpuAtStart, 1000ms};
        EXPECT_EQ(wait.verdict(progress, start + c.now), c.expected) << c.what;
    }

    // A tool idle before the wait began has stood still only since then.
    ToolProgress idle(Cpu(40), start);
    const ToolWait late{start + 60s, Cpu(40), 1000ms};
    EXPECT_EQ(late.verdict(idle, start + 60s + 999ms), Verdict::waiting);
    EXPECT_EQ(late.verdict(idle, start + 61s), Verdict::stalled);
}

TEST_F(ReaderHelperTest, AToolThatEndsFailsItsRequestsAndIsStartedAgain)
{
    ReaderHelper helper(tool(ready + u"\n"_s + readRequest + u"exit 3\n"_s));

    // Failed when the tool ends, not by the time limit: nothing was restarted.
    EXPECT_EQ(test::await(read(helper, 600)), std::nullopt);
    EXPECT_EQ(test::await(read(helper, 600)), std::nullopt);
    EXPECT_EQ(helper.restartCount(), 0);
    EXPECT_EQ(starts(), 2);
    EXPECT_EQ(requests().size(), 2);

    // One that ends before it is ready lets its starters go at once, long before the ready line's time limit.
    ReaderHelper early(m_folder.write(u"early"_s, "#!/bin/sh\nexit 0\n"), ReaderTiming{1h});
    QFile::setPermissions(early.executable(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(test::await(read(early)), std::nullopt);
}

TEST_F(ReaderHelperTest, AToolThatNeverGetsReadyIsReplacedAtTheNextReading)
{
    // The first run never writes its ready line; the next one works.
    const QString body = uR"sh(if [ ! -e "$DIR/once" ]; then
: > "$DIR/once"
while read -r line; do :; done
exit 0
fi
)sh"_s + ready + u"\n"_s +
                         answerAll;
    // Long enough for a loaded machine to start the second run and read its ready line.
    ReaderHelper helper(tool(body), ReaderTiming{2s});

    EXPECT_EQ(test::await(read(helper)), std::nullopt);
    EXPECT_EQ(helper.restartCount(), 1);
    EXPECT_EQ(test::await(read(helper)), readingOf(u"read 2 yes"_s));
    EXPECT_EQ(starts(), 2);
}

TEST_F(ReaderHelperTest, ErrorAnswersAndMissingTools)
{
    const QString body = ready + u"\n"_s + readRequest +
                         uR"sh(echo "{\"id\":$id,\"lines\":[\"x\"],\"error\":\"unreadable picture\"}")sh"_s + u"\n"_s +
                         readRequest + u"echo \"{\\\"id\\\":$id}\"\n"_s + standStill;
    ReaderHelper helper(tool(body));
    EXPECT_EQ(test::await(read(helper)), std::nullopt);
    EXPECT_EQ(test::await(read(helper)), Eyes::Reading());

    ReaderHelper missing(m_folder.filePath(u"no-such-tool"_s));
    EXPECT_EQ(test::await(read(missing)), std::nullopt);
    ReaderHelper notAProgram(m_folder.write(u"plain.txt"_s, "hello"));
    EXPECT_EQ(test::await(read(notAProgram)), std::nullopt);
}

TEST_F(ReaderHelperTest, PicturesPassThroughAPrivateFolder)
{
    QString folder;
    const QString outside = m_folder.write(u"outside.png"_s, "mine");
    {
        ReaderHelper helper(tool(ready + u"\n"_s + answerAll));
        folder = helper.folder();
        EXPECT_TRUE(folder.startsWith(m_folder.filePath(u"runtime/quillory-reader-"_s))) << folder.toStdString();
        struct stat status
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);

        // A link planted where the next picture goes is never written through.
        ASSERT_TRUE(QFile::link(outside, folder + u"/2.png"_s));
        EXPECT_EQ(test::await(read(helper)), std::nullopt);
        QFile planted(outside);
        ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
        EXPECT_EQ(planted.readAll(), "mine");
        EXPECT_EQ(test::await(read(helper)), readingOf(u"read 3 yes"_s));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ReaderHelper, PicturesWithTransparencyAreDrawnOnWhite)
{
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixelColor(1, 1, Qt::black);
    const QImage flat = ReaderHelper::onWhite(clear);
    EXPECT_FALSE(flat.hasAlphaChannel());
    EXPECT_EQ(flat.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(flat.pixelColor(1, 1), QColor(Qt::black));

    QImage opaque(4, 4, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    EXPECT_EQ(ReaderHelper::onWhite(opaque).cacheKey(), opaque.cacheKey());
}
