/*
 * Checks the ways a request reaches the application from outside: command lines, links, paths, the
 * file manager's commands, calls over D-Bus, and intents. The first tests parse arguments or call
 * the doors directly on a `Shell`, whose model works in a temporary folder with a scripted engine.
 * `OnBus` adds the service on a private bus: it is claimed first and served later, and calls that
 * come in between wait. The last tests start the built program as a process of its own, with the
 * bus and the profile handed over in its environment. Moves and renames end after the request
 * returns, so the tests wait for signals or files.
 */
#include "Shell/AppCommands.h"
#include "Shell/AppDoors.h"
#include "Shell/AppService.h"
#include "Shell/CommandLine.h"
#include "Shell/FileManagerService.h"
#include "Shell/Intents.h"
#include "Shell/RemoteStart.h"

#include "HandedInFiles.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/RenameInPlace.h"
#include "Model/SearchEntry.h"
#include "Model/SortRuns.h"
#include "Model/WatchedFolders.h"
#include "ScriptedEngine.h"

#include "History/HistoryStore.h"
#include "Platform/MoveFailure.h"
#include "Platform/UserFolders.h"
#include "Records/QuilloryLink.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile with the scripted engine, and the doors over it; the file viewer is whatever `viewer`
// says.
struct Shell
{
    Shell()
    {
        // The profile lies inside the test's temporary folder. The services are moved into the
        // model below, so they have to be complete before that.
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.engine = test::ScriptedEngine::maker(&script);
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        // The doors ask for `viewer` at each use and don't keep its value, so a test may change it
        // after the shell is made.
        doors = std::make_unique<AppDoors>(*model, [this] { return viewer; });
    }
    ~Shell()
    {
        // This body runs while all of the shell's members still exist: the script is released
        // first, then the history is flushed before the folder with the profile goes.
        script.release();
        test::await(model->profile().history->flush());
    }

    FileUrl folder(const QString &name) const { return test::folderIn(home, name); }
    FileUrl write(const QString &name) const { return test::settledFile(home, name); }
    static QString link(QuilloryLink::Action action, const QList<FileUrl> &files)
    {
        // The optional is read without a test, so the action and the files given must be ones that
        // `make` accepts.
        return *QuilloryLink::make(action, files);
    }

    // Declared first and so destroyed last: the model works on files in this folder. `script`
    // likewise outlives the engine that was given its address, and `doors` goes before the model
    // it refers to.
    test::TempFolder home;
    test::Script script;
    bool viewer = false;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppDoors> doors;
};

} // namespace

namespace pellam {
// GoogleTest finds this printer through the namespace of its argument, so it stands in `pellam`
// beside the type and not in the unnamed namespace.
void PrintTo(const IntentResult &result, std::ostream *out)
{
    *out << (result.value ? std::to_string(*result.value) : "no value") << ", " << result.dialog.toStdString();
}
} // namespace pellam

namespace {

// Waits with the event loop running, because in many of these tests the service answers on this
// same thread; a blocking wait would keep it from ever doing so. A call that is already finished
// is not waited for, since its signal won't come again.
QDBusMessage wait(QDBusPendingCall pending)
{
    QDBusPendingCallWatcher watcher(pending);
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    if (!watcher.isFinished())
        EXPECT_TRUE(finished.wait(test::patience()));
    return watcher.reply();
}

// The types of the arguments make up the call's D-Bus signature, so callers pass an empty list as
// `QStringList{}` and not leave it out.
QDBusMessage appCall(const QString &member, const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(u"com.quillory.app"_s, u"/com/quillory/app"_s, u"com.quillory.app"_s, member);
    call.setArguments(arguments);
    return call;
}

} // namespace

TEST(CommandLine, ReadsLinksPathsServicesAndVerbs)
{
    struct Case
    {
        QStringList arguments;
        CommandLine expected;
    };
    const auto paths = [](std::initializer_list<const char16_t *> list) {
        QList<FileUrl> files;
        for (const char16_t *path : list)
            files.append(FileUrl::fromPath(QString::fromUtf16(path)));
        return files;
    };
    const Case cases[] = {
        {{}, {}},
        {{u"--at-login"_s, u"-appearance"_s, u"dark"_s, u"quillory://open?x=1"_s, u"notes.txt"_s},
         {.atLogin = true, .links = {u"quillory://open?x=1"_s}, .paths = paths({u"/work/here/notes.txt"})}},
        {{u"--"_s, u"--at-login"_s, u"-x"_s, u"file:///tmp/a%20b"_s, u"quillory:sort"_s, u"https://open"_s,
          u"../up/./x"_s, u"notes:2024.txt"_s},
         {.links = {u"quillory:sort"_s, u"https://open"_s},
          .paths = paths(
              {u"/work/here/--at-login", u"/work/here/-x", u"/tmp/a b", u"/work/up/x", u"/work/here/notes:2024.txt"})}},
        {{u"--service"_s, u"rename"_s, u"--"_s, u"quillory://sort?path=/a"_s, u"/b"_s},
         {.paths = paths({u"/work/here/quillory:/sort?path=/a", u"/b"}), .service = CommandLine::Service::rename}},
        {{u"--service"_s, u"rename-now"_s, u"--"_s, u"scan 1.pdf"_s},
         {.paths = paths({u"/work/here/scan 1.pdf"}), .service = CommandLine::Service::renameNow}},
        {{u"--service"_s, u"why"_s, u"--"_s, u"/a"_s}, {.paths = paths({u"/a"}), .service = CommandLine::Service::why}},
        {{u"--service"_s, u"sort"_s}, {.service = CommandLine::Service::sort}},
        {{u"--sort-folder"_s, u"Inbox"_s}, {.verb = CommandLine::Verb::sortFolder, .folder = u"/work/here/Inbox"_s}},
        {{u"--sort-downloads"_s}, {.verb = CommandLine::Verb::sortDownloads}},
        {{u"--find"_s, u"-tax letters"_s}, {.verb = CommandLine::Verb::find, .text = u"-tax letters"_s}},
        {{u"--screenshot"_s, u"shots"_s}, {.screenshots = u"/work/here/shots"_s}},
    };
    for (const Case &c : cases) {
        const auto parsed = CommandLine::parse(c.arguments, u"/work/here"_s);
        // The text after the check is built only when the check fails, so the error string is
        // asked for only when there is one.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << c.arguments.join(u' ').toStdString() << ": " << std::get<QString>(parsed).toStdString();
        EXPECT_EQ(std::get<CommandLine>(parsed), c.expected) << c.arguments.join(u' ').toStdString();
    }
}

