#include "Outside/FileManagerIntegration.h"

#include "Look/AppLogging.h"
#include "Model/FileManager.h"

#include "Platform/DefaultApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The four commands in the file managers' order: the desktop action's id, the title shown and the service run.
struct Command
{
    QString id;
    QString title;
    QString service;
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {u"renameNow"_s, u"Rename with Quillory"_s, u"rename-now"_s},
        {u"smartRename"_s, u"Review Names First…"_s, u"rename"_s},
        {u"sortFiles"_s, u"Sort with Quillory"_s, u"sort"_s},
        {u"whyName"_s, u"Why This Name?"_s, u"why"_s},
    };
    return list;
}

const QString menusFolder = u"kio/servicemenus/"_s;
const QString scriptsFolder = u"nautilus/scripts/"_s;
// How every script of ours begins, this version's and the earlier two-command ones alike.
const QByteArray ownScript = "#!/bin/sh\n# Hands the selected files to Quillory;";
// The earlier versions' script that no command of this one replaces.
const QString olderScript = u"Smart Rename with Quillory"_s;

constexpr QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;

bool isPlain(const QString &program)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9/._+-]+$"_s);
    return plain.match(program).hasMatch();
}

// Single quotes keep everything as written; a quote inside ends them, is escaped and opens them again.
QString shellWord(const QString &program)
{
    if (isPlain(program))
        return program;
    QString quoted = program;
    return u'\'' + quoted.replace(u'\'', u"'\\''"_s) + u'\'';
}

// An Exec key's quoting: within double quotes, '"', '`', '$' and '\' take a backslash, and the key's own escaping
// doubles every backslash again.
QString execWord(const QString &program)
{
    if (isPlain(program))
        return program;
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += u"\\\\"_s;
        else if (c == u'\\')
            quoted += u"\\\\\\"_s;
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

QString action(const Command &command, const QString &program)
{
    return u"\n[Desktop Action "_s + command.id + u"]\nName="_s + command.title + u"\nIcon=com.quillory.app\nExec="_s +
           execWord(program) + u" --service "_s + command.service + u" -- %F\n"_s;
}

QString menuHead(const QList<Command> &actions, const QString &extra)
{
    QString ids;
    for (const Command &command : actions)
        ids += command.id + u';';
    return u"[Desktop Entry]\n"
           u"Type=Service\n"
           u"MimeType=all/allfiles;inode/directory;\n"
           u"X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"_s +
           extra + u"Actions="_s + ids + u'\n';
}

// Dolphin's: the first three commands in one file, and "Why This Name?" alone, offered for one item only.
QList<FileManagerIntegration::ActionFile> menus(const QString &program)
{
    const QList<Command> three = commands().first(3);
    const Command &why = commands().last();
    QString first = menuHead(three, {});
    for (const Command &command : three)
        first += action(command, program);
    const QString second =
        menuHead({why}, u"X-KDE-MinNumberOfUrls=1\nX-KDE-MaxNumberOfUrls=1\n"_s) + action(why, program);
    return {{menusFolder + u"com.quillory.app.desktop"_s, first.toUtf8()},
            {menusFolder + u"com.quillory.app.why.desktop"_s, second.toUtf8()}};
}

// GNOME Files runs a script in the folder it shows, with the selected items' names (relative to that folder when they
// lie in it): they go on untouched, and `quillory` makes them absolute against the same folder.
QList<FileManagerIntegration::ActionFile> scripts(const QString &program)
{
    QList<FileManagerIntegration::ActionFile> files;
    for (const Command &command : commands())
        files.append({scriptsFolder + command.title, ownScript + " written by Quillory.\nexec " +
                                                         shellWord(program).toUtf8() + " --service " +
                                                         command.service.toUtf8() + " -- \"$@\"\n"});
    return files;
}

bool isCurrent(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == content &&
           file.permissions().testFlag(QFileDevice::ExeOwner);
}

bool isOwnScript(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(ownScript.size()) == ownScript;
}

// The file manager a name points to: the folder application's desktop id, or the desktop's own name.
FileManagerIntegration::Desktop desktopOf(const QString &name, QLatin1StringView nautilus, QLatin1StringView dolphin)
{
    if (name.contains(nautilus, Qt::CaseInsensitive))
        return FileManagerIntegration::Desktop::nautilus;
    if (name.contains(dolphin, Qt::CaseInsensitive))
        return FileManagerIntegration::Desktop::dolphin;
    return FileManagerIntegration::Desktop::other;
}

} // namespace

