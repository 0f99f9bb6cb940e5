/*
 * Writes two Nautilus scripts and one Dolphin menu that start the given program with the selected
 * files. install() builds the contents of all three, and write() compares each with the file on
 * disk and replaces it only where something differs, so an unchanged start writes nothing. The
 * program's path is quoted by shellWord() for the scripts and by execWord() for the menu, as the
 * two formats have different rules. A failure is logged and the next file is still tried.
 */
#include "Shell/FileManagerActions.h"

#include "Look/AppLogging.h"

#include "Model/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileManagerActions {

namespace {

// Mode 0755: everyone may read and run the file, only its owner may change it.
constexpr QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;

bool isPlain(const QString &program)
{
    // At least one character is needed, so an empty text is quoted and stays a word of its own. A
    // space, a quote, a "$" or an accented letter makes the text not plain.
    static const QRegularExpression plain(u"^[A-Za-z0-9/._+-]+$"_s);
    return plain.match(program).hasMatch();
}

// Single quotes keep everything as written; a quote inside ends them, is escaped and opens them again.
QString shellWord(const QString &program)
{
    if (isPlain(program))
        return program;
    // For example, "/opt/it's/quillory" becomes '/opt/it'\''s/quillory'.
    QString quoted = program;
    return u'\'' + quoted.replace(u'\'', u"'\\''"_s) + u'\'';
}

// An Exec key's quoting: within double quotes, '"', '`', '$' and '\' take a backslash, and the key's own escaping
// doubles every backslash again.
QString execWord(const QString &program)
{
    if (isPlain(program))
        return program;
    // A "$" in the path is written as two backslashes and "$": reading the key leaves one
    // backslash, and the quoting then gives the bare "$". A backslash ends up as four, three added
    // and its own.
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

// Nautilus gives the selected files' names relative to the folder it runs the script in, and each may hold any
// character, newlines too: they travel as arguments only, made absolute one by one.
QByteArray nautilusScript(const QString &program, const QString &service)
{
    // The shell expands "$@" once, before the first round, so the list can be changed inside the
    // loop. Each round appends one absolute name and shifts the oldest off the front: "a" "/b" run
    // in /home/you becomes "/b" "/home/you/a", then "/home/you/a" "/b". After the last round only
    // absolute names are left, in their first order. `exec` replaces the shell with the program.
    return (u"#!/bin/sh\n"
            u"# Hands the selected files to Quillory; written by Quillory at each start.\n"
            u"for file in \"$@\"; do\n"
            u"    case \"$file\" in\n"
            u"    /*) set -- \"$@\" \"$file\" ;;\n"
            u"    *) set -- \"$@\" \"$PWD/$file\" ;;\n"
            u"    esac\n"
            u"    shift\n"
            u"done\n"
            u"exec "_s +
            shellWord(program) + u" --service "_s + service + u" -- \"$@\"\n"_s)
        .toUtf8();
}

QByteArray dolphinMenu(const QString &program)
{
    const QString exec = execWord(program);
    // The names under "Actions" have to match the "Desktop Action" headings. %F is replaced by the
    // selected files, each as an argument of its own, so it stays outside any quotes.
    return (u"[Desktop Entry]\n"
            u"Type=Service\n"
            u"MimeType=all/allfiles;inode/directory;\n"
            u"X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
            u"Actions=sortWithQuillory;smartRenameWithQuillory;\n"
            u"\n"
            u"[Desktop Action sortWithQuillory]\n"
            u"Name=Sort with Quillory\n"
            u"Icon=com.quillory.app\n"
            u"Exec="_s +
            exec +
            u" --service sort -- %F\n"
            u"\n"
            u"[Desktop Action smartRenameWithQuillory]\n"
            u"Name=Smart Rename with Quillory\n"
            u"Icon=com.quillory.app\n"
            u"Exec="_s +
            exec + u" --service rename -- %F\n"_s)
        .toUtf8();
}

// True when the file was written.
bool write(const QString &path, const QByteArray &content)
{
    // Right content alone is not enough: a file that has lost one of its permission bits is
    // written again.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content &&
        existing.permissions().testFlags(executable))
        return false;
    // The content goes to a temporary file that takes the place of the old one at commit(), so a
    // failed write leaves the old action whole.
    QSaveFile file(path);
    // The order matters: the folder must exist before the file is opened, and the permissions are
    // set last, on the file that commit() has put in place.
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write(content) < 0 ||
        !file.commit() || !QFile::setPermissions(path, executable)) {
        qCInfo(logShell) << "A file manager's action could not be written:" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString dataHome()
{
    // An unset variable reads as an empty text, which is not an absolute path, so it leads to the
    // default as well.
    const QString value = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + u"/.local/share"_s;
}

QStringList install(const QString &dataHome, const QString &program)
{
    const QDir home(dataHome);
    // A script's file name is the text Nautilus shows in its menu.
    const QList<std::pair<QString, QByteArray>> files = {
        {home.filePath(u"nautilus/scripts/Sort with Quillory"_s), nautilusScript(program, u"sort"_s)},
        {home.filePath(u"nautilus/scripts/Smart Rename with Quillory"_s), nautilusScript(program, u"rename"_s)},
        {home.filePath(u"kio/servicemenus/"_s + QString::fromLatin1(applicationId) + u".desktop"_s),
         dolphinMenu(program)},
    };
    QStringList written;
    for (const auto &[path, content] : files)
        if (write(path, content))
            written.append(path);
    // Empty when every file was already up to date.
    return written;
}

} // namespace pellam::FileManagerActions
