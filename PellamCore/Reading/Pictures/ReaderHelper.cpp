// The application's side of the reader tool.
#include "Reading/Pictures/ReaderHelper.h"

#include "Async/Async.h"
#include "Async/FirstAnswer.h"
#include "Foundation/Logging.h"
#include "Platform/ProcessClock.h"
#include "Reading/Pictures/PictureFolder.h"
#include "Reading/Pictures/ReaderProtocol.h"
#include "Reading/Pictures/ToolProcess.h"
#include "Reading/Pictures/ToolProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace pellam {

namespace {

using AnswerWaiter = FirstAnswer<std::optional<ReaderProtocol::Answer>>;
using ReadyWaiter = FirstAnswer<bool>;
using Clock = ToolProgress::Clock;

std::chrono::milliseconds limitOf(double seconds)
{
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(seconds >= INT_MAX / 1000.0 ? INT_MAX : std::llround(seconds * 1000));
}

// Calls `check` every `period` on the calling thread (which has an event loop) while it lives.
class Watch
{
public:
    Watch(std::chrono::milliseconds period, std::function<void()> check)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(check));
        m_timer.start(period);
    }

private:
    QTimer m_timer;
};

// Why a wait for the tool ran out, for the log.
QString why(const ToolWait &wait, ToolWait::Verdict verdict)
{
    if (verdict == ToolWait::Verdict::runaway)
        return QStringLiteral("it used more than %1 ms of CPU time").arg(wait.budget().count());
    return QStringLiteral("it used no CPU time for %1 ms").arg(wait.limit.count());
}

// Removes the request's picture when the reading ends, whatever its outcome.
struct PictureRemoval
{
    const PictureFolder &folder;
    qint64 number;
    ~PictureRemoval() { folder.remove(number); }
};

} // namespace

// Design of the client:
//  1. Every field below `lock` is guarded by it; callers are resumed only after it is let go.
//  2. Each launch gets a new `generation`; output and the end of an earlier tool change nothing.
//  3. A waiter is in `pending` before its request line is written, so an answer never comes before its waiter.
//  4. Ending the tool (a late request, no ready line in time, the helper going away) takes the tool, every request
//     in flight and every starter out under the lock (takeTool), and ends and fails them after it (fail).
//  5. Every wait for the tool is judged against `progress`, the tool's CPU time as read by the waits' periodic
//     checks (checkReady, checkRequest) and at each launch and request.
struct ReaderHelper::Core : std::enable_shared_from_this<Core>
{
    struct Pending
    {
        std::shared_ptr<AnswerWaiter> waiter;
        ToolWait wait;
    };
    struct Taken
    {
        std::unique_ptr<ToolProcess> process;
        std::map<qint64, Pending> pending;
        std::vector<std::shared_ptr<ReadyWaiter>> ready;
    };

    Core(QString executableIn, Timing timingIn) : executable(std::move(executableIn)), timing(timingIn) {}

    QCoro::Task<std::optional<Eyes::Reading>> read(QImage picture, int orientation, bool quick,
                                                   std::optional<QStringList> languages, double seconds,
                                                   ReaderProtocol::Reader reader);
    QCoro::Task<bool> start();
    bool launchLocked();
    void received(quint64 launch, const QByteArray &bytes);
    void ended(quint64 launch);
    void checkReady(quint64 launch);
    void checkRequest(qint64 id);
    // When `wait` ran out, takes the tool into `taken`, counts a restart and gives why.
    std::optional<QString> endIfRanOutLocked(ToolWait wait, Taken &taken);
    void shutDown();
    ToolWait waitLocked(std::chrono::milliseconds limit);
    const ToolProgress &progressLocked();
    Taken takeToolLocked();
    static void fail(Taken taken);

    const QString executable;
    const Timing timing;
    PictureFolder folder;

    mutable std::mutex lock;
    std::unique_ptr<ToolProcess> process;
    quint64 generation = 0;
    ReaderProtocol::LineBuffer buffer;
    std::map<qint64, Pending> pending;
    qint64 nextID = 1;
    int restartCount = 0;
    std::vector<std::shared_ptr<ReadyWaiter>> ready;
    ToolWait readyWait;
    ToolProgress progress;
    bool isReady = false;
    bool closed = false;
};

