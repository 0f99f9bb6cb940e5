// The question gate (order of admission, places given back) and the health record's rests.
#include "LanguageModel/Lane.h"
#include "LanguageModel/ModelHealth.h"
#include "Support/AsyncTest.h"

#include <QCoroSignal>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pellam;
using namespace std::chrono_literals;

namespace {

// A job that runs until the test lets it end, noting when it started.
class Gate : public QObject
{
    Q_OBJECT

public:
    // A name is added when the lane calls the job, not when it is asked for, so this list shows
    // the order of admission.
    QStringList started;

    // Every job of one gate waits for the same signal, so a single open() ends them all. A test
    // that must end jobs at different times uses two gates.
    QCoro::Task<int> job(QString name, bool fails = false)
    {
        started.append(name);
        co_await qCoro(this, &Gate::opened);
        if (fails)
            throw std::runtime_error("job failed");
        co_return int(started.size());
    }

    // Lets every waiting job end.
    void open() { emit opened(); }

signals:
    void opened();
};

// The tests drop the returned task, since a QCoro task starts when called and runs on by itself.
// Lane and gate are held by reference, so both must outlive the job.
QCoro::Task<> runIn(Lane &lane, Gate &gate, QString name, bool fails = false)
{
    try {
        co_await lane.run([&gate, name, fails] { return gate.job(name, fails); });
    } catch (const std::runtime_error &) {
    }
}

// Lets the queued resumptions of the event loop run.
void settle()
{
    // The second call gives a turn to work that was posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Time moves only when a test changes now. The reader keeps a pointer to this object, so the clock
// is declared before the health record that uses it.
class Clock
{
public:
    BootClock::time_point now = BootClock::time_point(1000s);
    ModelHealth::Clock reader()
    {
        return [this] { return now; };
    }
};

} // namespace

TEST(QuestionGate, AdmitsTwoAtOnceInOrderOfArrival)
{
    Lane lane(2);
    Gate first;
    Gate second;
    // a and b fill both places, so c and d wait even though their own gate has not been asked to
    // hold anything yet.
    runIn(lane, first, QStringLiteral("a"));
    runIn(lane, first, QStringLiteral("b"));
    runIn(lane, second, QStringLiteral("c"));
    runIn(lane, second, QStringLiteral("d"));
    settle();
    EXPECT_EQ(first.started, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(second.started.isEmpty());
    EXPECT_EQ(lane.free(), 0);

    first.open();
    settle();
    EXPECT_EQ(second.started, (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    second.open();
    settle();
    EXPECT_EQ(lane.free(), 2);
}

TEST(QuestionGate, AJobThatThrowsGivesItsPlaceBack)
{
    Lane lane(1);
    Gate failing;
    Gate next;
    runIn(lane, failing, QStringLiteral("fails"), true);
    runIn(lane, next, QStringLiteral("next"));
    settle();
    EXPECT_TRUE(next.started.isEmpty());
    failing.open();
    settle();
    EXPECT_EQ(next.started, QStringList{QStringLiteral("next")});
    next.open();
    settle();
    EXPECT_EQ(lane.free(), 1);
}

TEST(QuestionGate, PassesTheJobsValueAndError)
{
    Lane lane(2);
    EXPECT_EQ(test::await(lane.run([]() -> QCoro::Task<int> { co_return 7; })), 7);
    EXPECT_THROW(test::await(lane.run([]() -> QCoro::Task<int> {
                     // The co_return below is never reached, but it makes the lambda a coroutine,
                     // so the error is kept in the task and thrown where it is awaited.
                     throw std::logic_error("no");
                     co_return 0;
                 })),
                 std::logic_error);
    EXPECT_EQ(lane.free(), 2);
}

TEST(ModelHealthRecord, TwoTimeOutsInARowRestTheModelFor180Seconds)
{
    Clock clock;
    ModelHealth health(clock.reader());
    health.timedOut();
    health.answered(1s);
    health.timedOut();
    EXPECT_TRUE(health.answering()) << "an answer between two time-outs clears the run";
    health.timedOut();
    EXPECT_FALSE(health.answering());
    // The rest lasts to 179 s and is over at exactly 180 s.
    clock.now += 179s;
    EXPECT_FALSE(health.answering());
    clock.now += 1s;
    EXPECT_TRUE(health.answering());
    // The end of the rest does not clear the run of time-outs; only an answer does, so one more is
    // enough here.
    health.timedOut();
    EXPECT_FALSE(health.answering()) << "a further time-out before any answer rests again at once";
    health.answered(2s);
    EXPECT_TRUE(health.answering()) << "an answer ends the rest";
    EXPECT_EQ(health.timeouts(), 4);
}

TEST(ModelHealthRecord, ThreeFailuresRestTheModelAndStartANewCount)
{
    Clock clock;
    ModelHealth health(clock.reader());
    health.failed();
    health.failed();
    health.answered(1s);
    health.failed();
    health.failed();
    EXPECT_TRUE(health.answering());
    health.failed();
    EXPECT_FALSE(health.answering());
    // After a rest the failures count from zero, so two of them stay below the limit of three,
    // unlike a time-out after a rest.
    clock.now += 180s;
    health.failed();
    health.failed();
    EXPECT_TRUE(health.answering()) << "the failure count began again with the rest";
}

TEST(ModelHealthRecord, CountsTroubleOfEveryKindSeparately)
{
    Clock clock;
    ModelHealth health(clock.reader());
    EXPECT_EQ(health.timeouts(), 0);
    health.timedOut();
    health.failed();
    health.skipped();
    EXPECT_EQ(health.trouble(), 3);
    EXPECT_EQ(health.timeouts(), 1);
    // The failure above and these two make three, although time-outs and skips are counted as
    // well.
    health.failed();
    health.failed();
    EXPECT_FALSE(health.answering()) << "a time-out does not clear the failures";
}

#include "ModelHealthTests.moc"
