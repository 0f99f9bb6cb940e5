// Renaming in place: on its own with the scripted engine, an island that keeps what it was told in order and real
// files in a temporary folder; and as the model's part, into the history and the message.
#include "Model/RenameInPlace.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/UserMessage.h"

#include "ScriptedEngine.h"

#include "Async/FirstAnswer.h"
#include "History/HistoryStore.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps every call, in the order made.
class OrderedIsland final : public Island
{
public:
    // A count of 0 is kept as well: it is how a run takes its working sign back.
    void working(int files) override { told.append(u"working %1"_s.arg(files)); }
    // One line for each call, however many files it brings, with the new names joined by commas.
    // Two calls for two files would therefore look different from one call for both.
    void show(const QList<Sorted> &sorted) override
    {
        QStringList names;
        for (const Sorted &one : sorted)
            names.append(one.entry.to.fileName());
        told.append(u"show "_s + names.join(u", "_s));
    }
    void note(const QString &headline, const QString &detail) override
    {
        told.append(u"note "_s + headline + u" / "_s + detail);
    }
    // Neither this nor showSample leaves a trace, so comparing `told` says nothing about them.
    void markSeen() override {}
    void showSample() override {}

    QStringList told;
};

// The closes a finished review waits for, each let go by the test.
class Closes
{
public:
    // Gives out a pause that never ends by time. Each call notes the duration it was asked for and
    // then waits until letGo answers true or its token is cancelled, which answers false. The
    // returned function keeps `this`, so the Closes object has to outlive whoever holds it.
    Pause pause()
    {
        return [this](std::chrono::milliseconds duration, CancelToken token) -> QCoro::Task<bool> {
            asked.append(duration);
            // Shared by the waiting list, the cancel callback and the coroutine itself, so it
            // stays alive whichever of them finishes first. The lambda's captured `this` is used
            // only before the co_await, since the lambda may be gone by the time the coroutine
            // resumes.
            auto woken = std::make_shared<FirstAnswer<bool>>();
            m_waiting.append(woken);
            const int callback = token.onCancel([woken] { woken->give(false); });
            const bool done = co_await woken->wait();
            // Once the wait is over the callback has no more use, and leaving it would keep
            // `woken` alive with the token.
            token.removeCallback(callback);
            co_return done;
        };
    }
    void letGo()
    {
        // The list is emptied before the first answer is given. A coroutine that wakes may ask for
        // another pause at once, which would append to the list during the loop; a new pause like
        // that waits for the next letGo.
        for (const auto &waiting : std::exchange(m_waiting, {}))
            waiting->give(true);
        // Lets work posted to the event loop run before returning, so that tests can look at the
        // session straight after the call.
        QCoreApplication::processEvents();
    }

    QList<std::chrono::milliseconds> asked;

private:
    QList<std::shared_ptr<FirstAnswer<bool>>> m_waiting;
};

// A RenameInPlace wired to recorders and to values the test can change. Tests write files into
// `home`, tell `script` how the engine shall answer, start a run or a review, and then compare the
// folder with what was recorded, told and asked for.
struct Renaming
{
    Renaming()
    {
        // The opposite of what renaming needs. A file that gets its new name, in its own folder,
        // therefore shows that the run used its forced settings and not these.
        settings.renameFiles = false;
        settings.sortIntoFolders = true;
        settings.onlyUnclearNames = true;
        // Settings and showsIsland are handed over as functions, not values, so a test can still
        // change them after this constructor.
        rename = std::make_unique<RenameInPlace>(RenameInPlace::Sources{
            .settings = [this] { return settings; },
            .makeEngine = test::ScriptedEngine::maker(&script),
            .showsIsland = [this] { return showsIsland; },
            .island = island,
            .notices = notices,
            .record = [this](const QList<HistoryEntry> &entries) { recorded.append(entries); },
            .withSpring =
                [this](const char *spring, const std::function<void()> &change) {
                    // The change has to be called here, or what was meant to be animated would
                    // never happen. The spring's name is noted first.
                    springs.append(QString::fromLatin1(spring));
                    change();
                },
            .pause = closes.pause(),
        });
        QObject::connect(rename.get(), &RenameInPlace::told,
                         [this](const QString &sentence) { told.append(sentence); });
    }
    // A failed ASSERT can leave a test while the script still holds an answer. It is let go before
    // the members are destroyed.
    ~Renaming() { script.release(); }

