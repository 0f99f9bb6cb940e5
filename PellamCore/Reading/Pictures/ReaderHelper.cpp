// The application's side of the reader tool.
#include "Reading/Pictures/ReaderHelper.h"

#include "Async/Async.h"
#include "Async/FirstAnswer.h"
#include "Foundation/Logging.h"
#include "Reading/Pictures/PictureFolder.h"
#include "Reading/Pictures/ReaderProtocol.h"
#include "Reading/Pictures/ToolProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace pellam {

namespace {

using AnswerWaiter = FirstAnswer<std::optional<ReaderProtocol::Answer>>;
using ReadyWaiter = FirstAnswer<bool>;

std::chrono::milliseconds timerLength(double seconds)
{
    if (!(seconds > 0))
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(seconds >= INT_MAX / 1000.0 ? INT_MAX : std::llround(seconds * 1000));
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
//  4. Ending the tool (a late request, no ready line in time, the helper going away) takes the tool and every
//     request in flight out under the lock (takeTool), and ends and fails them after it (fail).
struct ReaderHelper::Core : std::enable_shared_from_this<Core>
{
    struct Taken
    {
        std::unique_ptr<ToolProcess> process;
        std::map<qint64, std::shared_ptr<AnswerWaiter>> pending;
    };

    Core(QString executableIn, Timing timingIn) : executable(std::move(executableIn)), timing(timingIn) {}

    QCoro::Task<std::optional<Eyes::Reading>> read(QImage picture, int orientation, bool quick,
                                                   std::optional<QStringList> languages, double seconds);
    QCoro::Task<bool> start();
    bool launchLocked();
    void received(quint64 launch, const QByteArray &bytes);
    void ended(quint64 launch);
    void readyRanOut(quint64 launch);
    void timedOut(qint64 id);
    void shutDown();
    Taken takeToolLocked();
    static void fail(Taken taken);

    const QString executable;
    const Timing timing;
    PictureFolder folder;

    mutable std::mutex lock;
    std::unique_ptr<ToolProcess> process;
    quint64 generation = 0;
    ReaderProtocol::LineBuffer buffer;
    std::map<qint64, std::shared_ptr<AnswerWaiter>> pending;
    qint64 nextID = 1;
    int restartCount = 0;
    std::vector<std::shared_ptr<ReadyWaiter>> ready;
    bool isReady = false;
    bool closed = false;
};

QCoro::Task<std::optional<Eyes::Reading>> ReaderHelper::Core::read(QImage picture, int orientation, bool quick,
                                                                   std::optional<QStringList> languages, double seconds)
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
    const QByteArray line = ReaderProtocol::requestLine({id, *path, orientation, quick, std::move(languages)});
    auto waiter = std::make_shared<AnswerWaiter>();
    {
        std::lock_guard guard(lock);
        if (!process)
            co_return std::nullopt;
        pending.emplace(id, waiter);
        if (!process->write(line)) {
            qCWarning(logReading) << "reader tool: request" << id << "not written";
            pending.erase(id);
            co_return std::nullopt;
        }
    }
    QTimer::singleShot(timerLength(seconds), Qt::PreciseTimer, [weak = weak_from_this(), id] {
        if (const auto core = weak.lock())
            core->timedOut(id);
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
    QTimer::singleShot(timing.readyLimit, Qt::PreciseTimer, [weak = weak_from_this(), launch] {
        if (const auto core = weak.lock())
            core->readyRanOut(launch);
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
                answered.emplace_back(found->second, std::move(*answer));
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
    std::vector<std::shared_ptr<ReadyWaiter>> waiters;
    Taken taken;
    {
        std::lock_guard guard(lock);
        if (launch != generation || !process)
            return;
        // Starters waiting for a ready line that can no longer come are let go at once, not at their time limit.
        waiters.swap(ready);
        taken = takeToolLocked();
    }
    qCWarning(logReading) << "reader tool ended by itself";
    for (const auto &waiter : waiters)
        waiter->give(false);
    fail(std::move(taken));
}

void ReaderHelper::Core::readyRanOut(quint64 launch)
{
    std::vector<std::shared_ptr<ReadyWaiter>> waiters;
    Taken taken;
    {
        std::lock_guard guard(lock);
        waiters.swap(ready);
        // A tool that never says it is ready would leave every later reading without text: end it, and the next
        // reading starts a new one.
        if (launch == generation && process && !isReady) {
            taken = takeToolLocked();
            ++restartCount;
        }
    }
    if (taken.process)
        qCWarning(logReading) << "reader tool sent no ready line in time; ended it";
    for (const auto &waiter : waiters)
        waiter->give(false);
    fail(std::move(taken));
}

void ReaderHelper::Core::timedOut(qint64 id)
{
    Taken taken;
    {
        std::lock_guard guard(lock);
        if (!pending.contains(id))
            return;
        taken = takeToolLocked();
        ++restartCount;
    }
    qCWarning(logReading) << "reader tool did not answer request" << id << "in time; ended it";
    fail(std::move(taken));
}

void ReaderHelper::Core::shutDown()
{
    std::vector<std::shared_ptr<ReadyWaiter>> waiters;
    Taken taken;
    {
        std::lock_guard guard(lock);
        closed = true;
        waiters.swap(ready);
        taken = takeToolLocked();
    }
    // Now, not when the last reading in flight lets the core go: those find the folder gone and give nothing.
    folder.clear();
    for (const auto &waiter : waiters)
        waiter->give(false);
    fail(std::move(taken));
}

ReaderHelper::Core::Taken ReaderHelper::Core::takeToolLocked()
{
    Taken taken{std::move(process), std::move(pending)};
    process.reset();
    pending.clear();
    isReady = false;
    return taken;
}

void ReaderHelper::Core::fail(Taken taken)
{
    taken.process.reset();
    for (const auto &[id, waiter] : taken.pending)
        waiter->give(std::optional<ReaderProtocol::Answer>());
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
                                                             std::optional<QStringList> languages, double seconds)
{
    return m_core->read(std::move(picture), orientation, quick, std::move(languages), seconds);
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