FileManagerIntegration::Places FileManagerIntegration::Places::standard()
{
    Places places;
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    places.dataHome = QDir::isAbsolutePath(dataHome) ? dataHome : QDir::homePath() + u"/.local/share"_s;
    places.module = QStringLiteral(QUILLORY_NAUTILUS_MODULE);
    places.program = command();
    places.fileManager = desktopOf(DefaultApp::folderApplication(), "nautilus"_L1, "dolphin"_L1);
    if (places.fileManager == Desktop::other)
        places.fileManager = desktopOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), "gnome"_L1, "kde"_L1);
    return places;
}

FileManagerIntegration::FileManagerIntegration(Places places, std::function<void(const QUrl &)> show)
    : m_places(std::move(places)),
      m_show(show ? std::move(show) : [](const QUrl &folder) { FileManager::showFolder(folder); })
{}

QString FileManagerIntegration::command()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &place : {u"quillory"_s, u"../../bin/quillory"_s})
        if (QFileInfo(here.filePath(place)).isExecutable())
            return QDir::cleanPath(here.filePath(place));
    return QCoreApplication::applicationFilePath();
}

bool FileManagerIntegration::moduleInstalled() const
{
    return !m_places.module.isEmpty() && QFileInfo(m_places.module).isFile();
}

bool FileManagerIntegration::current(bool forScripts) const
{
    const QDir home(m_places.dataHome);
    const auto files = forScripts ? scripts(m_places.program) : menus(m_places.program);
    return std::all_of(files.begin(), files.end(),
                       [&](const ActionFile &file) { return isCurrent(home.filePath(file.path), file.content); });
}

bool FileManagerIntegration::enabled() const
{
    const bool nautilus = moduleInstalled() || current(true);
    switch (m_places.fileManager) {
    case Desktop::nautilus:
        return nautilus;
    case Desktop::dolphin:
        return current(false);
    case Desktop::other:
        break;
    }
    return nautilus || current(false);
}

QList<FileManagerIntegration::ActionFile> FileManagerIntegration::actionFiles() const
{
    QList<ActionFile> files = menus(m_places.program);
    if (!moduleInstalled())
        files += scripts(m_places.program);
    return files;
}

// 1. Every new file is written beside its place; a failure here ends the turn with nothing replaced.
// 2. Each is renamed over its place and made executable (Dolphin ignores a user's menu that isn't).
// 3. Our scripts that would now offer a command twice, or one that is gone, are removed.
bool FileManagerIntegration::turnOn()
{
    const QDir home(m_places.dataHome);
    const QList<ActionFile> files = actionFiles();
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const ActionFile &file : files) {
        const QString path = home.filePath(file.path);
        const QString folder = QFileInfo(path).path();
        if (!QDir().mkpath(folder)) {
            qCWarning(logOutside) << "The folder of the file manager's commands could not be made:" << folder;
            return false;
        }
        auto &saved = written.emplace_back(std::make_unique<QSaveFile>(path));
        if (!saved->open(QIODevice::WriteOnly) || saved->write(file.content) != file.content.size()) {
            qCWarning(logOutside) << "The file manager's commands could not be written:" << path
                                  << saved->errorString();
            return false;
        }
    }
    bool done = true;
    for (const auto &saved : written) {
        if (!saved->commit() || !QFile::setPermissions(saved->fileName(), executable)) {
            qCWarning(logOutside) << "A file manager's command could not be put in place:" << saved->fileName()
                                  << saved->errorString();
            done = false;
        }
    }
    QStringList gone{olderScript};
    if (moduleInstalled())
        for (const Command &command : commands())
            gone.append(command.title);
    for (const QString &name : std::as_const(gone)) {
        const QString path = home.filePath(scriptsFolder + name);
        if (!QFileInfo::exists(path))
            continue;
        if (!isOwnScript(path))
            qCInfo(logOutside) << "A script Quillory didn't write was left in place:" << path;
        else if (!QFile::remove(path)) {
            qCWarning(logOutside) << "An older script of Quillory's could not be removed:" << path;
            done = false;
        }
    }
    return done;
}

void FileManagerIntegration::manage()
{
    QString folder;
    if (m_places.fileManager == Desktop::nautilus && moduleInstalled())
        folder = QFileInfo(m_places.module).path();
    else {
        folder = QDir::cleanPath(
            QDir(m_places.dataHome).filePath(m_places.fileManager == Desktop::nautilus ? scriptsFolder : menusFolder));
        if (!QDir().mkpath(folder))
            qCInfo(logOutside) << "The folder of the file manager's commands could not be made:" << folder;
    }
    m_show(QUrl::fromLocalFile(folder));
}

} // namespace pellam