    FileUrl write(const QString &name, const QByteArray &content = "A paper.\n") const
    {
        return FileUrl::fromPath(home.write(name, content));
    }
    FileUrl at(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    // Sorted by character code, which the expected lists rely on: capitals come before small
    // letters, so "Power bill.pdf" stands before "doc1.pdf", and a space comes before a dot, so
    // "Lease 2.pdf" stands before "Lease.pdf".
    QStringList names(const QString &folder = u"Inbox"_s) const
    {
        return QDir(home.filePath(folder)).entryList(QDir::Files, QDir::Name);
    }
    // Renames at once and waits until the run was told.
    QList<HistoryEntry> renameNow(const QList<FileUrl> &files)
    {
        QSignalSpy done(rename.get(), &RenameInPlace::renamedNow);
        rename->renameNow(files);
        // A run whose moves end before it looks for them is over before the call returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !done.isEmpty(); }, test::patience()));
        // The entries come from the latest signal. After a timeout the list is empty, with the
        // failure already noted above.
        return done.isEmpty() ? QList<HistoryEntry>() : done.last().first().value<QList<HistoryEntry>>();
    }
    // Opens a review and waits until every file is read.
    RenameSession *review(const QList<FileUrl> &files)
    {
        rename->openReview(files);
        RenameSession *session = rename->session();
        // A request without a regular file opens no session, so the pointer is checked before it
        // is used. The null is returned as it is, and callers assert on it.
        EXPECT_TRUE(session && QTest::qWaitFor([&] { return session->ready(); }, test::patience()));
        return session;
    }
    // Applies the review and waits until it is finished.
    void apply(RenameSession *session)
    {
        rename->apply();
        // Finished doesn't mean closed: the session stays open until closes.letGo(), so the caller
        // can go on using its pointer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->finished(); }, test::patience()));
    }

    test::TempFolder home;
    test::Script script;
    PellamSettings settings;
    bool showsIsland = true;
    std::shared_ptr<OrderedIsland> island = std::make_shared<OrderedIsland>();
    std::shared_ptr<RecordingNotices> notices = std::make_shared<RecordingNotices>();
    QList<QList<HistoryEntry>> recorded;
    QStringList told;
    QStringList springs;
    Closes closes;
    // Declared last so that it is destroyed first, while the script, settings, recorders and
    // closes that its sources refer to still exist.
    std::unique_ptr<RenameInPlace> rename;
};

} // namespace

TEST(RenameInPlace, KeepsOnlyRegularFilesAndForcesTheRenamingSettings)
{
    Renaming renaming;
    const FileUrl file = renaming.write(u"Inbox/scan.pdf"_s);
    const FileUrl folder = renaming.at(u"Inbox"_s);
    // Asserted, because without the link its path would be left out merely as a missing file and
    // the check below would prove nothing about links.
    ASSERT_TRUE(QFile::link(file.path(), renaming.home.filePath(u"Inbox/link.pdf"_s)));
    // A folder, a symbolic link, a missing path and a device are dropped. The link goes although
    // it points to a regular file.
    EXPECT_EQ(RenameInPlace::regularFiles({folder, renaming.at(u"Inbox/link.pdf"_s), renaming.at(u"Inbox/gone.pdf"_s),
                                           FileUrl::fromPath(u"/dev/null"_s), file}),
              QList<FileUrl>{file});

    PellamSettings chosen;
    chosen.renameFiles = false;
    chosen.sortIntoFolders = true;
    chosen.onlyUnclearNames = true;
    chosen.useAppleIntelligence = false;
    // Three settings are overruled, while useAppleIntelligence passes through: it stays the user's
    // choice.
    const PellamSettings forced = RenameInPlace::renamingSettings(chosen);
    EXPECT_TRUE(forced.renameFiles);
    EXPECT_FALSE(forced.sortIntoFolders);
    EXPECT_FALSE(forced.onlyUnclearNames);
    EXPECT_FALSE(forced.useAppleIntelligence);

    // A request of folders and links alone starts nothing: no working count, no engine, no task.
    renaming.rename->renameNow({folder, renaming.at(u"Inbox/link.pdf"_s)});
    renaming.rename->openReview({folder});
    EXPECT_TRUE(renaming.island->told.isEmpty());
    EXPECT_TRUE(renaming.script.made.isEmpty());
    EXPECT_FALSE(renaming.rename->renamingNow());
    EXPECT_EQ(renaming.rename->session(), nullptr);

    renaming.renameNow({file});
    ASSERT_EQ(renaming.script.made.size(), 1);
    EXPECT_EQ(renaming.script.made.first(), RenameInPlace::renamingSettings(renaming.settings));
    // The engine gets empty lessons for a renaming run.
    EXPECT_EQ(renaming.script.lessonsMade.first(), Lessons());
}

