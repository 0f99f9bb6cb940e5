// The lanes a folder page is read in.
#include "Model/ReadingLanes.h"

#include "Async/FirstAnswer.h"
#include "Foundation/Logging.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <coroutine>
#include <deque>
#include <memory>

namespace pellam::ReadingLanes {

// Reads a list of files with several in progress at once, and sets how many and how often results
// are published. run() starts a lane() coroutine per file; each leaves its answer in a shared
// Inbox, from which run() takes them one by one, records them and starts the next file.
// onLaneThread() is separate: it sends one piece of work to the least busy of six lasting threads
// and brings the answer back. The Inbox has no lock, so run() and its lanes must share a thread.
int count(int processors, bool easyGoing)
{
    if (easyGoing || processors < 4)
        return 2;
    return std::min(processors / 2, 6);
}

double flushInterval(int published)
{
    // Dividing by 700.0 keeps the fraction: 0 files give 0.25, 175 give 0.5, and from 525 on the
    // result stays at 1.
    return std::min(published / 700.0 + 0.25, 1.0);
}

namespace {

// Matches the cap in count(); raising only that one would make jobs share threads.
constexpr int mostLanes = 6;

// The lanes' threads. Leaked on purpose, like the parser pool: a file still being read at exit must not meet a
// destroyed thread.
struct LaneThreads
{
    std::array<QThread *, mostLanes> threads{};
    // An object living on each thread, the context that makes a queued call run in that thread's
    // event loop.
    std::array<QObject *, mostLanes> homes{};
    std::array<std::atomic<int>, mostLanes> busy{};

    LaneThreads()
    {
        for (int i = 0; i < mostLanes; ++i) {
            threads[i] = new QThread;
            threads[i]->setObjectName(QStringLiteral("reading lane %1").arg(i + 1));
            homes[i] = new QObject;
            homes[i]->moveToThread(threads[i]);
            threads[i]->start();
        }
    }
    int leastBusy() const
    {
        int chosen = 0;
        for (int i = 1; i < mostLanes; ++i) {
            // Strictly less, so a tie goes to the lowest index: loads 1, 0, 0, 2, 1, 1 choose
            // index 1.
            if (busy[i] < busy[chosen])
                chosen = i;
        }
        return chosen;
    }
};

LaneThreads &laneThreads()
{
    static LaneThreads *const made = new LaneThreads;
    return *made;
}

// Takes `work` by value so that the callable lives in this coroutine's frame until it has
// finished, after the posted lambda is gone.
QCoro::Task<> answerThere(std::shared_ptr<FirstAnswer<Proposal>> guard, std::function<QCoro::Task<Proposal>()> work,
                          int lane)
{
    try {
        guard->give(co_await work());
    } catch (...) {
        guard->give(std::current_exception());
    }
    // Reached after an answer or an error alike, and pairs with the increment in onLaneThread(). A
    // job that is merely suspended still counts as busy.
    --laneThreads().busy[lane];
}

struct Answered
{
    FileUrl file;
    std::optional<Proposal> proposal;
};

// Where the lanes leave their answers for the one waiting run; main thread only. A closed inbox takes nothing more.
struct Inbox
{
    std::deque<Answered> answers;
    std::coroutine_handle<> waiter;
    bool stopped = false;

    void put(Answered answered)
    {
        if (stopped)
            return;
        answers.push_back(std::move(answered));
        wake();
    }
    void stop()
    {
        stopped = true;
        answers.clear();
        wake();
    }
    // Resumed through the event loop, never inside the lane that answered.
    void wake()
    {
        // The handle is cleared before the resume is queued, so a second answer arriving meanwhile
        // can't resume the same coroutine twice; it waits in `answers`.
        if (auto waiting = std::exchange(waiter, nullptr))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
    auto next()
    {
        struct Awaiter
        {
            Inbox &inbox;
            bool await_ready() const { return inbox.stopped || !inbox.answers.empty(); }
            void await_suspend(std::coroutine_handle<> handle) { inbox.waiter = handle; }
            void await_resume() const {}
        };
        return Awaiter{*this};
    }
};

QCoro::Task<> lane(std::shared_ptr<Inbox> inbox, Answer answer, FileUrl file)
{
    std::optional<Proposal> proposal;
    try {
        proposal = co_await answer(file);
    } catch (const std::exception &error) {
        qCWarning(logNaming) << "No answer for" << file.path() << error.what();
    }
    // Also reached without a proposal: run() counts on one entry per started file to know when it
    // is done.
    inbox->put({std::move(file), std::move(proposal)});
}

} // namespace

QCoro::Task<Proposal> onLaneThread(std::function<QCoro::Task<Proposal>()> work)
{
    auto guard = std::make_shared<FirstAnswer<Proposal>>();
    LaneThreads &lanes = laneThreads();
    const int lane = lanes.leastBusy();
    // Raised before the job is posted, so the next call already sees this thread as taken.
    ++lanes.busy[lane];
    QMetaObject::invokeMethod(
        lanes.homes[lane], [guard, work = std::move(work), lane] { answerThere(guard, work, lane); },
        Qt::QueuedConnection);
    co_return co_await guard->wait();
}

QCoro::Task<bool> run(QList<FileUrl> order, int lanes, Answer answer, Record record, CancelToken stop)
{
    const auto inbox = std::make_shared<Inbox>();
    const int woken = stop.onCancel([inbox] { inbox->stop(); });
    qsizetype next = 0;
    int running = 0;
    const auto startNext = [&] {
        ++running;
        lane(inbox, answer, order[next++]);
    };
    // Fills the lanes; afterwards each answer taken starts one more file. With 5 files and 2
    // lanes, two start here and three in the loop below.
    while (next < order.size() && running < lanes)
        startNext();

    bool finished = true;
    while (running > 0) {
        co_await inbox->next();
        // Checked before the front is taken, because stop() empties the queue.
        if (inbox->stopped) {
            finished = false;
            break;
        }
        Answered answered = std::move(inbox->answers.front());
        inbox->answers.pop_front();
        --running;
        // A file without a proposal is not recorded, but it frees its lane and the run goes on.
        if (answered.proposal && !record(answered.file, *answered.proposal)) {
            inbox->stop();
            finished = false;
            break;
        }
        if (next < order.size())
            startNext();
    }
    stop.removeCallback(woken);
    co_return finished;
}

} // namespace pellam::ReadingLanes
