/*
 * Answers the calls that reach the application over the session bus. Links, paths and file-manager
 * commands go to the doors through answerWhenTaken(), which replies as soon as the doors return;
 * sorting and finding run as coroutines through answerLater(), which replies when they end. Both
 * pass whenServing(), which holds a call back until serve() has named the doors and the model.
 * Caller, connection and message are therefore read while the slot runs, because the bus context
 * is gone by the time a held call gets its turn. m_unanswered lists the actions that still owe a
 * reply, which decides when the process may quit.
 */
#include "Shell/AppService.h"

#include "Look/AppLogging.h"
#include "Look/CountWording.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Shell/AppBus.h"
#include "Shell/AppDoors.h"
#include "Shell/Intents.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Scripts tell the outcomes apart by these error names, so renaming one changes the interface. A
// refusal uses the standard AccessDenied instead.
const QString needsValue = u"com.quillory.app.Error.NeedsValue"_s;
const QString failed = u"com.quillory.app.Error.Failed"_s;
const QString stopped = u"com.quillory.app.Error.Stopped"_s;

// The caller's reply, once the action has ended: its value and dialog when `withValue`, else nothing.
QCoro::Task<> answer(QPointer<AppModel> model, std::shared_ptr<AppService::Unanswered> asked,
                     AppService::Perform perform, bool withValue, std::function<void()> then)
{
    // The parameters are taken by value, so the coroutine's own frame keeps the action and the
    // call alive across co_await, after the lambda that started it is gone.
    const QDBusMessage &call = asked->call;
    QDBusMessage reply;
    try {
        if (!model)
            throw std::runtime_error("Quillory is quitting.");
        const IntentResult result = co_await perform(*model);
        // An action that gives no number answers 0. The pair matches the int and the dialog string
        // that SortFolder() and SortDownloads() declare.
        reply = withValue ? call.createReply({result.value.value_or(0), result.dialog}) : call.createReply();
    } catch (const IntentRefused &refusal) {
        qCInfo(logShell) << "An action asked for on the bus was refused:" << call.member() << refusal.what();
        reply = call.createErrorReply(QDBusError::AccessDenied, QString::fromUtf8(refusal.what()));
    } catch (const IntentNeedsValue &question) {
        reply = call.createErrorReply(needsValue, QString::fromUtf8(question.what()));
    } catch (const std::exception &error) {
        qCInfo(logShell) << "An action asked for on the bus failed:" << call.member() << error.what();
        reply = call.createErrorReply(failed, QString::fromUtf8(error.what()));
    }
    // answerStoppedSorts() may have replied while the action was suspended. Whoever sets `sent`
    // first answers; the other stays silent, since a call takes one reply.
    if (std::exchange(asked->sent, true))
        co_return;
    asked->bus.send(reply);
    then();
}

} // namespace

AppService::AppService(QObject *parent) : QObject(parent) {}

void AppService::serve(AppDoors &doors, AppModel &model)
{
    m_doors = &doors;
    m_model = &model;
    // The list is emptied before its calls run and m_doors is already set, so a call arriving
    // meanwhile runs at once instead of growing the list being walked.
    for (const auto &call : std::exchange(m_waiting, {}))
        call();
}

void AppService::endAfterAnswers(std::function<bool()> mayEnd)
{
    m_mayEnd = std::move(mayEnd);
}