QCoro::Task<std::optional<Eyes::Reading>> ReaderHelper::Core::read(QImage picture, int orientation, bool quick,
                                                                   std::optional<QStringList> languages, double seconds,
                                                                   ReaderProtocol::Reader reader)
{
    const std::shared_ptr<Core> self = shared_from_this();
    if (!co_await start())
        co_return std::nullopt;
    qint64 id = 0;
    {
        std::lock_guard guard(lock);
        id = ++nextID;
    }
    const std::optional<QString> path =
        co_await onPool([self, id, picture] { return self->folder.write(id, onWhite(picture)); });
    if (!path)
        co_return std::nullopt;
    const PictureRemoval removal{self->folder, id};
    const QByteArray line = ReaderProtocol::requestLine({id, *path, orientation, quick, std::move(languages), reader});
    auto waiter = std::make_shared<AnswerWaiter>();
    {
        std::lock_guard guard(lock);
        if (!process)
            co_return std::nullopt;
        pending.emplace(id, Pending{waiter, waitLocked(limitOf(seconds))});
        if (!process->write(line)) {
            qCWarning(logReading) << "reader tool: request" << id << "not written";
            pending.erase(id);
            co_return std::nullopt;
        }
    }
    const Watch watch(timing.checkPeriod, [weak = weak_from_this(), id] {
        if (const auto core = weak.lock())
            core->checkRequest(id);
    });
    const std::optional<ReaderProtocol::Answer> answer = co_await waiter->wait();
    if (!answer)
        co_return std::nullopt;
    co_return ReaderProtocol::readingOf(*answer);
}

QCoro::Task<bool> ReaderHelper::Core::start()
{
    auto waiter = std::make_shared<ReadyWaiter>();
    quint64 launch = 0;
    {
        std::lock_guard guard(lock);
        if (!process && !launchLocked())
            co_return false;
        if (isReady)
            co_return true;
        ready.push_back(waiter);
        launch = generation;
    }
    const Watch watch(timing.checkPeriod, [weak = weak_from_this(), launch] {
        if (const auto core = weak.lock())
            core->checkReady(launch);
    });
    co_return co_await waiter->wait();
}

bool ReaderHelper::Core::launchLocked()
{
    if (closed)
        return false;
    const quint64 launch = generation + 1;
    const std::weak_ptr<Core> weak = weak_from_this();
    process = ToolProcess::start(
        executable,
        [weak, launch](const QByteArray &bytes) {
            if (const auto core = weak.lock())
                core->received(launch, bytes);
        },
        [weak, launch] {
            if (const auto core = weak.lock())
                core->ended(launch);
        });
    if (!process)
        return false;
    generation = launch;
    buffer = {};
    isReady = false;
    const std::optional<ToolProgress::CpuTime> cpu = ProcessClock::used(process->pid());
    if (!cpu)
        qCWarning(logReading) << "reader tool: its CPU time can't be read; its limits run on the clock alone";
    const Clock::time_point now = Clock::now();
    progress = ToolProgress(cpu, now);
    readyWait = ToolWait{now, cpu, timing.readyLimit};
    return true;
}

void ReaderHelper::Core::received(quint64 launch, const QByteArray &bytes)
{
    std::vector<std::shared_ptr<ReadyWaiter>> readied;
    std::vector<std::pair<std::shared_ptr<AnswerWaiter>, ReaderProtocol::Answer>> answered;
    {
        std::lock_guard guard(lock);
        if (launch != generation || !process)
            return;
        for (const QByteArray &line : buffer.take(bytes)) {
            std::optional<ReaderProtocol::Answer> answer = ReaderProtocol::decodeAnswer(line);
            if (!answer)
                continue;
            if (answer->id == 0) {
                isReady = true;
                readied.insert(readied.end(), ready.begin(), ready.end());
                ready.clear();
            } else if (const auto found = pending.find(answer->id); found != pending.end()) {
                answered.emplace_back(found->second.waiter, std::move(*answer));
                pending.erase(found);
            }
        }
    }
    for (const auto &waiter : readied)
        waiter->give(true);
    for (auto &[waiter, answer] : answered)
        waiter->give(std::optional<ReaderProtocol::Answer>(std::move(answer)));
}

void ReaderHelper::Core::ended(quint64 launch)
{
    Taken taken;
    {
        std::lock_guard guard(lock);
        if (launch != generation || !process)
            return;
        // Starters waiting for a ready line that can no longer come are let go at once, not at their time limit.
        taken = takeToolLocked();
    }
    qCWarning(logReading) << "reader tool ended by itself";
    fail(std::move(taken));
}