TEST(RenameInPlace, RenamesTheSureFilesAtOnceInOneBatchAndTellsTheIsland)
{
    Renaming renaming;
    const FileUrl sure = renaming.write(u"Inbox/scan.pdf"_s);
    const FileUrl unsure = renaming.write(u"Inbox/doc1.pdf"_s);
    const FileUrl kept = renaming.write(u"Inbox/Lease.pdf"_s);
    // The three files take the three ways through a run: a confident new name, an unsure
    // suggestion that is not applied, and a name that is fine already.
    renaming.script.names.insert(sure, u"Power bill.pdf"_s);
    renaming.script.unsure.insert(unsure);
    renaming.script.unchanged.insert(kept);
    renaming.script.wantsLook.insert(sure);
    // The second look also proposes another folder. The run has to take no notice of it, which the
    // missing Bills folder below confirms.
    renaming.script.sharpen = [](const Proposal &first) {
        Proposal better = first;
        better.destinationFolder = first.original().parent().appending(u"Bills"_s);
        return better;
    };

    const QList<HistoryEntry> changed = renaming.renameNow({sure, unsure, kept});

    EXPECT_EQ(renaming.names(), (QStringList{u"Lease.pdf"_s, u"Power bill.pdf"_s, u"doc1.pdf"_s}));
    EXPECT_FALSE(QDir(renaming.home.filePath(u"Inbox/Bills"_s)).exists()) << "no file changes folder";
    ASSERT_EQ(renaming.recorded.size(), 1);
    ASSERT_EQ(renaming.recorded.first().size(), 1);
    EXPECT_EQ(renaming.recorded.first().first().from, sure);
    // The signal carries the same entries that went to the history, so listeners and history agree
    // on the batch.
    EXPECT_EQ(changed, renaming.recorded.first());
    EXPECT_EQ(renaming.script.sharpened, QList<FileUrl>{sure});
    // The order is part of the check: the count of all three files, its end, the renamed file, and
    // then the note. The well named file isn't mentioned, since the note for it appears only when
    // there is nothing else to tell.
    EXPECT_EQ(renaming.island->told,
              (QStringList{u"working 3"_s, u"working 0"_s, u"show Power bill.pdf"_s,
                           u"note Not sure about one file / Left as it was. Review Names First shows it."_s}));
    EXPECT_TRUE(renaming.told.isEmpty());
    EXPECT_TRUE(renaming.notices->told.isEmpty());
}

TEST(RenameInPlace, NotesTheFilesItLeftAlone)
{
    struct Case
    {
        const char *name;
        int unsure;
        int unchanged;
        QString note;
    };
    const Case cases[] = {
        {"two unsure", 2, 0, u"note Not sure about 2 files / Left as they were. Review Names First shows them."_s},
        {"all well named", 0, 2, u"note Already well named / Nothing needed a new name."_s},
    };
    for (const Case &c : cases) {
        Renaming renaming;
        QList<FileUrl> files;
        for (int i = 0; i < c.unsure + c.unchanged; ++i) {
            files.append(renaming.write(u"Inbox/file%1.txt"_s.arg(i)));
            if (i < c.unsure)
                renaming.script.unsure.insert(files.last());
            else
                renaming.script.unchanged.insert(files.last());
        }
        const QStringList before = renaming.names();

        EXPECT_TRUE(renaming.renameNow(files).isEmpty()) << c.name;

        EXPECT_EQ(renaming.names(), before) << c.name;
        EXPECT_TRUE(renaming.recorded.isEmpty()) << c.name;
        EXPECT_TRUE(renaming.told.isEmpty()) << c.name;
        // There is no "show" line between the end of the count and the note, because nothing was
        // renamed.
        EXPECT_EQ(renaming.island->told, (QStringList{u"working %1"_s.arg(files.size()), u"working 0"_s, c.note}))
            << c.name;
    }
}