TEST(CommandLine, BadUseIsToldWithTheUsage)
{
    // Gives an empty text when the arguments were accepted, which none of the expectations below
    // would take for an answer.
    const auto error = [](const QStringList &arguments) {
        const auto parsed = CommandLine::parse(arguments, u"/work/here"_s);
        return std::holds_alternative<QString>(parsed) ? std::get<QString>(parsed) : QString();
    };
    EXPECT_EQ(error({u"--sort-folder"_s}), u"Which folder should Quillory sort?"_s);
    // `--` isn't taken for the folder's name, so the question is asked here too, rather than the
    // usage shown.
    EXPECT_EQ(error({u"--sort-folder"_s, u"--"_s, u"/x"_s}), u"Which folder should Quillory sort?"_s);
    // A service has to be spelled as on the command line: `rename-now` is one, `renameNow` isn't.
    // A verb takes neither a path nor a second verb beside it, an option that needs a value can't
    // end the line, and an empty path is no path.
    for (const QStringList &arguments :
         {QStringList{u"--service"_s, u"delete"_s, u"--"_s, u"/a"_s},
          QStringList{u"--service"_s, u"renameNow"_s, u"--"_s, u"/a"_s}, QStringList{u"--find"_s},
          QStringList{u"--sort-downloads"_s, u"/a"_s}, QStringList{u"--sort-downloads"_s, u"--find"_s, u"x"_s},
          QStringList{u"--open-everything"_s}, QStringList{u"-appearance"_s}, QStringList{u"--"_s, u""_s},
          QStringList{u"--screenshot"_s}, QStringList{u"--screenshot"_s, u"shots"_s, u"--sort-downloads"_s}}) {
        const QString told = error(arguments);
        EXPECT_TRUE(told.contains(u"Usage: quillory"_s)) << arguments.join(u' ').toStdString() << told.toStdString();
    }
}

TEST(CommandLine, HelpAndVersionAreToldAlone)
{
    struct Case
    {
        QStringList arguments;
        QString told;
    };
    const Case cases[] = {{{u"--help"_s}, CommandLine::usage()},
                          {{u"-h"_s}, CommandLine::usage()},
                          {{u"--version"_s}, CommandLine::version()}};
    for (const Case &c : cases) {
        const auto parsed = CommandLine::parse(c.arguments, u"/work/here"_s);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << c.arguments.join(u' ').toStdString();
        // The text to print travels in the parsed command line, as no error: the caller prints it
        // and need not start anything.
        EXPECT_EQ(std::get<CommandLine>(parsed).told, c.told);
    }
    EXPECT_TRUE(QRegularExpression(u"^Quillory \\d+\\.\\d+\\.\\d+$"_s).match(CommandLine::version()).hasMatch())
        << CommandLine::version().toStdString();
    EXPECT_TRUE(CommandLine::usage().contains(u"--sort-folder DIR"_s));
    // Each option is valid alone, but together they are an error with its own opening sentence.
    const auto mixed = CommandLine::parse({u"--help"_s, u"--sort-downloads"_s}, u"/work/here"_s);
    ASSERT_TRUE(std::holds_alternative<QString>(mixed));
    EXPECT_TRUE(std::get<QString>(mixed).startsWith(u"--help and --version run alone."_s));
}

TEST(AppDoors, LinksGoFirstInTheirOrderThenThePaths)
{
    Shell shell;
    const FileUrl bill = shell.write(u"Inbox/bill.txt"_s);
    const FileUrl note = shell.write(u"Inbox/note.txt"_s);
    const FileUrl watched = shell.folder(u"Projects"_s);
    QStringList seen;
    // The signal may come more than once for one explanation. Repeats in a row are folded into one
    // entry, so the list tells the order and not the number of signals.
    QObject::connect(&shell.model->closerLooks(), &CloserLooks::explainingChanged, [&] {
        if (seen.isEmpty() || seen.last() != u"explained"_s)
            seen.append(u"explained"_s);
    });
    QObject::connect(&shell.model->watchedFolders(), &WatchedFolders::foldersChanged,
                     [&] { seen.append(u"watched"_s); });
    const int requests = shell.model->navigation().windowRequests();
    // The rename at once ends only after `open` has returned, so its signal has to be listened for
    // beforehand.
    QSignalSpy renamed(&shell.model->renameInPlace(), &RenameInPlace::renamedNow);

    // The first link names three places but explains only the first, `note`. The unknown host in
    // the last link is passed over without holding up the rest. The sender is the application
    // itself because of the rename at once, which is refused from others.
    shell.doors->open({Shell::link(QuilloryLink::Action::why, {note, bill, watched}),
                       Shell::link(QuilloryLink::Action::rename, {bill}),
                       Shell::link(QuilloryLink::Action::renameNow, {note}), u"quillory://nothing?path=/x"_s},
                      {watched}, AppDoors::Sender::itself);

    // The folder came as a path, so it is watched only after the links have been dealt with.
    EXPECT_EQ(seen, (QStringList{u"explained"_s, u"watched"_s}));
    ASSERT_TRUE(shell.model->closerLooks().explaining());
    EXPECT_EQ(shell.model->closerLooks().explaining()->url, note);
    const RenameSession *review = shell.model->renameInPlace().session();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->items().size(), 1);
    EXPECT_EQ(review->items().first().original, bill);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renamed.size() == 1; }, test::patience()));
    // The scripted engine puts "Named" before the old name: `note.txt` becomes `Named note.txt`.
    EXPECT_TRUE(QFile::exists(note.parent().appending(u"Named note.txt"_s).path()));
    EXPECT_EQ(shell.model->watchedFolders().folders().last(), watched);
    EXPECT_GT(shell.model->navigation().windowRequests(), requests);
    // The explanation is there at once, but its proposal comes later, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.model->closerLooks().explaining()->proposal.has_value(); },
                                test::patience()));
}

TEST(AppDoors, TheOpenHostOnlyBringsTheWindowForward)
{
    Shell shell;
    const int requests = shell.model->navigation().windowRequests();
    const SidebarItem shown = shell.model->navigation().selection();

    shell.doors->open({u"quillory://open?x=1"_s, u"quillory://OPEN"_s, u"other://open/path?path=/a"_s}, {},
                      AppDoors::Sender::other);

    // Two of the three links count: the host is matched without regard to case, and the link of
    // another scheme is passed over though its host is `open`.
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 2);
    EXPECT_EQ(shell.model->renameInPlace().session(), nullptr);
    EXPECT_FALSE(shell.model->closerLooks().explaining());
    EXPECT_EQ(shell.model->navigation().selection(), shown);
}

