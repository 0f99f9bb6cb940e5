/*
 * Turns a command line into one method call on the session bus and the reply into an exit code and
 * text. `run` first looks for an owner of the application's name. Without one, a plain opening is
 * passed on as arguments of a new process and no call is made, while a verb or a file-manager
 * action starts the application, waits for its name and then calls it. Both waits run in local
 * event loops, so events of this thread are still handled meanwhile.
 */
#include "Shell/RemoteStart.h"

#include "Shell/AppBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam::RemoteStart {

namespace {

// A sort may take long; the caller waits for its dialog however long it takes.
constexpr int noTimeout = std::numeric_limits<int>::max();

QStringList paths(const CommandLine &line)
{
    QStringList list;
    for (const FileUrl &path : line.paths)
        list.append(path.path());
    return list;
}

// The first match decides: a verb goes before a file-manager action, and that before links and
// paths. With a verb, links and paths on the same line are not sent.
QDBusMessage callFor(const CommandLine &line)
{
    const auto call = [&](const QString &member, const QVariantList &arguments) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QString::fromLatin1(AppBus::name), QString::fromLatin1(AppBus::objectPath),
                                           QString::fromLatin1(AppBus::interface), member);
        message.setArguments(arguments);
        return message;
    };
    if (line.verb == CommandLine::Verb::sortFolder)
        return call(u"SortFolder"_s, {line.folder});
    if (line.verb == CommandLine::Verb::sortDownloads)
        return call(u"SortDownloads"_s, {});
    if (line.verb == CommandLine::Verb::find)
        return call(u"FindFiles"_s, {line.text});
    if (line.service)
        return call(u"Service"_s, {CommandLine::serviceName(*line.service), paths(line)});
    if (line.links.isEmpty() && line.paths.isEmpty())
        return call(u"Activate"_s, {});
    // Two lists, links first; one of them may be empty, but not both, as that case went to
    // Activate above.
    return call(u"Open"_s, {line.links, paths(line)});
}

QDBusMessage callAndWait(QDBusConnection &bus, const QDBusMessage &call)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, noTimeout));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The loop is entered only while the answer is still on its way.
    if (!watcher.isFinished())
        loop.exec();
    return watcher.reply();
}

// The application ended (or was ended) before it answered, rather than answering with an error of its own.
bool wentAway(const QDBusMessage &reply)
{
    // An error outside this list counts as the application's own answer, and its message is passed
    // on as it is.
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::NoReply || type == QDBusError::Disconnected || type == QDBusError::ServiceUnknown ||
           reply.errorName() == "org.freedesktop.DBus.Error.NameHasNoOwner"_L1;
}

bool owned(QDBusConnection &bus)
{
    return bus.interface()->isServiceRegistered(QString::fromLatin1(AppBus::name)).value();
}

// Starts the application in the background, for `oneCommand` alone or to stay, and waits until it owns its name, at
// most `starter.wait`.
bool startAndWait(QDBusConnection &bus, const Starter &starter, bool oneCommand)
{
    // Watching begins before the process is started, so that a quick start can't take the name
    // unnoticed.
    QDBusServiceWatcher watcher(QString::fromLatin1(AppBus::name), bus, QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(starter.wait, &loop, &QEventLoop::quit);
    QProcess start;
    start.setProgram(starter.program);
    start.setArguments({u"--at-login"_s});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (oneCommand)
        environment.insert(QString::fromLatin1(AppBus::forOneCommand), u"1"_s);
    start.setProcessEnvironment(environment);
    if (!start.startDetached())
        return false;
    // The name may be taken by now, also by a start other than this one; then there is nothing to
    // wait for.
    if (!owned(bus))
        loop.exec();
    // The loop ends alike for the name and for the timer, so the bus is asked which it was.
    return owned(bus);
}

} // namespace

Outcome run(const CommandLine &line, QDBusConnection bus, const Starter &starter)
{
    if (!bus.isConnected())
        return {1, {}, u"Quillory can't reach the session bus: "_s + bus.lastError().message()};
    if (!owned(bus)) {
        // Opening needs no answer: the new start takes the links and paths itself.
        if (!line.verb && !line.service) {
            QStringList arguments;
            if (line.atLogin)
                arguments.append(u"--at-login"_s);
            // Everything after "--" is taken as a link or path, even when it begins with a dash.
            arguments += QStringList{u"--"_s} + line.links + paths(line);
            // Success here means that the process was launched, not that it has opened anything
            // yet.
            if (QProcess::startDetached(starter.program, arguments))
                return {};
            return {1, {}, u"Quillory could not be started."_s};
        }
        // Reached with a verb or a file-manager action. Only the verb marks the new process as
        // there for one command; started for an action, it stays.
        if (!startAndWait(bus, starter, line.verb.has_value()))
            return {1, {}, u"Quillory did not start in time."_s};
    }
    const QDBusMessage reply = callAndWait(bus, callFor(line));
    // Tested before the general error below, which would print the bus's own words. An action
    // without a verb does get those words.
    if (reply.type() == QDBusMessage::ErrorMessage && line.verb && wentAway(reply))
        return {1, {}, u"Quillory stopped before it answered."_s};
    if (reply.type() == QDBusMessage::ErrorMessage)
        return {1, {}, reply.errorMessage()};
    const QVariantList values = reply.arguments();
    // Of a verb's two values the second is the text to print; the first is not read. Any other
    // successful reply prints nothing and ends with 0.
    if (line.verb && values.size() == 2)
        return {0, values.at(1).toString(), {}};
    return {};
}

} // namespace pellam::RemoteStart