TEST(RenameInPlace, WithTheIslandOffANotificationTellsOfChangesOnly)
{
    Renaming renaming;
    renaming.showsIsland = false;
    const FileUrl one = renaming.write(u"Inbox/a.txt"_s);
    const FileUrl two = renaming.write(u"Inbox/b.txt"_s);
    const FileUrl unsure = renaming.write(u"Inbox/c.txt"_s);
    renaming.script.unsure.insert(unsure);

    // Three files go in and two come out: the unsure one is neither renamed nor part of the
    // notification.
    const QList<HistoryEntry> changed = renaming.renameNow({one, two, unsure});
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(renaming.notices->told, QList<QList<HistoryEntry>>{changed});

    // The script's usual answer is "Named " plus the present name, so a.txt is now "Named a.txt".
    // Marked as unchanged and sent with the unsure file, it makes a run that changes nothing.
    renaming.script.unchanged.insert(renaming.at(u"Inbox/Named a.txt"_s));
    EXPECT_TRUE(renaming.renameNow({renaming.at(u"Inbox/Named a.txt"_s), unsure}).isEmpty());
    EXPECT_EQ(renaming.notices->told.size(), 1) << "nothing changed, nothing told";
    EXPECT_TRUE(renaming.island->told.isEmpty());
}

TEST(RenameInPlace, ASecondRunWaitsForTheFirst)
{
    Renaming renaming;
    const FileUrl first = renaming.write(u"Inbox/first.txt"_s);
    const FileUrl second = renaming.write(u"Inbox/second.txt"_s);
    // With 0 the script holds its very first answer. A held file already counts in `answered`,
    // which is how the checks below see that the first run has begun to read.
    renaming.script.holdAfter = 0;
    QSignalSpy told(renaming.rename.get(), &RenameInPlace::renamedNow);

    renaming.rename->renameNow({first});
    renaming.rename->renameNow({second});

    // Both counts show at once; only the first run reads.
    EXPECT_EQ(renaming.island->told, (QStringList{u"working 1"_s, u"working 1"_s}));
    EXPECT_EQ(renaming.script.answered, QList<FileUrl>{first});
    EXPECT_TRUE(renaming.rename->renamingNow());
    renaming.script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 2; }, test::patience()));

    EXPECT_EQ(renaming.script.answered, (QList<FileUrl>{first, second}));
    ASSERT_EQ(renaming.recorded.size(), 2);
    EXPECT_EQ(renaming.recorded[0].first().from, first);
    EXPECT_EQ(renaming.recorded[1].first().from, second);
    // Each run is a batch of its own, even when one had to wait for the other.
    EXPECT_NE(renaming.recorded[0].first().batch, renaming.recorded[1].first().batch);
    EXPECT_FALSE(renaming.rename->renamingNow());
}

TEST(RenameInPlace, AFileGoneBeforeItsTurnIsAnErrorLineAndTheOthersGoOn)
{
    Renaming renaming;
    const FileUrl gone = renaming.write(u"Inbox/gone.txt"_s);
    const FileUrl stays = renaming.write(u"Inbox/stays.txt"_s);
    const FileUrl unsure = renaming.write(u"Inbox/unsure.txt"_s);
    renaming.script.unsure.insert(unsure);
    // The first answer passes and the second is held. The run then has a name for gone.txt but
    // hasn't finished reading.
    renaming.script.holdAfter = 1;
    QSignalSpy done(renaming.rename.get(), &RenameInPlace::renamedNow);

    renaming.rename->renameNow({gone, stays, unsure});
    ASSERT_TRUE(QTest::qWaitFor([&] { return renaming.script.answered.size() == 2; }, test::patience()));
    // That the file can still be removed under its old name shows that moves begin only after the
    // reading. The error therefore comes from the move and not from the engine.
    ASSERT_TRUE(QFile::remove(gone.path()));
    renaming.script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 1; }, test::patience()));

    EXPECT_EQ(renaming.names(), (QStringList{u"Named stays.txt"_s, u"unsure.txt"_s}));
    ASSERT_EQ(renaming.told.size(), 1);
    EXPECT_TRUE(renaming.told.first().contains(u"gone.txt"_s)) << renaming.told.first().toStdString();
    // One failed file makes one line. Several are joined by line breaks, as the test of refused
    // names counts.
    EXPECT_FALSE(renaming.told.first().contains(u'\n'));
    ASSERT_EQ(renaming.recorded.size(), 1);
    EXPECT_EQ(renaming.recorded.first().size(), 1);
    EXPECT_EQ(renaming.island->told.last(),
              u"note Not sure about one file / Left as it was. Review Names First shows it."_s);
}