TEST(AppDoors, FoldersAreRevealedWhileQuilloryIsTheViewerElseWatched)
{
    struct Case
    {
        bool viewer;
        bool withFile;
        bool revealed;
    };
    // As the viewer, folders alone are revealed in the browser. When another program is the viewer
    // they are watched instead. A file among them turns the whole request into a sort, so the
    // folders are watched even while Quillory is the viewer.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        Shell shell;
        shell.viewer = c.viewer;
        const FileUrl first = shell.folder(u"Letters"_s);
        const FileUrl target = shell.folder(u"Elsewhere/Photos"_s);
        // The second folder is given through a symbolic link, which has to count as a folder;
        // taken for a file, it would turn the first case from revealing to sorting.
        ASSERT_TRUE(QFile::link(target.path(), shell.home.filePath(u"Photos"_s)));
        const FileUrl second = FileUrl::fromPath(shell.home.filePath(u"Photos"_s));
        QList<FileUrl> paths{first, second};
        if (c.withFile)
            paths.append(shell.write(u"Letters/letter.txt"_s));

        shell.doors->open({}, paths, AppDoors::Sender::other);

        EXPECT_EQ(shell.model->watchedFolders().folders().contains(first), !c.revealed) << c.viewer << c.withFile;
        EXPECT_EQ(shell.model->navigation().selection().kind() == SidebarItem::Page::browse, c.revealed)
            << c.viewer << c.withFile;
        // The file is sorted in the background, and its leaving the old place shows that this was
        // done.
        if (c.withFile)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(paths.last().path()); }, test::patience()));
    }
}

TEST(AppDoors, ServicesHandTheirFilesOnEvenWhenThereAreNone)
{
    Shell shell;
    const FileUrl folder = shell.folder(u"Scans"_s);
    const FileUrl scan = shell.write(u"Scans/scan.pdf"_s);

    // No value means that the request was taken: having no files is not a refusal, it only opens
    // nothing.
    EXPECT_EQ(shell.doors->service(CommandLine::Service::rename, {}, AppDoors::Sender::other), std::nullopt);
    EXPECT_EQ(shell.model->renameInPlace().session(), nullptr) << "no file, no review";
    // The folder is dropped from the review, which below holds the scan alone.
    shell.doors->service(CommandLine::Service::rename, {folder, scan}, AppDoors::Sender::other);
    shell.doors->service(CommandLine::Service::sort, {folder}, AppDoors::Sender::other);

    const RenameSession *review = shell.model->renameInPlace().session();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->items().size(), 1);
    EXPECT_EQ(review->items().first().original, scan);
    EXPECT_TRUE(shell.model->watchedFolders().folders().contains(folder));
}

// The file manager's other two commands go as their links would: "why" explains the first file (with none it only
// brings the window), and a rename at once is taken from the file manager's start but refused from anyone else.
TEST(AppDoors, TheRenameAtOnceAndWhyServicesGoAsTheirLinks)
{
    Shell shell;
    const FileUrl note = shell.write(u"Inbox/note.txt"_s);
    const FileUrl bill = shell.write(u"Inbox/bill.txt"_s);
    const int requests = shell.model->navigation().windowRequests();

    EXPECT_EQ(shell.doors->service(CommandLine::Service::why, {}, AppDoors::Sender::other), std::nullopt);
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 1);
    EXPECT_FALSE(shell.model->closerLooks().explaining());
    EXPECT_EQ(shell.doors->service(CommandLine::Service::why, {bill, note}, AppDoors::Sender::other), std::nullopt);
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 2);
    ASSERT_TRUE(shell.model->closerLooks().explaining());
    EXPECT_EQ(shell.model->closerLooks().explaining()->url, bill);

    QSignalSpy renamed(&shell.model->renameInPlace(), &RenameInPlace::renamedNow);
    // A refusal comes back as the sentence to tell; a request that was taken gives no value.
    EXPECT_EQ(shell.doors->service(CommandLine::Service::renameNow, {note}, AppDoors::Sender::other),
              u"Only Quillory itself may rename files without asking."_s);
    // Checked along with the refusal, since a rename that had begun would end only later and leave
    // no changed file to see yet.
    EXPECT_FALSE(shell.model->renameInPlace().renamingNow());
    EXPECT_EQ(shell.doors->service(CommandLine::Service::renameNow, {note}, AppDoors::Sender::fileManager),
              std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renamed.size() == 1; }, test::patience()));
    EXPECT_TRUE(QFile::exists(note.parent().appending(u"Named note.txt"_s).path()));
    EXPECT_TRUE(QFile::exists(bill.path()));
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 2) << "a rename at once stays in the background";
}

// The file manager's start is told by its process chain: this program, started by a program file named "nautilus" or
// "dolphin", directly or through a script's shell.
TEST(AppDoors, TheFileManagersStartIsToldByItsProcessChain)
{
    using Process = ProcessChain::Process;
    // The path of the running test program as the kernel gives it. The chain starts with this
    // program, so the made-up process 100 has to carry the same path.
    const QString self = QFile::symLinkTarget(u"/proc/self/exe"_s);
    // Stands in for the system's process table: a process that isn't in the map gives no value, so
    // a walk up the parents ends there.
    const auto chain = [](QMap<pid_t, Process> table) {
        return [table](pid_t pid) { return table.contains(pid) ? std::optional(table.value(pid)) : std::nullopt; };
    };
    using enum AppDoors::Sender;
    // Process 100 is this program and its parent, 50, is the file manager. In the next chain a
    // shell, 60, stands between the two and is stepped over.
    EXPECT_EQ(AppDoors::senderOf(100, chain({{100, {self, 50}}, {50, {u"/usr/bin/dolphin"_s, 1}}})), fileManager);
    EXPECT_EQ(AppDoors::senderOf(
                  100, chain({{100, {self, 60}}, {60, {u"/usr/bin/dash"_s, 50}}, {50, {u"/usr/bin/nautilus"_s, 1}}})),
              fileManager);
    EXPECT_EQ(AppDoors::senderOf(100, chain({{100, {self, 50}}, {50, {u"/usr/bin/thunar"_s, 1}}})), other);
    // Called without a lookup of its own, this reads the real processes.
    EXPECT_EQ(AppDoors::senderOf(::getpid()), other) << "no file manager started these tests";
}

TEST(Intents, DialogsCountTheFilesAndTellWhatFailed)
{
    const auto failure = std::make_exception_ptr(
        MoveFailure(std::make_error_code(std::errc::permission_denied), u"“a.pdf” can't be moved."_s));
    // Nothing was sorted and one file failed, which must not read like a folder with nothing to
    // do.
    const SortRuns::SortedNow failedOne{0, {{FileUrl::fromPath(u"/w/a.pdf"_s), failure}}};
    struct Case
    {
        SortRuns::SortedNow done;
        QString folder;
        QString downloads;
    };
    // The count decides between "file" and "files". Downloads have a sentence of their own for 0,
    // used only when nothing failed; with a failure the count is told, followed by the failure's
    // own message.
    const Case cases[] = {
        {{1, {}}, u"Sorted 1 file in Inbox."_s, u"Sorted 1 file in Downloads."_s},
        {{0, {}}, u"Sorted 0 files in Inbox."_s, u"Your Downloads are already in order."_s},
        {{3, {}}, u"Sorted 3 files in Inbox."_s, u"Sorted 3 files in Downloads."_s},
        {failedOne, u"Sorted 0 files in Inbox. “a.pdf” can't be moved."_s,
         u"Sorted 0 files in Downloads. “a.pdf” can't be moved."_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SortFolderIntent::dialog(c.done, u"Inbox"_s), c.folder);
        EXPECT_EQ(SortDownloadsIntent::dialog(c.done), c.downloads);
    }
}

