// The `quillory` command: hands its request to the session's running Quillory, loading no more than Qt Core and
// D-Bus, so that a second start ends within a blink; otherwise it becomes the application (quillory-app) in the
// same process.
#include "Shell/AppBus.h"
#include "Shell/CommandLine.h"
#include "Shell/RemoteStart.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

void print(FILE *stream, const QString &text)
{
    if (!text.isEmpty())
        std::fprintf(stream, "%s\n", qPrintable(text));
}

// Beside this program in a build folder, under libexec once installed.
QString application()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &place : {u"quillory-app"_s, u"../libexec/quillory/quillory-app"_s})
        if (QFileInfo(here.filePath(place)).isExecutable())
            return QDir::cleanPath(here.filePath(place));
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<char *> arguments(argv, argv + argc + 1);
    int qtArguments = argc;
    const QCoreApplication core(qtArguments, argv);
    const auto parsed = CommandLine::parse(QCoreApplication::arguments().mid(1), QDir::currentPath());
    if (const auto *error = std::get_if<QString>(&parsed)) {
        print(stderr, *error);
        return 2;
    }
    const CommandLine &line = std::get<CommandLine>(parsed);
    if (line.told) {
        print(stdout, *line.told);
        return 0;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A verb or an action answers and ends even when it has to start the application first (in the background).
    const bool answers = line.verb || line.service;
    if (!line.screenshots && bus.isConnected() &&
        (answers || bus.interface()->isServiceRegistered(QString::fromLatin1(AppBus::name)).value())) {
        const auto outcome = RemoteStart::run(line, bus, {QCoreApplication::applicationFilePath()});
        print(stdout, outcome.standardOutput);
        print(stderr, outcome.standardError);
        return outcome.exitCode;
    }
    const QString program = application();
    if (program.isEmpty()) {
        print(stderr, u"Quillory is not installed completely: quillory-app is missing beside "_s +
                          QCoreApplication::applicationFilePath());
        return 1;
    }
    const QByteArray path = QFile::encodeName(program);
    execv(path.constData(), arguments.data());
    print(stderr, u"Quillory could not be started: "_s + QString::fromLocal8Bit(std::strerror(errno)));
    return 1;
}