TEST(RenameInPlace, TakenNamesGetANumberAndNothingIsReplaced)
{
    Renaming renaming;
    const FileUrl a = renaming.write(u"Inbox/a.pdf"_s, "a");
    const FileUrl b = renaming.write(u"Inbox/b.pdf"_s, "b");
    // Names are case-sensitive here: another file's name in other letters is taken, never replaced.
    const FileUrl lower = renaming.write(u"Inbox/report.pdf"_s, "lower");
    // Needs a file system that tells letter case apart; elsewhere this would overwrite report.pdf
    // instead of adding a second file.
    renaming.write(u"Inbox/Report.pdf"_s, "upper");
    const FileUrl alone = renaming.write(u"Other/memo.pdf"_s, "memo");
    // Two files want the same name in one run: one gets "Lease.pdf", the other "Lease 2.pdf". The
    // third wants "Report.pdf", which a file outside the run holds, and becomes "Report 2.pdf".
    renaming.script.names.insert(a, u"Lease.pdf"_s);
    renaming.script.names.insert(b, u"Lease.pdf"_s);
    renaming.script.names.insert(lower, u"Report.pdf"_s);
    renaming.script.names.insert(alone, u"Memo.pdf"_s);

    EXPECT_EQ(renaming.renameNow({a, b, lower, alone}).size(), 4);

    EXPECT_EQ(renaming.names(), (QStringList{u"Lease 2.pdf"_s, u"Lease.pdf"_s, u"Report 2.pdf"_s, u"Report.pdf"_s}));
    // The list of names can't tell which file is now Report.pdf. Its content shows that it is
    // still the one that was there before.
    QFile upper(renaming.home.filePath(u"Inbox/Report.pdf"_s));
    ASSERT_TRUE(upper.open(QIODevice::ReadOnly));
    EXPECT_EQ(upper.readAll(), "upper");
    EXPECT_EQ(renaming.names(u"Other"_s), QStringList{u"Memo.pdf"_s}) << "a change of letter case alone is a change";
}

TEST(RenameInPlace, AnEngineNameThatIsNoPlainNameIsRefusedAsThatFilesErrorLine)
{
    Renaming renaming;
    // Two names that stand for folders and two that lead into another folder. Joined to the file's
    // folder unchecked, "../up.txt" would land beside Inbox.
    const QStringList bad{u"."_s, u".."_s, u"../up.txt"_s, u"sub/down.txt"_s};
    QList<FileUrl> files;
    for (const QString &name : bad) {
        // The size is taken before the append, so the files are 0.txt to 3.txt.
        files.append(renaming.write(u"Inbox/%1.txt"_s.arg(files.size())));
        renaming.script.names.insert(files.last(), name);
    }
    const FileUrl empty = renaming.write(u"Inbox/empty.txt"_s);
    // An empty name isn't an error: the file is left as it is and adds no line to the message.
    renaming.script.names.insert(empty, QString());

    EXPECT_TRUE(renaming.renameNow(files + QList<FileUrl>{empty}).isEmpty());

    EXPECT_EQ(renaming.names(), (QStringList{u"0.txt"_s, u"1.txt"_s, u"2.txt"_s, u"3.txt"_s, u"empty.txt"_s}));
    // Nothing left Inbox for the folder above it.
    EXPECT_EQ(QDir(renaming.home.path()).entryList(QDir::Files), QStringList());
    ASSERT_EQ(renaming.told.size(), 1);
    // Four refused names on four lines, so three line breaks. A fifth line would mean that the
    // empty name was reported too.
    EXPECT_EQ(renaming.told.first().count(u'\n'), 3) << renaming.told.first().toStdString();
    EXPECT_TRUE(renaming.recorded.isEmpty());
}