TEST(Intents, SortAFolderAndDownloadsWithoutTheWindow)
{
    Shell shell;
    const FileUrl inbox = shell.folder(u"Inbox"_s);
    shell.write(u"Inbox/bill.txt"_s);
    const auto downloads = UserFolders::downloads();
    // The test writes and sorts files in this folder, so it goes on only when there is one and it
    // lies in the home folder.
    ASSERT_TRUE(downloads && downloads->path().startsWith(QDir::homePath()));
    QDir().mkpath(downloads->path());
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) {
        QFile file(downloads->appending(name).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Minutes of the garden club.\n");
        // Written out before the time is set, since bytes still in the buffer would be written
        // later and make the file new again.
        file.flush();
        // A file changed just now is taken for one still being written and wouldn't be sorted, so
        // its time is put back by a minute.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    const int requests = shell.model->navigation().windowRequests();

    EXPECT_EQ(test::await(SortFolderIntent{inbox}.perform(*shell.model)),
              (IntentResult{1, u"Sorted 1 file in Inbox."_s}));
    // The bill has already left the folder's top level, so a second run counts nothing; the same
    // holds for the Downloads below.
    EXPECT_EQ(test::await(SortFolderIntent{inbox}.perform(*shell.model)),
              (IntentResult{0, u"Sorted 0 files in Inbox."_s}));
    EXPECT_EQ(test::await(SortDownloadsIntent().perform(*shell.model)),
              (IntentResult{3, u"Sorted 3 files in Downloads."_s}));
    EXPECT_EQ(test::await(SortDownloadsIntent().perform(*shell.model)),
              (IntentResult{0, u"Your Downloads are already in order."_s}));
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests);
    // Caught by hand, not with a macro, because the question's text is checked as well. The
    // failure inside is reached only when the sort didn't throw.
    try {
        test::await(SortFolderIntent().perform(*shell.model));
        ADD_FAILURE() << "a sort without a folder ran";
    } catch (const IntentNeedsValue &question) {
        EXPECT_STREQ(question.what(), "Which folder should Quillory sort?");
    }
}

// A sort from the command line and a drop to sort are batches like any other: on their folder's page, the menu's
// "Undo Last Sort" puts every file of the batch back.
TEST(Intents, TheMenuUndoesASortFromTheCommandLineOrADropWhole)
{
    struct Case
    {
        const char *name;
        std::function<void(AppModel &, const FileUrl &inbox, const QList<FileUrl> &files)> sort;
    };
    const Case cases[] = {
        {"command line",
         [](AppModel &model, const FileUrl &inbox, const QList<FileUrl> &) {
             EXPECT_EQ(test::await(SortFolderIntent{inbox}.perform(model)).value, 2);
         }},
        {"drop",
         [](AppModel &model, const FileUrl &, const QList<FileUrl> &files) { model.sortRuns().receive(files); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        const FileUrl inbox = shell.folder(u"Inbox"_s);
        const QList<FileUrl> files{shell.write(u"Inbox/bill.txt"_s), shell.write(u"Inbox/memo.txt"_s)};
        shell.model->watchedFolders().setFolders({inbox});
        // The undo goes by the page that is shown, so the folder is watched and selected before
        // anything is sorted.
        shell.model->navigation().setSelection(SidebarItem::folderPage(inbox));
        c.sort(*shell.model, inbox, files);
        // A reference to the model's live list, so that the waits below see entries arrive and
        // change.
        const auto &history = shell.model->historyKeeping().history();
        ASSERT_TRUE(QTest::qWaitFor([&] { return history.size() == 2; }, test::patience()));
        // Two entries alone don't show that the files moved, so their old places are checked too
        // before the undo.
        ASSERT_FALSE(QFile::exists(files[0].path()) || QFile::exists(files[1].path()));

        // The commands object lasts for this one line, while the undo goes on in the model and is
        // waited for below.
        AppCommands(*shell.model, {}).undoLastSort();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // An undone entry stays in the history and is marked, so the number of entries
                // doesn't tell whether the undo is complete.
                return std::all_of(history.cbegin(), history.cend(), [](const auto &entry) { return entry.undone; });
            },
            test::patience()));
        EXPECT_TRUE(QFile::exists(files[0].path()) && QFile::exists(files[1].path()));
    }
}

TEST(Intents, FindFilesBringsTheWindowWithTheQuestionUnchanged)
{
    Shell shell;
    const int requests = shell.model->navigation().windowRequests();
    const QString question = u"  Tax letters from 2023 "_s;

    // An empty result, with neither number nor sentence: the answer is the window itself, which
    // opens on the question.
    EXPECT_EQ(test::await(FindFilesIntent{question}.perform(*shell.model)), IntentResult());

    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 1);
    EXPECT_EQ(shell.model->searchEntry().searchText(), question);
    EXPECT_THROW(test::await(FindFilesIntent().perform(*shell.model)), IntentNeedsValue);
}

// The shell's service claimed on a bus of the test's own, not yet served; "Inbox" holds one file to sort.
struct OnBus : Shell
{
    // The base is built before the members, so its folder is already there to put `inbox` in.
    OnBus() : inbox(folder(u"Inbox"_s))
    {
        write(u"Inbox/bill.txt"_s);
        // A constructor can't end a test, so the outcome is kept for each test to assert. It is
        // false when the bus didn't start or the name was not to be had.
        claimed = bus.isRunning() && service.claim(bus.connect(u"application"_s));
    }

    test::PrivateBus bus;
    FileUrl inbox;
    // Destroyed before the base's doors and model, which it refers to once it is served, and
    // before the bus it is claimed on.
    AppService service;
    bool claimed = false;
};

// A sort still unanswered when the application quits is told it stopped, in words, not left to the bus's error.
TEST(AppService, ASortUnansweredAtQuitIsToldItStopped)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    QDBusConnection client = shell.bus.connect(u"client"_s);
    // The service isn't served in this test, so the sort has no model to run on and its call stays
    // open.
    const QDBusPendingCall sorting = client.asyncCall(appCall(u"SortFolder"_s, {shell.inbox.path()}));
    // Calls reach the service in order: once this one is answered, the sort waits there for the model.
    EXPECT_EQ(wait(client.asyncCall(appCall(u"Activate"_s, {}))).type(), QDBusMessage::ReplyMessage);
    shell.service.answerStoppedSorts();
    const QDBusMessage stopped = wait(sorting);
    EXPECT_EQ(stopped.errorName(), u"com.quillory.app.Error.Stopped"_s);
    EXPECT_EQ(stopped.errorMessage(), u"Quillory stopped before sorting; nothing was moved."_s);
}

