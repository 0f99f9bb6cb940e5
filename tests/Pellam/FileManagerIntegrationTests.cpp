// The file managers' commands: the action files turnOn() writes over an empty home, an older one or a full disk,
// whether they count as on, and the folder shown to manage them.
#include "Outside/FileManagerIntegration.h"

#include "History/HistoryStore.h"
#include "Records/QuilloryLink.h"

#include "Support/LogCapture.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Desktop = FileManagerIntegration::Desktop;

// The places under a temporary home: the data home "data", the module "modules/libquillory-nautilus.so" (written only
// when asked).
struct Home
{
    // The module's path is set whether or not the file is written, so a test without the module
    // has a path where nothing lies. The default program need not exist: only its path goes into
    // the action files.
    explicit Home(Desktop desktop = Desktop::other, bool module = false, QString program = u"/opt/q/bin/quillory"_s)
        : places{folder.filePath(u"data"_s), folder.filePath(u"modules/libquillory-nautilus.so"_s), std::move(program),
                 desktop}
    {
        if (module)
            folder.write(u"modules/libquillory-nautilus.so"_s, "a module");
    }

    QString data(const QString &name) const { return QDir(places.dataHome).filePath(name); }
    QByteArray read(const QString &name) const
    {
        // A file that can't be opened reads as "(missing)", which keeps it apart from one that is
        // there but empty.
        QFile file(data(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList listed(const QString &folderName) const
    {
        // Hidden files are listed too, so a leftover under a dotted name would fail the
        // comparisons. A folder that doesn't exist gives an empty list.
        return QDir(data(folderName)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Everything under the data home, each file's name and text.
    QMap<QString, QByteArray> everything() const
    {
        // The keys are paths relative to the data home, such as "nautilus/scripts/Why This Name?",
        // so they can be passed back to data(). Two of these maps compare equal only if names and
        // bytes all agree.
        QMap<QString, QByteArray> files;
        for (const QString &folderName : {u"kio/servicemenus"_s, u"nautilus/scripts"_s})
            for (const QString &name : listed(folderName))
                files.insert(folderName + u'/' + name, read(folderName + u'/' + name));
        return files;
    }

    // Must stay declared before `places`: members are made in the order of declaration, and the
    // constructor builds the places from this folder's path.
    test::TempFolder folder;
    FileManagerIntegration::Places places;
};

// In the order in which listed() sorts them, which is also the order of the service names in the
// exact-text test.
const QStringList fourScripts = {u"Rename with Quillory"_s, u"Review Names First…"_s, u"Sort with Quillory"_s,
                                 u"Why This Name?"_s};
const QStringList twoMenus = {u"com.quillory.app.desktop"_s, u"com.quillory.app.why.desktop"_s};

// What the earlier versions wrote: two scripts and one menu of two commands.
void writeOlderFiles(const Home &home)
{
    // The comment line ends in "at each start", unlike the current scripts' line, and it names
    // Quillory as the writer. The test with the module relies on these scripts being taken for
    // Quillory's, while a script without such a line is kept.
    const QByteArray script = "#!/bin/sh\n# Hands the selected files to Quillory; written by Quillory at each start.\n"
                              "exec /opt/q/bin/quillory --service sort -- \"$@\"\n";
    home.folder.write(u"data/nautilus/scripts/Sort with Quillory"_s, script);
    home.folder.write(u"data/nautilus/scripts/Smart Rename with Quillory"_s, script);
    home.folder.write(u"data/kio/servicemenus/com.quillory.app.desktop"_s,
                      "[Desktop Entry]\nType=Service\nActions=sortWithQuillory;smartRenameWithQuillory;\n\n"
                      "[Desktop Action sortWithQuillory]\nName=Sort with Quillory\n"
                      "Exec=/opt/q/bin/quillory --service sort -- %F\n\n"
                      "[Desktop Action smartRenameWithQuillory]\nName=Smart Rename with Quillory\n"
                      "Exec=/opt/q/bin/quillory --service rename -- %F\n");
}

// The Exec value of the action `id` in a service menu's text.
QString execOf(const QByteArray &menu, const QString &id)
{
    const QStringList lines = QString::fromUtf8(menu).split(u'\n');
    // An unknown id gives -1, which the loop's `group >= 0` turns into an empty result. The search
    // ends at the next line that begins with '[', so an action without an Exec line can't borrow
    // the one of the action after it.
    const qsizetype group = lines.indexOf(u"[Desktop Action "_s + id + u']');
    for (qsizetype at = group + 1; group >= 0 && at < lines.size() && !lines[at].startsWith(u'['); ++at)
        if (lines[at].startsWith(u"Exec="_s))
            return lines[at].mid(5);
    return {};
}

// The program and arguments an Exec value gives, as the Desktop Entry rules read it: the value's own escapes first,
// then words split at spaces, double quotes holding spaces and escaping '"', '`', '$' and '\' with a backslash; "%F"
// alone is one argument per file, "%%" a percent sign.
QStringList expandedExec(const QString &value, const QStringList &files)
{
    // First pass, the value's own escapes. Two backslashes before a dollar sign become one, which
    // the second pass then reads as quoting the dollar. An unknown escape keeps both characters
    // for that pass, and a backslash at the very end stays as it is.
    QString line;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        if (c != u'\\' || at + 1 == value.size()) {
            line += c;
            continue;
        }
        const QChar next = value[++at];
        const QHash<QChar, QChar> escapes{{u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}, {u'\\', u'\\'}};
        line += escapes.contains(next) ? QString(escapes.value(next)) : QString(c) + next;
    }
    QStringList words;
    QString word;
    // Tells an empty word from no word: `""` sets it without adding a character and so yields an
    // empty argument, while several spaces in a row yield nothing.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        // Outside quotes a backslash is an ordinary character; inside, it is dropped only before
        // one of the four characters that need it.
        if (quoted && c == u'\\' && at + 1 < line.size() && u"\"`$\\"_s.contains(line[at + 1]))
            word += line[++at];
        else if (c == u'"')
            quoted = !quoted, inWord = true;
        else if (c == u' ' && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else
            word += c, inWord = true;
    }
    // The last word has no space after it to close it.
    if (inWord)
        words.append(word);
    // "%F" is replaced only when it is the whole word, and after the splitting, so a file name
    // with spaces such as "scan 1.txt" stays one argument.
    QStringList arguments;
    for (const QString &w : std::as_const(words))
        arguments += w == "%F"_L1 ? files : QStringList{QString(w).replace(u"%%"_s, u"%"_s)};
    return arguments;
}

// The arguments as one command of the shell, each in single quotes.
QString shellCommand(const QStringList &arguments)
{
    // Nothing is special to the shell within single quotes except the single quote itself, which
    // is written by closing, adding an escaped one and opening again: it's becomes 'it'\''s'.
    QStringList quoted;
    for (const QString &argument : arguments)
        quoted.append(u'\'' + QString(argument).replace(u'\'', u"'\\''"_s) + u'\'');
    return quoted.join(u' ');
}

QJsonArray historyIn(const QString &profile)
{
    // A history not yet written, or one that doesn't parse, counts as an empty array, so callers
    // can poll this while the application is still working.
    QFile file(HistoryStore::fileIn(FileUrl::fromPath(profile)).path());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
}

} // namespace

TEST(FileManagerIntegration, TurnsOnDolphinsMenusAndTheScriptsWithTheirExactText)
{
    // Neither Dolphin nor GNOME Files is named as the desktop and there is no module, so both the
    // menus and the scripts are expected.
    const Home home;
    FileManagerIntegration integration(home.places);
    ASSERT_TRUE(integration.turnOn());

    EXPECT_EQ(home.listed(u"kio/servicemenus"_s), twoMenus);
    EXPECT_EQ(home.read(u"kio/servicemenus/com.quillory.app.desktop"_s),
              "[Desktop Entry]\n"
              "Type=Service\n"
              "MimeType=all/allfiles;inode/directory;\n"
              "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
              "Actions=renameNow;smartRename;sortFiles;\n"
              "\n"
              "[Desktop Action renameNow]\n"
              "Name=Rename with Quillory\n"
              "Icon=com.quillory.app\n"
              "Exec=/opt/q/bin/quillory --service rename-now -- %F\n"
              "\n"
              "[Desktop Action smartRename]\n"
              "Name=Review Names First…\n"
              "Icon=com.quillory.app\n"
              "Exec=/opt/q/bin/quillory --service rename -- %F\n"
              "\n"
              "[Desktop Action sortFiles]\n"
              "Name=Sort with Quillory\n"
              "Icon=com.quillory.app\n"
              "Exec=/opt/q/bin/quillory --service sort -- %F\n");
    // "Why This Name?" has a menu file of its own because the limit of one file stands in the
    // [Desktop Entry] group and so holds for the whole file; the other three commands take any
    // number.
    EXPECT_EQ(home.read(u"kio/servicemenus/com.quillory.app.why.desktop"_s),
              "[Desktop Entry]\n"
              "Type=Service\n"
              "MimeType=all/allfiles;inode/directory;\n"
              "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
              "X-KDE-MinNumberOfUrls=1\n"
              "X-KDE-MaxNumberOfUrls=1\n"
              "Actions=whyName;\n"
              "\n"
              "[Desktop Action whyName]\n"
              "Name=Why This Name?\n"
              "Icon=com.quillory.app\n"
              "Exec=/opt/q/bin/quillory --service why -- %F\n");

    EXPECT_EQ(home.listed(u"nautilus/scripts"_s), (QStringList{u"Rename with Quillory"_s, u"Review Names First…"_s,
                                                               u"Sort with Quillory"_s, u"Why This Name?"_s}));
    // Matched to fourScripts by index: the two lists must keep the same order.
    const char *services[] = {"rename-now", "rename", "sort", "why"};
    for (qsizetype i = 0; i < fourScripts.size(); ++i)
        EXPECT_EQ(home.read(u"nautilus/scripts/"_s + fourScripts[i]),
                  QByteArray("#!/bin/sh\n# Hands the selected files to Quillory; written by Quillory.\n"
                             "exec /opt/q/bin/quillory --service ") +
                      services[i] + " -- \"$@\"\n");
    // The execute permission is part of the contract for the menus as well as the scripts: a menu
    // without it doesn't count as on.
    for (const QString &file : home.everything().keys())
        EXPECT_TRUE(QFileInfo(home.data(file)).isExecutable()) << file.toStdString();
    EXPECT_TRUE(integration.enabled());
}

// A program whose path needs quoting reaches the Exec lines quoted for the Desktop Entry rules and the scripts quoted
// for the shell; the scripts hand over the names GNOME Files gives them exactly, whatever they hold.
TEST(FileManagerIntegration, TheScriptsPassTheirArgumentsUntouched)
{
    // The folder's name holds a single quote, a space and a dollar sign, so a path quoted wrongly
    // for either the Exec line or the shell would not reach the program.
    test::TempFolder place;
    const QString program =
        place.write(u"it's $here/quillory"_s, "#!/bin/sh\nprintf '%s\\0' \"$PWD\" \"$@\" > \"$0.args\"\n");
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const Home home(Desktop::nautilus, false, program);
    ASSERT_TRUE(FileManagerIntegration(home.places).turnOn());

    // The file holds two backslashes before the dollar sign: the quoting needs one, and the
    // value's own escaping doubles it. The single quote needs none within double quotes.
    EXPECT_TRUE(home.read(u"kio/servicemenus/com.quillory.app.desktop"_s)
                    .contains("Exec=\"" + place.path().toUtf8() + "/it's \\\\$here/quillory\" --service rename -- %F"));
    const QString selected = place.filePath(u"selected"_s);
    ASSERT_TRUE(QDir().mkpath(selected));
    // Each name would go wrong in its own way: the newline and the empty name when words are split
    // again, the dash when read as an option, the substitution when evaluated, and the absolute
    // path when a folder is put in front.
    const QStringList names{u"two\nlines.txt"_s, u"-dash"_s, u"$(touch no)"_s, u"/already/absolute"_s, u""_s};
    QProcess script;
    script.setWorkingDirectory(selected);
    script.start(home.data(u"nautilus/scripts/Review Names First…"_s), names);
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    QFile arguments(program + u".args"_s);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The NUL after the last argument leaves one empty piece at the end of the split. With the
    // empty name before it, the list ends in two empty strings.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(QChar(0)),
              QStringList({selected, u"--service"_s, u"rename"_s, u"--"_s}) + names + QStringList{QString()});
    // Had the shell evaluated "$(touch no)", the file would lie here, in the script's working
    // folder.
    EXPECT_FALSE(QFile::exists(selected + u"/no"_s));
}

// Over the files of an earlier version only the four commands are left, once each; a script of the user's own stays.
TEST(FileManagerIntegration, ReplacesTheOlderTwoCommandFilesAndKeepsTheUsersOwn)
{
    // Without the module the four scripts replace the older two; with it GNOME Files has the
    // commands from the module, so Quillory's scripts go, and only the user's "Compress" is left.
    for (const bool module : {false, true}) {
        const Home home(Desktop::nautilus, module);
        writeOlderFiles(home);
        home.folder.write(u"data/nautilus/scripts/Compress"_s, "#!/bin/sh\nzip -r archive.zip \"$@\"\n");
        ASSERT_TRUE(FileManagerIntegration(home.places).turnOn()) << module;

        EXPECT_EQ(home.listed(u"kio/servicemenus"_s), twoMenus);
        QStringList scripts{u"Compress"_s};
        if (!module)
            scripts += fourScripts;
        scripts.sort();
        EXPECT_EQ(home.listed(u"nautilus/scripts"_s), scripts) << module;
        // The menus are joined before counting, so a command offered in both files would be found
        // twice.
        QByteArray menus;
        for (const QString &menu : twoMenus)
            menus += home.read(u"kio/servicemenus/"_s + menu);
        for (const QString &title : fourScripts)
            EXPECT_EQ(menus.count("Name=" + title.toUtf8() + '\n'), 1) << title.toStdString();
        // The total shows that no fifth command is left over. The [Desktop Entry] groups have no
        // Name line of their own, so each match is an action.
        EXPECT_EQ(menus.count("Name="), 4);
        EXPECT_FALSE(menus.contains("Smart Rename"));
    }

    // With the module, a script of that name that Quillory didn't write is not Quillory's to remove.
    const Home home(Desktop::nautilus, true);
    // It has the name of one of Quillory's scripts but lacks the line that says Quillory wrote it,
    // so the content decides, not the name.
    const QByteArray own = "#!/bin/sh\necho mine\n";
    home.folder.write(u"data/nautilus/scripts/Sort with Quillory"_s, own);
    test::LogCapture log;
    ASSERT_TRUE(FileManagerIntegration(home.places).turnOn());
    EXPECT_EQ(home.read(u"nautilus/scripts/Sort with Quillory"_s), own);
    // Keeping the script is not a failure: turnOn() still returns true, and one log message tells
    // of it.
    EXPECT_EQ(log.messages("quillory.outside").size(), 1);
}

// A file that can't be written stops the turn before anything is replaced: the older files stay, word for word.
TEST(FileManagerIntegration, AWriteFailureLeavesWhatWasThereAndSaysNo)
{
    const Home home(Desktop::dolphin);
    writeOlderFiles(home);
    // A file where the menus' folder should be: nothing can be written in it, even by root.
    ASSERT_TRUE(QFile::remove(home.data(u"kio/servicemenus/com.quillory.app.desktop"_s)));
    // rmdir() removes only an empty folder, which is why the older menu is deleted first.
    ASSERT_TRUE(QDir().rmdir(home.data(u"kio/servicemenus"_s)));
    home.folder.write(u"data/kio/servicemenus"_s, "not a folder");
    // Taken after the menus' folder is gone, so the map holds just the two older scripts. They
    // could still be written, and finding them unchanged shows that the failing menus stopped the
    // scripts from being replaced too.
    const auto scriptsBefore = home.everything();

    test::LogCapture log;
    FileManagerIntegration integration(home.places);
    EXPECT_FALSE(integration.turnOn());
    EXPECT_EQ(home.everything(), scriptsBefore);
    // Checked on its own because everything() lists folders and so doesn't see this file.
    EXPECT_EQ(home.read(u"kio/servicemenus"_s), "not a folder");
    ASSERT_EQ(log.messages("quillory.outside").size(), 1);
    // The message has to name the place that failed, so that a user can find what is in the way.
    EXPECT_TRUE(log.messages("quillory.outside").first().contains(u"kio/servicemenus"_s))
        << log.messages("quillory.outside").first().toStdString();
    // On Dolphin the menus decide, and there are none.
    EXPECT_FALSE(integration.enabled());
}

TEST(FileManagerIntegration, OnWhenTheDesktopsFileManagerOffersTheCommands)
{
    // `current` is what turnOn() writes for this program, `otherProgram` the same text for another
    // path, and `notExecutable` the right text without the permission to run.
    enum class Files { none, current, older, otherProgram, notExecutable };
    struct Case
    {
        Desktop desktop;
        bool module;
        Files menus;
        Files scripts;
        bool enabled;
    };
    // For GNOME Files the module or current scripts count and the menus don't; for Dolphin only
    // current, executable menus do, so its row with a module and current scripts is still off. On
    // another desktop either the menus or the module is enough.
    const Case cases[] = {
        {Desktop::nautilus, false, Files::none, Files::none, false},
        {Desktop::nautilus, true, Files::none, Files::none, true},
        {Desktop::nautilus, false, Files::none, Files::current, true},
        {Desktop::nautilus, false, Files::current, Files::older, false},
        {Desktop::nautilus, false, Files::current, Files::otherProgram, false},
        {Desktop::dolphin, true, Files::none, Files::current, false},
        {Desktop::dolphin, false, Files::current, Files::none, true},
        {Desktop::dolphin, false, Files::older, Files::current, false},
        {Desktop::dolphin, false, Files::notExecutable, Files::none, false},
        {Desktop::other, false, Files::none, Files::none, false},
        {Desktop::other, false, Files::current, Files::none, true},
        {Desktop::other, true, Files::none, Files::none, true},
    };
    // The six files turnOn() writes without the module, for `program`.
    const auto written = [](const QString &program) {
        // Only the texts and relative paths are taken from this object; put() writes them under
        // the test's own home. The empty module path makes the scripts part of the list.
        return FileManagerIntegration({u"/nowhere"_s, {}, program, Desktop::other}).actionFiles();
    };
    for (const Case &c : cases) {
        const Home home(c.desktop, c.module);
        const auto put = [&](Files files, const QString &folderName) {
            // `older` writes its menu and its scripts together, whichever folder was asked for. In
            // Dolphin's row with older menus, the current scripts come afterwards and replace the
            // older script of the same name.
            if (files == Files::older)
                writeOlderFiles(home);
            if (files == Files::none || files == Files::older)
                return;
            const QString program = files == Files::otherProgram ? u"/usr/local/bin/quillory"_s : home.places.program;
            // The paths begin with "kio/" or "nautilus/", and that prefix picks the menus or the
            // scripts out of the list.
            for (const auto &file : written(program)) {
                if (!file.path.startsWith(folderName))
                    continue;
                // write() alone leaves the file as `notExecutable` needs it; the other kinds get
                // the permission in the next step.
                const QString path = home.folder.write(u"data/"_s + file.path, file.content);
                if (files != Files::notExecutable)
                    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            }
        };
        put(c.menus, u"kio/"_s);
        put(c.scripts, u"nautilus/"_s);
        // A new object on the files as they lie: the answer comes from the disk, not from an
        // earlier turnOn(). The numbers in the message are the positions in the enums and tell
        // which row failed.
        EXPECT_EQ(FileManagerIntegration(home.places).enabled(), c.enabled)
            << int(c.desktop) << c.module << int(c.menus) << int(c.scripts);
    }
}

TEST(FileManagerIntegration, ManageShowsTheFolderThatHoldsTheCommands)
{
    struct Case
    {
        Desktop desktop;
        bool module;
        QString folder;
    };
    // The module's folder is shown only for GNOME Files; Dolphin's commands are in its menus even
    // when the module is installed.
    const Case cases[] = {
        {Desktop::nautilus, true, u"modules"_s},
        {Desktop::nautilus, false, u"data/nautilus/scripts"_s},
        {Desktop::dolphin, true, u"data/kio/servicemenus"_s},
        {Desktop::other, false, u"data/kio/servicemenus"_s},
    };
    for (const Case &c : cases) {
        const Home home(c.desktop, c.module);
        QList<QUrl> shown;
        // The second argument takes the place of opening a file manager, so the test just collects
        // the folder it is handed.
        FileManagerIntegration(home.places, [&](const QUrl &folder) { shown.append(folder); }).manage();
        const QString expected = home.folder.filePath(c.folder);
        EXPECT_EQ(shown, QList<QUrl>{QUrl::fromLocalFile(expected)}) << int(c.desktop) << c.module;
        // Nothing was turned on in these homes, so the scripts' and menus' folders exist only
        // because manage() makes them.
        EXPECT_TRUE(QFileInfo(expected).isDir()) << "made to be shown: " << expected.toStdString();
    }
}

// Dolphin's "Rename with Quillory" as Dolphin runs it, its Exec line expanded and run by a program file named "dolphin"
// (a copy of the shell that stays the command's parent), hands the file to the built application in the test profile
// on a bus of the test's own: renamed where it lies, with one history entry. The same command from a plain shell is
// refused and changes nothing. GNOME Files' script of the command, run the same way, renames the next file, and so
// does the link its module hands over.
TEST(FileManagerIntegration, DolphinsRenameWithQuilloryRenamesInPlaceAndAPlainShellCant)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const test::TempFolder home;
    const QString profile = home.filePath(u"profile"_s);
    const QByteArray invoice = "INVOICE\nNorthwind Office Supplies Ltd\nInvoice number: INV-2024-0117\n"
                               "Invoice date: 12 March 2024\nDue date: 11 April 2024\nTotal due GBP 324.00\n";
    const QString bill = home.write(u"Inbox/scan 1.txt"_s, invoice);
    // The program accepts "rename-now" according to the program file of the process that started
    // it, so the copy's name matters while its content is the ordinary shell.
    const QString dolphin = home.filePath(u"dolphin"_s);
    ASSERT_TRUE(QFile::copy(u"/bin/sh"_s, dolphin));
    ASSERT_TRUE(QFile::setPermissions(dolphin, QFile::ReadOwner | QFile::ExeOwner));

    // The program is the built one, its path set at compile time. With no module path, turnOn()
    // writes the GNOME Files scripts as well, and the second rename below uses one of them.
    const FileManagerIntegration::Places places{
        home.filePath(u"data"_s), {}, QStringLiteral(QUILLORY_PROGRAM), Desktop::dolphin};
    ASSERT_TRUE(FileManagerIntegration(places).turnOn());
    QFile menu(home.filePath(u"data/kio/servicemenus/com.quillory.app.desktop"_s));
    ASSERT_TRUE(menu.open(QIODevice::ReadOnly));
    // The file name has a space, so this also shows that the Exec line gives it as one argument.
    const QStringList arguments = expandedExec(execOf(menu.readAll(), u"renameNow"_s), {bill});
    ASSERT_EQ(arguments, (QStringList{places.program, u"--service"_s, u"rename-now"_s, u"--"_s, bill}));
    // "; true": the shell runs the command as its child rather than becoming it.
    const QString command = shellCommand(arguments) + u"; true"_s;

    // The application and the commands share this environment: the same bus lets a command reach
    // the running application, and the same profile is where the test then reads the history. The
    // leak check is off because its report would land in the error output that is compared below.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    // Connection, watcher and spy are in place before the application starts, so its registration
    // can't be missed.
    QDBusConnection watching = bus.connect(u"watching"_s);
    QDBusServiceWatcher watcher(u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(places.program, {u"--at-login"_s});
    // A failed ASSERT returns from the test at once, and the guard then ends the application. It
    // is declared after `app` and so runs before `app` is destroyed; after a normal quit there is
    // nothing left to kill.
    const auto ended = qScopeGuard([&app] {
        app.kill();
        app.waitForFinished();
    });
    // The commands are handed to a running application, so nothing is sent before its name is on
    // the bus.
    ASSERT_TRUE(registered.wait(test::patience()));

    // Runs the same command under whichever shell is given and returns its error output, so the
    // parent's program file is the only difference between the two runs. It uses EXPECT because
    // ASSERT can't be used in a function that returns a value.
    const auto run = [&](const QString &shell) {
        QProcess start;
        start.setProcessEnvironment(environment);
        start.start(shell, {u"-c"_s, command});
        EXPECT_TRUE(start.waitForFinished(test::patience()));
        return QString::fromUtf8(start.readAllStandardError());
    };
    // The refused run comes first, while the file still has its old name, so that the two checks
    // after it can show that nothing changed.
    EXPECT_TRUE(run(u"/bin/sh"_s).contains(u"Only Quillory itself may rename files without asking."_s));
    EXPECT_TRUE(QFile::exists(bill));
    EXPECT_TRUE(historyIn(profile).isEmpty());

    EXPECT_EQ(run(dolphin), QString());
    // The command only hands the work over and may end before the rename is done, so the history
    // is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !historyIn(profile).isEmpty(); }, test::patience()));
    const QJsonArray history = historyIn(profile);
    ASSERT_EQ(history.size(), 1);
    // The history keeps file URLs, which are turned back into paths before they are compared with
    // the disk.
    EXPECT_EQ(QUrl(history[0].toObject().value(u"from"_s).toString()).toLocalFile(), bill);
    const QUrl to(history[0].toObject().value(u"to"_s).toString());
    EXPECT_FALSE(QFile::exists(bill));
    EXPECT_TRUE(QFile::exists(to.toLocalFile())) << to.toString().toStdString();
    EXPECT_EQ(QFileInfo(to.toLocalFile()).path(), QFileInfo(bill).path()) << "renamed where it lies";
    // One file in the folder means that it was moved, not copied.
    EXPECT_EQ(QDir(QFileInfo(bill).path()).entryList(QDir::Files).size(), 1);

    // GNOME Files runs its script in the folder it shows, with the names relative to it.
    const QString second = home.write(u"Inbox/scan 2.txt"_s, invoice);
    // The script ends in `exec`, so the program takes over the script's process and its parent is
    // this copy named "nautilus", not another shell.
    const QString nautilus = home.filePath(u"nautilus"_s);
    ASSERT_TRUE(QFile::copy(u"/bin/sh"_s, nautilus));
    ASSERT_TRUE(QFile::setPermissions(nautilus, QFile::ReadOwner | QFile::ExeOwner));
    QProcess script;
    script.setProcessEnvironment(environment);
    // The script is given just "scan 2.txt", which can be found only from this folder.
    script.setWorkingDirectory(QFileInfo(bill).path());
    script.start(nautilus, {u"-c"_s, shellCommand({home.filePath(u"data/nautilus/scripts/Rename with Quillory"_s),
                                                   u"scan 2.txt"_s}) +
                                         u"; true"_s});
    ASSERT_TRUE(script.waitForFinished(test::patience()));
    EXPECT_EQ(script.readAllStandardError(), QByteArray());
    // The same profile is used throughout, so each accepted rename adds one entry: two here, three
    // after the link.
    EXPECT_TRUE(QTest::qWaitFor([&] { return historyIn(profile).size() == 2; }, test::patience()));
    EXPECT_FALSE(QFile::exists(second));

    // GNOME Files' own module hands the running application a "rename-now" link.
    const QString third = home.write(u"Inbox/scan 3.txt"_s, invoice);
    // The link carries the action and the file together, so the program is started without
    // "--service", again from the copy named "nautilus".
    const QString link = QuilloryLink::make(QuilloryLink::Action::renameNow, {FileUrl::fromPath(third)}).value();
    QProcess module;
    module.setProcessEnvironment(environment);
    module.start(nautilus, {u"-c"_s, shellCommand({places.program, u"--"_s, link}) + u"; true"_s});
    ASSERT_TRUE(module.waitForFinished(test::patience()));
    EXPECT_EQ(module.readAllStandardError(), QByteArray());
    EXPECT_TRUE(QTest::qWaitFor([&] { return historyIn(profile).size() == 3; }, test::patience()));
    EXPECT_FALSE(QFile::exists(third));

    // The application is asked to quit over the bus, so that its own way of ending is tested too;
    // it must answer the call, then end by itself with exit code 0.
    QDBusMessage quit =
        QDBusMessage::createMethodCall(u"com.quillory.app"_s, u"/com/quillory/app"_s, u"com.quillory.app"_s, u"Quit"_s);
    EXPECT_EQ(watching.call(quit, QDBus::Block, test::patience()).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(app.waitForFinished(test::patience()));
    EXPECT_EQ(app.exitCode(), 0);
}