void ReaderHelper::Core::checkReady(quint64 launch)
{
    Taken taken;
    std::optional<QString> reason;
    {
        std::lock_guard guard(lock);
        // A tool that never says it is ready would leave every later reading without text: end it, and the next
        // reading starts a new one.
        if (launch == generation && process && !isReady)
            reason = endIfRanOutLocked(readyWait, taken);
    }
    if (reason)
        qCWarning(logReading) << "reader tool sent no ready line in time; ended it:" << qUtf8Printable(*reason);
    fail(std::move(taken));
}

void ReaderHelper::Core::checkRequest(qint64 id)
{
    Taken taken;
    std::optional<QString> reason;
    {
        std::lock_guard guard(lock);
        if (const auto found = pending.find(id); found != pending.end())
            reason = endIfRanOutLocked(found->second.wait, taken);
    }
    if (reason)
        qCWarning(logReading) << "reader tool did not answer request" << id
                              << "in time; ended it:" << qUtf8Printable(*reason);
    fail(std::move(taken));
}

std::optional<QString> ReaderHelper::Core::endIfRanOutLocked(ToolWait wait, Taken &taken)
{
    const ToolWait::Verdict verdict = wait.verdict(progressLocked(), Clock::now());
    if (verdict == ToolWait::Verdict::waiting)
        return std::nullopt;
    taken = takeToolLocked();
    ++restartCount;
    return why(wait, verdict);
}

void ReaderHelper::Core::shutDown()
{
    Taken taken;
    {
        std::lock_guard guard(lock);
        closed = true;
        taken = takeToolLocked();
    }
    // Now, not when the last reading in flight lets the core go: those find the folder gone and give nothing.
    folder.clear();
    fail(std::move(taken));
}

ToolWait ReaderHelper::Core::waitLocked(std::chrono::milliseconds limit)
{
    return ToolWait{Clock::now(), progressLocked().cpu(), limit};
}

const ToolProgress &ReaderHelper::Core::progressLocked()
{
    if (process)
        progress.note(ProcessClock::used(process->pid()), Clock::now());
    return progress;
}

ReaderHelper::Core::Taken ReaderHelper::Core::takeToolLocked()
{
    Taken taken{std::move(process), std::move(pending), std::move(ready)};
    process.reset();
    pending.clear();
    ready.clear();
    isReady = false;
    return taken;
}

void ReaderHelper::Core::fail(Taken taken)
{
    taken.process.reset();
    for (const auto &waiter : taken.ready)
        waiter->give(false);
    for (const auto &[id, request] : taken.pending)
        request.waiter->give(std::optional<ReaderProtocol::Answer>());
}

ReaderHelper::ReaderHelper(QString executable, Timing timing)
    : m_core(std::make_shared<Core>(std::move(executable), timing))
{}

ReaderHelper::~ReaderHelper()
{
    m_core->shutDown();
}

ReaderHelper *ReaderHelper::shared()
{
    static ReaderHelper *const helper = []() -> ReaderHelper * {
        const QString tool = besideExecutable();
        const QFileInfo info(tool);
        if (!info.isFile() || !info.isExecutable()) {
            qCInfo(logReading) << "no reader tool at" << tool << "; pictures are read in process";
            return nullptr;
        }
        qAddPostRoutine([] { shared()->m_core->shutDown(); });
        return new ReaderHelper(tool);
    }();
    return helper;
}

QString ReaderHelper::besideExecutable()
{
    const QString running = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(running).absolutePath() + QStringLiteral("/QuilloryReader");
}

QCoro::Task<std::optional<Eyes::Reading>> ReaderHelper::read(QImage picture, int orientation, bool quick,
                                                             std::optional<QStringList> languages, double seconds,
                                                             ReaderProtocol::Reader reader)
{
    return m_core->read(std::move(picture), orientation, quick, std::move(languages), seconds, reader);
}

int ReaderHelper::restartCount() const
{
    std::lock_guard guard(m_core->lock);
    return m_core->restartCount;
}

QString ReaderHelper::executable() const
{
    return m_core->executable;
}

QString ReaderHelper::folder() const
{
    return m_core->folder.path();
}

QImage ReaderHelper::onWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return picture;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

} // namespace pellam