void AppService::answered(const std::shared_ptr<Unanswered> &call)
{
    m_unanswered.removeOne(call);
    // The order of the tests matters: calling an unset m_mayEnd would throw, and it is asked only
    // when no action is left. Requests from answerWhenTaken() are not in this list.
    if (!m_unanswered.isEmpty() || !m_mayEnd || !m_mayEnd())
        return;
    qCInfo(logShell) << "The command this start was made for is answered: quitting";
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void AppService::answerStoppedSorts()
{
    const qsizetype recorded = m_model ? m_model->historyKeeping().history().size() : 0;
    for (const auto &asked : std::as_const(m_unanswered)) {
        // `sorts` is tested first, so that another kind of action isn't marked as sent without a
        // reply.
        if (!asked->sorts || std::exchange(asked->sent, true))
            continue;
        // What was moved is the growth of the history since the sort started: 40 entries then and
        // 43 now make 3. A history that shrank from 40 to 38 counts as 0.
        const qsizetype moved = std::max<qsizetype>(0, recorded - asked->recordedBefore);
        const QString said = moved == 0
                                 ? u"Quillory stopped before sorting; nothing was moved."_s
                                 : CountWording::counted(
                                       moved, u"Quillory stopped before it finished sorting; %lld files were moved."_s);
        asked->bus.send(asked->call.createErrorReply(stopped, said));
    }
}

void AppService::whenServing(std::function<void()> call)
{
    if (m_doors)
        call();
    else
        m_waiting.append(std::move(call));
}

bool AppService::claim(QDBusConnection bus)
{
    const QString path = QString::fromLatin1(AppBus::objectPath);
    // The object goes on the bus before the name, so whoever finds the name finds the object too.
    if (!bus.isConnected() || !bus.registerObject(path, this, QDBusConnection::ExportAllSlots))
        return false;
    const auto registered =
        bus.interface()->registerService(QString::fromLatin1(AppBus::name), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (registered.isValid() && registered.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(path);
    return false;
}

std::optional<QList<FileUrl>> AppService::absolutePaths(const QStringList &paths)
{
    QList<FileUrl> files;
    for (const QString &path : paths) {
        if (!QDir::isAbsolutePath(path)) {
            // The first relative path, such as "Downloads/a.pdf", ends the whole call.
            // sendErrorReply() also makes Qt ignore what the slot returns, so the slots simply
            // return after it.
            sendErrorReply(QDBusError::InvalidArgs, u"Paths must be absolute; this one is not: "_s + path);
            return std::nullopt;
        }
        files.append(FileUrl::fromPath(path));
    }
    return files;
}

// The bus daemon names every sender by the unique name of its connection, which no other connection can take; a call
// this connection makes to its own object carries that name too. The caller waits for its answer, so its process is
// still the one that asked.
AppDoors::Sender AppService::sender() const
{
    if (message().service() == connection().baseService())
        return AppDoors::Sender::itself;
    const QDBusReply<uint> pid = connection().interface()->servicePid(message().service());
    // When the bus can't tell the process, the caller counts as another program, which is refused
    // a rename at once.
    return pid.isValid() ? AppDoors::senderOf(pid_t(pid.value())) : AppDoors::Sender::other;
}

void AppService::answerWhenTaken(std::function<std::optional<QString>()> take)
{
    // Without this Qt would reply as the slot returns, before a held request was taken or refused.
    setDelayedReply(true);
    whenServing([take = std::move(take), bus = connection(), call = message()] {
        const std::optional<QString> refused = take();
        bus.send(refused ? call.createErrorReply(QDBusError::AccessDenied, *refused) : call.createReply());
    });
}

void AppService::answerLater(Perform perform, bool withValue, bool sorts)
{
    setDelayedReply(true);
    auto asked = std::make_shared<Unanswered>(Unanswered{.bus = connection(), .call = message(), .sorts = sorts});
    // Listed before it may run, so that an action still waiting for serve() keeps answered() from
    // quitting the application.
    m_unanswered.append(asked);
    whenServing([this, perform = std::move(perform), withValue, asked] {
        // Counted as the action starts, not as the call comes in.
        if (m_model)
            asked->recordedBefore = m_model->historyKeeping().history().size();
        // The action can outlive this object, hence the guarded pointer in the callback.
        answer(m_model, asked, perform, withValue, [service = QPointer<AppService>(this), asked] {
            if (service)
                service->answered(asked);
        });
    });
}

void AppService::Open(const QStringList &links, const QStringList &paths)
{
    const auto files = absolutePaths(paths);
    if (!files)
        return;
    qCInfo(logShell) << "Handed over:" << links.size() << "links and" << files->size() << "paths";
    answerWhenTaken([this, links, files = *files, sender = sender()] { return m_doors->open(links, files, sender); });
}

void AppService::Activate()
{
    // The reply is not delayed here: the caller is answered as the slot returns, even when the
    // window has to wait for serve().
    whenServing([this] {
        if (m_model)
            m_model->navigation().showWindow(std::nullopt);
    });
}

void AppService::Quit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void AppService::Service(const QString &kind, const QStringList &paths)
{
    const auto service = CommandLine::serviceNamed(kind);
    if (!service) {
        sendErrorReply(QDBusError::InvalidArgs, u"The service is \"sort\", \"rename\", \"rename-now\" or \"why\"."_s);
        return;
    }
    if (const auto files = absolutePaths(paths))
        answerWhenTaken([this, service = *service, files = *files, sender = sender()] {
            return m_doors->service(service, files, sender);
        });
}

int AppService::SortFolder(const QString &folder, QString &)
{
    SortFolderIntent intent;
    if (!folder.isEmpty()) {
        const auto files = absolutePaths({folder});
        if (!files)
            return 0;
        intent.folder = files->first();
    }
    // The 0 returned below and the untouched dialog only give the bus method its signature; the
    // caller gets the values that answer() sends.
    answerLater([intent](AppModel &model) { return intent.perform(model); }, true, true);
    return 0;
}

int AppService::SortDownloads(QString &)
{
    answerLater([](AppModel &model) { return SortDownloadsIntent().perform(model); }, true, true);
    return 0;
}

void AppService::FindFiles(const QString &question)
{
    // Answered without a value and not marked as a sort, so answerStoppedSorts() passes it over.
    answerLater([question](AppModel &model) { return FindFilesIntent{question}.perform(model); }, false);
}

} // namespace pellam