TEST(AppService, OneOwnerPerBusAndCallsFromClients)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    const FileUrl &inbox = shell.inbox;
    test::PrivateBus &bus = shell.bus;
    AppService second;
    // The bus name has one owner at a time, so a second service on another connection can't have
    // it.
    EXPECT_FALSE(second.claim(bus.connect(u"second"_s)));
    QDBusConnection client = bus.connect(u"client"_s);

    // Calls that come before the model is served wait for it.
    const int requests = shell.model->navigation().windowRequests();
    EXPECT_EQ(wait(client.asyncCall(appCall(u"Activate"_s, {}))).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests);
    // The earlier call was answered right away, but its effect was kept back: only now does the
    // window come forward, once.
    shell.service.serve(*shell.doors, *shell.model);
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 1);

    const QDBusMessage opened = wait(client.asyncCall(appCall(u"Open"_s, {QStringList{}, QStringList{inbox.path()}})));
    EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
    EXPECT_TRUE(shell.model->watchedFolders().folders().contains(inbox));
    // A relative path would count from the caller's folder, which the call doesn't carry, so it is
    // refused and not resolved.
    const QDBusMessage relative = wait(client.asyncCall(appCall(u"Open"_s, {QStringList{}, QStringList{u"Inbox"_s}})));
    EXPECT_EQ(relative.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s);
    const QDBusMessage unknown = wait(client.asyncCall(appCall(u"Service"_s, {u"delete"_s, QStringList{}})));
    EXPECT_EQ(unknown.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s);

    const QDBusMessage sorted = wait(client.asyncCall(appCall(u"SortFolder"_s, {inbox.path()})));
    // The reply holds two values, the number of files sorted and the sentence that tells it.
    EXPECT_EQ(sorted.arguments(), (QVariantList{1, u"Sorted 1 file in Inbox."_s}))
        << sorted.errorMessage().toStdString();
    // An empty string stands for a folder that wasn't given. The caller gets the question under an
    // error name of its own, so it can tell this from a refusal.
    const QDBusMessage asked = wait(client.asyncCall(appCall(u"SortFolder"_s, {u""_s})));
    EXPECT_EQ(asked.errorName(), u"com.quillory.app.Error.NeedsValue"_s);
    EXPECT_EQ(asked.errorMessage(), u"Which folder should Quillory sort?"_s);
}

// What each door says to a place: the refusal's sentence, empty when it took the request.
using Door = std::function<QString(const FileUrl &place)>;

// Gives an empty text when the call was taken. An error of another name than AccessDenied fails
// the test here, though its message is still returned.
QString refusedOnBus(QDBusConnection &client, const QDBusMessage &call)
{
    const QDBusMessage reply = wait(client.asyncCall(call));
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    EXPECT_EQ(reply.errorName(), u"org.freedesktop.DBus.Error.AccessDenied"_s) << reply.errorMessage().toStdString();
    return reply.errorMessage();
}

TEST(AppService, EveryDoorRefusesHiddenHomeAndSystemPlacesAndMovesNothing)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    shell.service.serve(*shell.doors, *shell.model);
    QDBusConnection client = shell.bus.connect(u"client"_s);
    const FileUrl secret = shell.write(u".secret/bill.txt"_s);
    // The link's own name isn't hidden, so it can be refused only by looking at where it leads.
    ASSERT_TRUE(QFile::link(secret.parent().path(), shell.home.filePath(u"Letters"_s)));
    // Made when it isn't there, so that it is refused for being the home folder and not for being
    // absent.
    ASSERT_TRUE(QDir().mkpath(QDir::homePath()));
    const QList<FileUrl> refused{secret.parent(), secret, FileUrl::fromPath(QDir::homePath()),
                                 FileUrl::fromPath(u"/etc"_s), FileUrl::fromPath(shell.home.filePath(u"Letters"_s))};

    const auto call = [&](const QString &member, const QVariantList &arguments) {
        return refusedOnBus(client, appCall(member, arguments));
    };
    const auto linked = [](QuilloryLink::Action action, const FileUrl &place) {
        return QStringList{Shell::link(action, {place})};
    };
    const auto direct = [](std::optional<QString> refusal) { return refusal.value_or(QString()); };
    // Brings doors of three kinds to one form: those on the bus refuse with an error reply, the
    // direct calls with an optional sentence, and the intent with an exception. A door added to
    // the application belongs in this table too.
    const std::pair<const char *, Door> doors[] = {
        {"Open a path",
         [&](const FileUrl &p) {
             return call(u"Open"_s, {QStringList(), QStringList{p.path()}});
         }},
        {"Open a sort link",
         [&](const FileUrl &p) {
             return call(u"Open"_s, {linked(QuilloryLink::Action::sort, p), QStringList()});
         }},
        {"Open a rename link",
         [&](const FileUrl &p) {
             return call(u"Open"_s, {linked(QuilloryLink::Action::rename, p), QStringList()});
         }},
        {"Open a rename-now link",
         [&](const FileUrl &p) {
             // This client may not rename at once in any place, yet the loop below expects a
             // sentence that names the place: the place is judged before the sender.
             return call(u"Open"_s, {linked(QuilloryLink::Action::renameNow, p), QStringList()});
         }},
        {"Service sort",
         [&](const FileUrl &p) {
             return call(u"Service"_s, {u"sort"_s, QStringList{p.path()}});
         }},
        {"Service rename",
         [&](const FileUrl &p) {
             return call(u"Service"_s, {u"rename"_s, QStringList{p.path()}});
         }},
        {"Service rename-now",
         [&](const FileUrl &p) {
             return call(u"Service"_s, {u"rename-now"_s, QStringList{p.path()}});
         }},
        {"Service why",
         [&](const FileUrl &p) {
             return call(u"Service"_s, {u"why"_s, QStringList{p.path()}});
         }},
        {"SortFolder", [&](const FileUrl &p) { return call(u"SortFolder"_s, {p.path()}); }},
        {"command-line paths",
         [&](const FileUrl &p) { return direct(shell.doors->open({}, {p}, AppDoors::Sender::other)); }},
        {"command-line service",
         [&](const FileUrl &p) {
             return direct(shell.doors->service(CommandLine::Service::sort, {p}, AppDoors::Sender::other));
         }},
        {"the file manager's rename at once",
         [&](const FileUrl &p) {
             // The file manager is allowed to rename at once, so here the place alone can be the
             // reason for a refusal.
             return direct(shell.doors->service(CommandLine::Service::renameNow, {p}, AppDoors::Sender::fileManager));
         }},
        {"command-line --sort-folder",
         [&](const FileUrl &p) {
             try {
                 // A refused folder makes the intent throw, and what it throws holds the sentence.
                 // When it returns, the door has taken the place.
                 test::await(SortFolderIntent{p}.perform(*shell.model));
                 return QString();
             } catch (const IntentRefused &refusal) {
                 return QString::fromUtf8(refusal.what());
             }
         }},
    };
    // Taken before any door is tried, as the list need not be empty at the start.
    const QList<FileUrl> folders = shell.model->watchedFolders().folders();
    QSignalSpy renamed(&shell.model->renameInPlace(), &RenameInPlace::renamedNow);

    // Each of the 13 doors is tried with each of the 5 places, 65 tries in all. The refusal has to
    // name the place as it was given, which for the link is its own path and not its target's.
    for (const auto &[name, door] : doors)
        for (const FileUrl &place : refused)
            EXPECT_TRUE(door(place).contains(place.path())) << name << " took " << place.path().toStdString();

    EXPECT_EQ(shell.model->watchedFolders().folders(), folders);
    EXPECT_EQ(shell.model->renameInPlace().session(), nullptr);
    EXPECT_FALSE(shell.model->renameInPlace().renamingNow());
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_TRUE(QFile::exists(secret.path()));
    // Showing a folder in the file browser sorts nothing: it stays open everywhere.
    shell.viewer = true;
    // The empty text means that the call was taken: the same hidden folder was refused above while
    // `viewer` was false.
    EXPECT_EQ(call(u"Open"_s, {QStringList(), QStringList{secret.parent().path()}}), QString());
    EXPECT_EQ(shell.model->navigation().selection().kind(), SidebarItem::Page::browse);
    // After all the refusals an ordinary folder is still sorted, so the doors refuse by the place
    // and not everything.
    const QDBusMessage sorted = wait(client.asyncCall(appCall(u"SortFolder"_s, {shell.inbox.path()})));
    EXPECT_EQ(sorted.arguments(), (QVariantList{1, u"Sorted 1 file in Inbox."_s}))
        << sorted.errorMessage().toStdString();
    EXPECT_TRUE(QFile::exists(secret.path()));
}