TEST(RenameReview, ReadsEachFileInTurnAndAppliesTheEditedNamesAsOneBatch)
{
    Renaming renaming;
    const FileUrl scan = renaming.write(u"Inbox/scan.pdf"_s);
    const FileUrl note = renaming.write(u"Inbox/note.txt"_s);
    const FileUrl kept = renaming.write(u"Inbox/Lease.pdf"_s);
    renaming.script.unchanged.insert(kept);
    renaming.script.unsure.insert(note);
    // Stops the review after its first file, so that a half-read session can be looked at.
    renaming.script.holdAfter = 1;

    renaming.rename->openReview({scan, renaming.at(u"Inbox"_s), note, kept});
    RenameSession *session = renaming.rename->session();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->readCount() == 1; }, test::patience()));
    // Four were requested, but the folder isn't a regular file and gets no row.
    EXPECT_EQ(session->items().size(), 3);
    EXPECT_FALSE(session->ready());
    EXPECT_EQ(session->items()[0].name, u"Named scan.pdf"_s);
    // A row that hasn't been read yet has an empty name.
    EXPECT_EQ(session->items()[1].name, QString());
    renaming.rename->apply();
    EXPECT_FALSE(session->applying()) << "nothing applies while a file is read";
    renaming.script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->ready(); }, test::patience()));
    // One "snap" for each file read, the unchanged one included.
    EXPECT_EQ(renaming.springs, (QStringList{u"snap"_s, u"snap"_s, u"snap"_s}));
    EXPECT_EQ(session->items()[2].name, u"Lease.pdf"_s);
    // Two of three rows: scan.pdf and note.txt have new suggestions, while Lease.pdf keeps its
    // present name. Unlike renaming at once, a review offers unsure suggestions too, because the
    // user sees them first.
    EXPECT_EQ(session->changes().size(), 2) << "an unsure suggestion is a suggestion all the same";

    // Row 1 is note.txt. The name is typed without an extension and the file keeps its own, hence
    // "Shopping list.txt" below.
    session->setName(1, u"Shopping list"_s);
    renaming.apply(session);

    EXPECT_EQ(renaming.names(), (QStringList{u"Lease.pdf"_s, u"Named scan.pdf"_s, u"Shopping list.txt"_s}));
    ASSERT_EQ(renaming.recorded.size(), 1);
    ASSERT_EQ(renaming.recorded.first().size(), 2);
    EXPECT_EQ(renaming.recorded.first()[0].batch, renaming.recorded.first()[1].batch);
    EXPECT_EQ(renaming.springs.last(), u"settle"_s);
    EXPECT_TRUE(renaming.island->told.isEmpty()) << "a review tells nothing at the island";
    renaming.rename->apply();
    EXPECT_EQ(renaming.recorded.size(), 1) << "a finished review applies nothing again";

    // Made after the apply, so it counts just the signal that comes with the close.
    QSignalSpy closed(renaming.rename.get(), &RenameInPlace::sessionChanged);
    EXPECT_EQ(renaming.closes.asked, QList<std::chrono::milliseconds>{RenameInPlace::closeAfterChanges});
    renaming.closes.letGo();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(renaming.rename->session(), nullptr);
}