// Renaming at once is the application's own call: dbus-send, another connection of this very process and a first
// start's own command line are refused, and nothing of their request is done.
TEST(AppService, RenamesAtOnceOnlyForItself)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    shell.service.serve(*shell.doors, *shell.model);
    const QString link = Shell::link(QuilloryLink::Action::renameNow, {shell.inbox.appending(u"bill.txt"_s)});
    const QString refused = u"Only Quillory itself may rename files without asking."_s;
    QSignalSpy renamed(&shell.model->renameInPlace(), &RenameInPlace::renamedNow);

    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // `dbus-send --session` finds its bus through this variable, so the call reaches the test's
    // own bus and not the one of the desktop.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, shell.bus.address());
    other.setProcessEnvironment(environment);
    QSignalSpy ended(&other, &QProcess::finished);
    // The method takes two lists, first the links and then the paths. The path would be taken by
    // itself; it is there to show that a refusal covers the whole call.
    other.start(u"dbus-send"_s,
                {u"--session"_s, u"--print-reply"_s, u"--dest=com.quillory.app"_s, u"/com/quillory/app"_s,
                 u"com.quillory.app.Open"_s, u"array:string:"_s + link, u"array:string:"_s + shell.inbox.path()});
    ASSERT_TRUE(ended.wait(test::patience()));
    // `dbus-send` ends with a failure when the reply is an error, and prints the error's name.
    EXPECT_NE(other.exitCode(), 0);
    EXPECT_TRUE(other.readAllStandardError().contains("org.freedesktop.DBus.Error.AccessDenied"));

    QDBusConnection client = shell.bus.connect(u"client"_s);
    EXPECT_EQ(refusedOnBus(client, appCall(u"Open"_s, {QStringList{link}, QStringList{shell.inbox.path()}})), refused);
    EXPECT_EQ(refusedOnBus(client, appCall(u"Service"_s, {u"rename-now"_s, QStringList{shell.inbox.path()}})), refused);
    EXPECT_EQ(shell.doors->open({link}, {shell.inbox}, AppDoors::Sender::other), refused);
    // A rename at once runs in the background, so both a running one and a finished one are ruled
    // out.
    EXPECT_FALSE(shell.model->renameInPlace().renamingNow());
    EXPECT_TRUE(renamed.isEmpty());
    EXPECT_FALSE(shell.model->watchedFolders().folders().contains(shell.inbox))
        << "nothing of a refused request is done";

    // The same connection name that `OnBus` claimed the service on, so the call comes from the
    // application's own connection, and the link that was refused above is taken.
    QDBusConnection itself = shell.bus.connect(u"application"_s);
    const QDBusMessage taken = wait(itself.asyncCall(appCall(u"Open"_s, {QStringList{link}, QStringList()})));
    EXPECT_EQ(taken.type(), QDBusMessage::ReplyMessage) << taken.errorMessage().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return renamed.size() == 1; }, test::patience()));
    // The one signal carries the list of the entries made, here a single one.
    EXPECT_EQ(renamed.first().first().value<QList<HistoryEntry>>().size(), 1);
    EXPECT_TRUE(QFile::exists(shell.inbox.appending(u"Named bill.txt"_s).path()));
    ASSERT_EQ(shell.model->historyKeeping().history().size(), 1);
    EXPECT_EQ(shell.model->historyKeeping().history().first().from, shell.inbox.appending(u"bill.txt"_s));
}

// The file manager's "Smart Rename" runs the built `quillory --service rename`, which hands the files to the running
// application: its review opens there, over the regular files only.
TEST(Quillory, TheRenameServiceOpensTheReviewInTheRunningOne)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    shell.service.serve(*shell.doors, *shell.model);
    const FileUrl bill = shell.inbox.appending(u"bill.txt"_s);
    // Counts how often the review changes, so a request handed over twice would show.
    QSignalSpy reviewed(&shell.model->renameInPlace(), &RenameInPlace::sessionChanged);

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, shell.bus.address());
    start.setProcessEnvironment(environment);
    QSignalSpy ended(&start, &QProcess::finished);
    start.start(QStringLiteral(QUILLORY_PROGRAM),
                {u"--service"_s, u"rename"_s, u"--"_s, shell.inbox.path(), bill.path()});
    // The program's call is answered by the service in this process, so the wait has to keep the
    // event loop running. With `waitForFinished` the call couldn't be answered while the program
    // waits for its answer.
    ASSERT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();

    // Not waited for: by the time the program has ended, its request has been carried out here.
    ASSERT_EQ(reviewed.size(), 1);
    const RenameSession *review = shell.model->renameInPlace().session();
    ASSERT_NE(review, nullptr);
    // The folder was handed over as well, but only the regular file is reviewed.
    ASSERT_EQ(review->items().size(), 1);
    EXPECT_EQ(review->items().first().original, bill);
    EXPECT_TRUE(QTest::qWaitFor([&] { return review->ready(); }, test::patience()));
    EXPECT_TRUE(QFile::exists(bill.path())) << "a review renames nothing by itself";
}