TEST(RenameReview, TypedNamesAreCleanedAndKeepTheFilesExtension)
{
    const FileUrl scan = FileUrl::fromPath(u"/w/scan.pdf"_s);
    const FileUrl bare = FileUrl::fromPath(u"/w/README"_s);
    struct Case
    {
        QString typed;
        FileUrl file;
        QString name;
    };
    // The file's own extension is added unless the typed name ends with it in whatever letter
    // case: "Lease.PDF" stays, but "Lease.txt" becomes "Lease.txt.pdf". A colon turns into a
    // spaced hyphen and a slash into a plain one. What has nothing left after cleaning gives an
    // empty name. README has no extension, so "Notes.md" is taken as typed.
    const Case cases[] = {
        {u"Lease"_s, scan, u"Lease.pdf"_s},
        {u"Lease.PDF"_s, scan, u"Lease.PDF"_s},
        {u"Lease.txt"_s, scan, u"Lease.txt.pdf"_s},
        {u"Lease: 2024"_s, scan, u"Lease - 2024.pdf"_s},
        {u"a/b"_s, scan, u"a-b.pdf"_s},
        {u"-"_s, scan, QString()},
        {u" .. "_s, scan, QString()},
        {u"Notes.md"_s, bare, u"Notes.md"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RenameInPlace::typedName(c.typed, c.file), c.name) << c.typed.toStdString();
}

TEST(RenameReview, NamesThatChangeNothingAreLeftAndAnEmptyApplyClosesSoon)
{
    Renaming renaming;
    const FileUrl scan = renaming.write(u"Inbox/scan.pdf"_s);
    const FileUrl note = renaming.write(u"Inbox/note.txt"_s);
    const FileUrl memo = renaming.write(u"Inbox/memo.txt"_s);
    RenameSession *session = renaming.review({scan, note, memo});
    ASSERT_NE(session, nullptr);

    session->setName(0, u"-"_s);        // cleans to nothing
    session->setName(1, u"note.txt"_s); // the present name typed back
    session->setName(2, QString());     // emptied
    // changes() compares the names as they stand in the rows: "-" differs from scan.pdf and
    // counts, while the present name and an empty one don't. Cleaning comes with the apply, which
    // then finds nothing left to do.
    EXPECT_EQ(session->changes().size(), 1) << "a lone hyphen is a change until it is cleaned";
    renaming.apply(session);

    EXPECT_EQ(renaming.names(), (QStringList{u"memo.txt"_s, u"note.txt"_s, u"scan.pdf"_s}));
    EXPECT_TRUE(renaming.recorded.isEmpty());
    EXPECT_TRUE(renaming.told.isEmpty());
    // The delay depends on what was really renamed, not on the one change counted above.
    EXPECT_EQ(renaming.closes.asked, QList<std::chrono::milliseconds>{RenameInPlace::closeAfterNothing});
    renaming.closes.letGo();
    EXPECT_EQ(renaming.rename->session(), nullptr);
}

TEST(RenameReview, ANameTheFileSystemCantTakeIsThatFilesErrorLine)
{
    Renaming renaming;
    const FileUrl scan = renaming.write(u"Inbox/scan.pdf"_s);
    const FileUrl note = renaming.write(u"Inbox/note.txt"_s);
    RenameSession *session = renaming.review({scan, note});
    ASSERT_NE(session, nullptr);
    // Common Linux file systems allow 255 bytes for a name. The 300 letters pass the cleaning, so
    // the refusal comes from the move itself.
    session->setName(0, QString(300, u'a'));

    renaming.apply(session);

    // The failed row keeps its old name and doesn't stop the next one.
    EXPECT_EQ(renaming.names(), (QStringList{u"Named note.txt"_s, u"scan.pdf"_s}));
    ASSERT_EQ(renaming.told.size(), 1);
    EXPECT_TRUE(renaming.told.first().contains(u"scan.pdf"_s)) << renaming.told.first().toStdString();
    ASSERT_EQ(renaming.recorded.size(), 1);
    EXPECT_EQ(renaming.recorded.first().size(), 1);
}

TEST(RenameReview, TwoRowsWithOneNameGetTwoNames)
{
    Renaming renaming;
    const FileUrl a = renaming.write(u"Inbox/a.pdf"_s);
    const FileUrl b = renaming.write(u"Inbox/b.pdf"_s);
    const FileUrl c = renaming.write(u"Inbox/c.pdf"_s);
    RenameSession *session = renaming.review({a, b, c});
    ASSERT_NE(session, nullptr);
    session->setName(0, u"Lease"_s);
    session->setName(1, u"Lease"_s);
    // Differs from the other two in the letter case of its extension alone, so it is a free name
    // and needs no number.
    session->setName(2, u"Lease.PDF"_s);

    renaming.apply(session);

    EXPECT_EQ(renaming.names(), (QStringList{u"Lease 2.pdf"_s, u"Lease.PDF"_s, u"Lease.pdf"_s}));
}

TEST(RenameReview, ANewReviewEndsTheOldOneAndTheOldCloseSparesIt)
{
    Renaming renaming;
    const FileUrl a = renaming.write(u"Inbox/a.pdf"_s);
    const FileUrl b = renaming.write(u"Inbox/b.pdf"_s);
    const FileUrl c = renaming.write(u"Inbox/c.pdf"_s);

    // Opening again while the first review still reads: its reading stops before its next file.
    renaming.script.holdAfter = 0;
    renaming.rename->openReview({a, b});
    // A QPointer turns null when its session is deleted, so the comparisons below never look at a
    // dead object.
    QPointer<RenameSession> first = renaming.rename->session();
    renaming.rename->openReview({renaming.at(u"Inbox"_s)});
    EXPECT_EQ(renaming.rename->session(), first) << "a request of folders alone leaves the review open";
    renaming.rename->openReview({c});
    QPointer<RenameSession> second = renaming.rename->session();
    ASSERT_NE(second, first);
    renaming.script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->ready(); }, test::patience()));
    // a.pdf had been asked for before the new review opened, so it appears here. b.pdf was never
    // read, and c.pdf belongs to the second review.
    EXPECT_EQ(renaming.script.answered, (QList<FileUrl>{a, c}));

    // Applied, then a third review opened before the close: the close is the second review's own.
    renaming.apply(second);
    const FileUrl d = renaming.write(u"Inbox/d.pdf"_s);
    RenameSession *third = renaming.review({d});
    // Wakes the pause that began when the second review was applied. The third is open by now and
    // must not be closed by it.
    renaming.closes.letGo();
    EXPECT_EQ(renaming.rename->session(), third);
    // Only the second review was applied: a.pdf and b.pdf keep their names because theirs was
    // replaced, and d.pdf because its review is still open.
    EXPECT_EQ(renaming.names(), (QStringList{u"Named c.pdf"_s, u"a.pdf"_s, u"b.pdf"_s, u"d.pdf"_s}));
}