TEST(RemoteStart, HandsTheCommandLineToTheRunningOne)
{
    OnBus shell;
    ASSERT_TRUE(shell.claimed);
    shell.service.serve(*shell.doors, *shell.model);
    // The path leads to no program, so a run that tried to start another application couldn't
    // succeed; the answers below come from the running one.
    const RemoteStart::Starter never{u"/nonexistent/quillory"_s};
    const auto run = [&](const QStringList &arguments) {
        // `Inbox` is resolved against the home folder while parsing, so the running application
        // gets a full path. `std::get` throws when the arguments are bad, so they have to be valid
        // here.
        return RemoteStart::run(std::get<CommandLine>(CommandLine::parse(arguments, shell.home.path())),
                                shell.bus.connect(u"second start"_s), never);
    };

    const auto sorted = run({u"--sort-folder"_s, u"Inbox"_s});
    EXPECT_EQ(sorted.exitCode, 0) << sorted.standardError.toStdString();
    EXPECT_EQ(sorted.standardOutput, u"Sorted 1 file in Inbox."_s);
    // An empty text gets through the parser, unlike `--find` with nothing after it, which is bad
    // use. The running application asks the question, and the start ends with 1.
    const auto found = run({u"--find"_s, u""_s});
    EXPECT_EQ(found.exitCode, 1);
    EXPECT_EQ(found.standardError, u"What are you looking for?"_s);
    const int requests = shell.model->navigation().windowRequests();
    // A command line without arguments only brings the window of the running application forward.
    EXPECT_EQ(run({}).exitCode, 0);
    EXPECT_EQ(shell.model->navigation().windowRequests(), requests + 1);
}

TEST(FileManagerService, AnswersOnlyWhileTheViewerAndNeverTakesTheName)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    Shell shell;
    test::TempFolder lists;
    QDBusConnection other = bus.connect(u"other file manager"_s);
    // Another program holds the name before the service is made, so the service can't have it at
    // first, although Quillory is the viewer.
    ASSERT_TRUE(other.registerService(u"org.freedesktop.FileManager1"_s));
    shell.viewer = true;
    FileManagerService service(
        *shell.doors, bus.connect(u"quillory"_s), [&] { return shell.viewer; }, QStringList{lists.path()});
    QSignalSpy owns(&service, &FileManagerService::ownsNameChanged);
    EXPECT_FALSE(service.ownsName());

    // The service doesn't take the name from its owner; it gets it once the owner gives it up.
    ASSERT_TRUE(other.unregisterService(u"org.freedesktop.FileManager1"_s));
    ASSERT_TRUE(owns.wait(test::patience()));
    EXPECT_TRUE(service.ownsName());

    const FileUrl letters = shell.folder(u"Letters"_s);
    // The web address can't be shown and is passed over, while the local folder after it is still
    // revealed. The last argument is the caller's startup id, left empty.
    const QDBusMessage shown = wait(other.asyncCall(
        QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                       u"org.freedesktop.FileManager1"_s, u"ShowItems"_s)
        << QStringList{u"https://example.org/x"_s, QUrl::fromLocalFile(letters.path()).toString()} << u""_s));
    EXPECT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
    EXPECT_EQ(shell.model->navigation().selection().kind(), SidebarItem::Page::browse);

    // Changed before the list is written: the written file makes the service ask again, and by
    // then the answer has to be no.
    shell.viewer = false;
    lists.write(u"mimeapps.list"_s, "[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop\n");
    ASSERT_TRUE(owns.wait(test::patience()));
    EXPECT_FALSE(service.ownsName());
    // Asked of the bus itself, since a changed flag in the service alone wouldn't show that the
    // name was given back.
    EXPECT_FALSE(other.interface()->isServiceRegistered(u"org.freedesktop.FileManager1"_s).value());
}

TEST(Quillory, ASecondStartHandsItsLinkOverAndEnds)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::TempFolder profile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    // Keeps the started program to a profile in the temporary folder.
    environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The line looked for below is logged at the info level of this category, so it is turned on
    // by name.
    environment.insert(u"QT_LOGGING_RULES"_s, u"quillory.shell.info=true"_s);
    const auto quillory = [&](QProcess &process, const QStringList &arguments) {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLORY_PROGRAM), arguments);
    };
    QDBusConnection watching = bus.connect(u"watching"_s);
    // The name's appearing on the bus shows that the first program can take calls. The second is
    // started only after that, so that it finds one to hand its link to.
    QDBusServiceWatcher watcher(u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);

    QProcess first;
    quillory(first, {u"--at-login"_s});
    ASSERT_TRUE(registered.wait(test::patience()));

    QProcess second;
    quillory(second, {u"quillory://open?x=1"_s});
    QSignalSpy secondEnded(&second, &QProcess::finished);
    ASSERT_TRUE(secondEnded.wait(test::patience()));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    QByteArray told;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Reading empties the process's buffer and a line may come in pieces, so what was read
            // is gathered before it is searched.
            told += first.readAllStandardError();
            return told.contains("Handed over: 1 links and 0 paths");
        },
        test::patience()))
        << told.toStdString();

    // Whoever runs the `quillory` command may hand links over, but not a rename at once; nor a hidden folder.
    const auto ends = [&](const QStringList &arguments) {
        QProcess start;
        quillory(start, arguments);
        // Made after the start without missing anything: the signal is sent from the event loop,
        // which runs only in the wait.
        QSignalSpy ended(&start, &QProcess::finished);
        EXPECT_TRUE(ended.wait(test::patience()));
        return std::pair{start.exitCode(), QString::fromUtf8(start.readAllStandardError())};
    };
    const FileUrl note = FileUrl::fromPath(profile.write(u"Inbox/note.txt"_s, "A note.\n"));
    const auto renamed = ends({*QuilloryLink::make(QuilloryLink::Action::renameNow, {note})});
    EXPECT_EQ(renamed.first, 1);
    EXPECT_TRUE(renamed.second.contains(u"Only Quillory itself may rename files without asking."_s))
        << renamed.second.toStdString();
    // The folder was never made; its name, beginning with a dot, is enough for the refusal.
    const auto hidden = ends({u"--service"_s, u"sort"_s, u"--"_s, profile.filePath(u".hidden"_s)});
    EXPECT_EQ(hidden.first, 1);
    EXPECT_TRUE(hidden.second.contains(u"hidden"_s)) << hidden.second.toStdString();

    QProcess asking;
    quillory(asking, {u"--sort-folder"_s});
    QSignalSpy askingEnded(&asking, &QProcess::finished);
    ASSERT_TRUE(askingEnded.wait(test::patience()));
    // Arguments that can't be used end with 2, while a request that the running application
    // refuses ends with 1, as above.
    EXPECT_EQ(asking.exitCode(), 2);
    EXPECT_TRUE(asking.readAllStandardError().contains("Which folder should Quillory sort?\n"));

    QSignalSpy firstEnded(&first, &QProcess::finished);
    // Asks the program to end; it is waited for, so that it isn't still using the bus and the
    // profile when they go.
    first.terminate();
    ASSERT_TRUE(firstEnded.wait(test::patience()));
}