// As the model's part: one history entry for the batch, saved, and the failed file's line as the message.
TEST(RenameInPlace, TheModelsPartRecordsTheHistoryAndTellsTheMessage)
{
    test::TempFolder home;
    test::Script script;
    auto island = std::make_shared<RecordingIsland>();
    // The profile gets a folder of its own, so its stores don't mix with the files being renamed.
    auto services = AppModel::Services::test(home.filePath(u"profile"_s));
    services.engine = test::ScriptedEngine::maker(&script);
    services.island = island;
    services.watchesAtStart = false;
    AppModel model(std::move(services));
    // With the island off the run would tell a notification instead, and the island checks below
    // would find nothing.
    model.preferences().setShowsIsland(true);
    const FileUrl scan = FileUrl::fromPath(home.write(u"Inbox/scan.pdf"_s, "scan"));
    const FileUrl gone = FileUrl::fromPath(home.write(u"Inbox/gone.pdf"_s, "gone"));
    // Held at the second file, so that gone.pdf can vanish after the reading and before the moves.
    script.holdAfter = 1;
    QSignalSpy told(&model.renameInPlace(), &RenameInPlace::renamedNow);

    model.renameInPlace().renameNow({scan, gone});
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.answered.size() == 2; }, test::patience()));
    ASSERT_TRUE(QFile::remove(gone.path()));
    script.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() == 1; }, test::patience()));

    ASSERT_EQ(model.historyKeeping().history().size(), 1);
    EXPECT_EQ(model.historyKeeping().history().first().from, scan);
    EXPECT_TRUE(QFile::exists(home.filePath(u"Inbox/Named scan.pdf"_s)));
    EXPECT_TRUE(model.userMessage().text().contains(u"gone.pdf"_s)) << model.userMessage().text().toStdString();
    // Both files were counted at the start, although just one of them could be renamed.
    EXPECT_EQ(island->workingOn, (QList<int>{2, 0}));
    ASSERT_EQ(island->shown.size(), 1);
    EXPECT_EQ(island->shown.first().first().category, FileCategory::other);
    // The failed file reaches the user through the message, not as a note at the island.
    EXPECT_TRUE(island->notes.isEmpty());
    // The flush comes before the load, so that the entry is read back from what was saved and not
    // missed because a write was still waiting.
    test::await(model.profile().history->flush());
    EXPECT_EQ(test::await(model.profile().history->load()).size(), 1);
}