// A sort made by `quillory --sort-folder` before its folder was watched is undone by the menu's "Undo Last Sort" on
// that folder's page after a restart, the card folders it made going with it; then the item has nothing left to undo.
TEST(Quillory, TheMenuUndoesACommandLineSortAfterARestart)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::TempFolder home;
    const QString profile = home.filePath(u"profile"_s);
    const FileUrl inbox = test::folderIn(home, u"Inbox"_s);
    QList<FileUrl> files;
    for (const QString &name : {u"invoice-2041.txt"_s, u"invoice-2042.txt"_s}) {
        // Written a minute ago: a file written just now is taken for a download still under way.
        QFile bill(home.write(u"Inbox/"_s + name, "Invoice " + name.toUtf8() + "\nTotal due 12.00 EUR\n"));
        // Opened for reading and writing, which keeps the content; the time can be set only on an
        // open file.
        ASSERT_TRUE(bill.open(QIODevice::ReadWrite));
        bill.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        files.append(FileUrl::fromPath(bill.fileName()));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QDBusConnection watching = bus.connect(u"watching"_s);
    QDBusServiceWatcher watcher(u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(QStringLiteral(QUILLORY_PROGRAM), {u"--at-login"_s});
    ASSERT_TRUE(registered.wait(test::patience()));

    QProcess sorting;
    sorting.setProcessEnvironment(environment);
    sorting.start(QStringLiteral(QUILLORY_PROGRAM), {u"--sort-folder"_s, inbox.path()});
    // A blocking wait is enough here, as the application that answers is a process of its own and
    // needs no event loop of this one.
    ASSERT_TRUE(sorting.waitForFinished(test::patience()));
    EXPECT_EQ(QString::fromUtf8(sorting.readAllStandardOutput()), u"Sorted 2 files in Inbox.\n"_s)
        << sorting.readAllStandardError().toStdString();
    running.terminate();
    // The first application has to be gone before the model below opens the same profile, so that
    // its history is complete on disk.
    ASSERT_TRUE(running.waitForFinished(test::patience()));
    ASSERT_FALSE(QFile::exists(files[0].path()) || QFile::exists(files[1].path()));
    // The folders that the sort made, noted so that the undo can be seen to remove them. Without
    // at least one, the check at the end would prove nothing.
    const QStringList cards = QDir(inbox.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(cards.isEmpty());

    // Started again over the same profile, now watching the folder and showing its page.
    auto services = AppModel::Services::test(profile);
    services.watchesAtStart = false;
    AppModel model(std::move(services));
    model.watchedFolders().setFolders({inbox});
    AppCommands commands(model, {});
    // The folder is watched by now, but the command also needs its page to be the one shown.
    EXPECT_FALSE(commands.canUndoLastSort()) << "not on the folder's page";
    model.navigation().setSelection(SidebarItem::folderPage(inbox));
    EXPECT_TRUE(commands.canUndoLastSort());
    commands.undoLastSort();
    const auto &history = model.historyKeeping().history();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(history.cbegin(), history.cend(), [](const auto &entry) { return entry.undone; }); },
        test::patience()));
    EXPECT_EQ(history.size(), 2);
    EXPECT_TRUE(QFile::exists(files[0].path()) && QFile::exists(files[1].path()));
    // Putting the files back isn't the whole undo: the folders made for them have to be gone as
    // well, leaving the inbox with no folder in it.
    EXPECT_EQ(QDir(inbox.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList())
        << cards.join(u' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !commands.canUndoLastSort(); }, test::patience()));
    // The history is flushed before the model and the temporary folder go.
    test::await(model.profile().history->flush());
}

// The help and the version are printed without any Quillory started; bad use ends with 2.
TEST(Quillory, HelpVersionAndBadUse)
{
    test::TempFolder profile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No socket exists at this address, so an option that needed the bus couldn't give the exact
    // output expected below.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + profile.filePath(u"no-bus"_s));
    environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString output;
        QString error;
    };
    // Both streams are compared whole: what was asked for goes to standard output, while a wrong
    // option leaves that empty and puts its line and the usage on standard error.
    const Case cases[] = {
        {{u"--help"_s}, 0, CommandLine::usage() + u'\n', {}},
        {{u"-h"_s}, 0, CommandLine::usage() + u'\n', {}},
        {{u"--version"_s}, 0, CommandLine::version() + u'\n', {}},
        {{u"--open-everything"_s}, 2, {}, u"Unknown option --open-everything.\n"_s + CommandLine::usage() + u'\n'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcess quillory;
        quillory.setProcessEnvironment(environment);
        quillory.start(QStringLiteral(QUILLORY_PROGRAM), c.arguments);
        ASSERT_TRUE(quillory.waitForFinished(test::patience()));
        EXPECT_EQ(quillory.exitCode(), c.exitCode);
        EXPECT_EQ(QString::fromUtf8(quillory.readAllStandardOutput()), c.output);
        EXPECT_EQ(QString::fromUtf8(quillory.readAllStandardError()), c.error);
    }
    // A started application would have left something in its profile, so an empty folder shows
    // that none ran.
    EXPECT_TRUE(QDir(profile.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "no application was started";
}

// With no Quillory running, a verb starts one in the background, prints its answer and ends; the one started for it
// ends too, having shown no window.
TEST(Quillory, AVerbStartsTheApplicationAndEndsWithItsAnswer)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::TempFolder profile;
    const QString inbox = profile.filePath(u"Inbox"_s);
    // The folder stays empty: the answer counts 0 files, and that is still a success with exit
    // code 0.
    ASSERT_TRUE(QDir().mkpath(inbox));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
    environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess verb;
    verb.setProcessEnvironment(environment);
    verb.start(QStringLiteral(QUILLORY_PROGRAM), {u"--sort-folder"_s, inbox});
    QSignalSpy ended(&verb, &QProcess::finished);
    ASSERT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(verb.exitCode(), 0) << verb.readAllStandardError().toStdString();
    EXPECT_EQ(verb.readAllStandardOutput(), "Sorted 0 files in Inbox.\n");

    QDBusConnection asking = bus.connect(u"asking"_s);
    QDBusServiceWatcher watcher(u"com.quillory.app"_s, asking, QDBusServiceWatcher::WatchForUnregistration);
    // The watch begins before the name is looked up, so an application that ends in between is
    // still noticed.
    QSignalSpy gone(&watcher, &QDBusServiceWatcher::serviceUnregistered);
    // When the name is already gone the first part is true and nothing is waited for, as no signal
    // would come; otherwise the wait ends with the application.
    EXPECT_TRUE(asking.interface()->isServiceRegistered(u"com.quillory.app"_s).value() == false ||
                gone.wait(test::patience()))
        << "the application started for the verb ends by itself";
}
