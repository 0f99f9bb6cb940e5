/*
 * Runs whole folder reads through an AppModel over real files in a temporary folder and compares
 * the page state with what the engine was asked. Reading sets this up: files are written, make()
 * builds the model from stored defaults, and a scan runs until the page stops scanning. The shared
 * script notes the files asked about and can hold answers back, which lets a test stop, replace or
 * change a read halfway. Folders and files can be made before the model, but state(), read() and
 * readHeld() need make() to have run.
 */
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/WatchedFolders.h"

#include "ScriptedEngine.h"

#include "DatedFiles.h"

#include "Platform/UserDefaults.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Names occasions after the script's table.
class TableOccasions : public OccasionFinder
{
public:
    // Looks each file up by its bare name and leaves files outside the table without an entry. An
    // empty name in the table is still returned, so the page has to deal with it itself.
    QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among, QPointer<const Preferences>,
                                                   std::shared_ptr<PersonalCalendar>) override
    {
        QHash<FileUrl, QString> found;
        for (const Proposal &proposal : among) {
            if (names.contains(proposal.original().fileName()))
                found.insert(proposal.original(), names.value(proposal.original().fileName()));
        }
        co_return found;
    }
    QHash<QString, QString> names;
};

// A model over a test profile whose engine is the real one, watched through the script; folders of small text
// files in the same temporary folder.
struct Reading
{
    explicit Reading(bool real = true) : real(real) {}

    // The defaults are written before the model is built, so it starts with them as if they came
    // from an earlier run. Tests that store file dates or paths must therefore write those files
    // first.
    void make(const QVariantMap &stored = {})
    {
        UserDefaults defaults(home.filePath(u"Quillory.conf"_s));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            defaults.set(it.key(), it.value());
        auto services = AppModel::Services::test(home.path());
        services.engine = test::ScriptedEngine::maker(&script, real);
        services.occasions = occasions;
        // A fixed number keeps the lanes the same on every machine: 8 processors give 4 lanes.
        services.processors = [] { return 8; };
        model = std::make_unique<AppModel>(std::move(services));
    }
    FileUrl folder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }
    FileUrl write(const FileUrl &folder, const QString &name, const QByteArray &text = {}) const
    {
        QFile file(folder.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The default text contains the file's name, so files written this way differ and are not
        // taken for copies of each other. Empty text also selects the default, so this cannot make
        // an empty file.
        file.write(text.isEmpty() ? "Minutes of the garden club, " + name.toUtf8() + ".\n" : text);
        file.close();
        // Written a minute ago: a file written just now is taken for one still being written.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // The date is set through a second opening, after close() has written out the text, so
        // that no late write can move it forward again.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        return FileUrl::fromPath(file.fileName());
    }
    QList<FileUrl> writeMany(const FileUrl &folder, int count) const
    {
        QList<FileUrl> made;
        for (int n = 0; n < count; ++n)
            made.append(write(folder, u"note %1.txt"_s.arg(n)));
        return made;
    }
    FolderState state(const FileUrl &folder) const { return model->folderPages().states().value(folder); }
    // Scans the whole folder and runs the event loop until the page's read has ended.
    void read(const FileUrl &folder)
    {
        model->folderPages().scan(folder, false);
        // This needs scan() to mark the page as scanning before it returns; otherwise the wait
        // would be over before the read began.
        waitUntil([&] { return !state(folder).scanning; });
    }
    // Starts a full read whose answers after the first `answered` wait for the script's release, and waits for those.
    void readHeld(const FileUrl &folder, int answered)
    {
        script.holdAfter = answered;
        // The script notes a file in `answered` when the engine is asked about it, but sends
        // `answeredOne` when the answer is let through. With `answered` 0 the wait below ends at
        // once, so such tests also wait for the files to have been asked about.
        QSignalSpy answers(&script, &test::Script::answeredOne);
        model->folderPages().scan(folder, false);
        waitUntil([&] { return answers.count() == answered; });
    }
    // A timeout marks the test as failed but returns from this function alone; the caller goes on
    // with its next line.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, test::patience())); }
    // A set hides repeated questions about one file. Tests that care about a second reading count
    // in script.answered instead.
    QSet<FileUrl> answered() const { return {script.answered.cbegin(), script.answered.cend()}; }

    bool real;
    test::TempFolder home;
    mutable test::Script script;
    std::shared_ptr<TableOccasions> occasions = std::make_shared<TableOccasions>();
    // Declared last so that it is destroyed first, while the script, the occasions and the
    // temporary folder it uses still exist.
    std::unique_ptr<AppModel> model;
};

// As a set, its size also shows whether a file has two proposals.
QSet<FileUrl> filesOf(const QList<Proposal> &proposals)
{
    QSet<FileUrl> files;
    for (const Proposal &proposal : proposals)
        files.insert(proposal.original());
    return files;
}

} // namespace

TEST(FolderReading, AWholeFolderBecomesProposalsAndCopiesAreNotRead)
{
    Reading reading;
    reading.make();
    const FileUrl folder = reading.folder(u"Downloads"_s);
    const QList<FileUrl> notes = reading.writeMany(folder, 6);
    // This is exactly the text write() gives note 0.txt by default, so three files are identical.
    const FileUrl copy = reading.write(folder, u"copy of note 0.txt"_s, "Minutes of the garden club, note 0.txt.\n");
    const FileUrl same = reading.write(folder, u"note 0 again.txt"_s, "Minutes of the garden club, note 0.txt.\n");
    const FileUrl kept = reading.write(folder, u"kept.txt"_s);
    reading.script.unchanged.insert(kept);
    reading.read(folder);

    const FolderState state = reading.state(folder);
    EXPECT_EQ(state.total, 9);
    EXPECT_EQ(state.done, 9);
    EXPECT_EQ(state.seen.size(), 9);
    EXPECT_TRUE(state.pending.isEmpty());
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.duplicates, 2);
    EXPECT_EQ(state.alreadyPellam, 1);
    // Of nine files, the one whose name stays as it is gets no proposal, which leaves 8. The
    // copies do get one, for the duplicates folder.
    EXPECT_EQ(state.proposals.size(), 8);
    EXPECT_FALSE(filesOf(state.proposals).contains(kept));
    // Of three identical files one is read; the copies are answered from their facts.
    const auto readCopies = reading.answered() & QSet<FileUrl>{notes[0], copy, same};
    EXPECT_EQ(readCopies.size(), 1);
    EXPECT_EQ(reading.script.duplicated.size(), 2);
    for (const Proposal &proposal : state.proposals) {
        // Which of the three identical files is read is left open. The two others are found by
        // exclusion: not read, and not among notes 1 to 5.
        if (!readCopies.contains(proposal.original()) && !notes.mid(1).contains(proposal.original()))
            EXPECT_EQ(proposal.destinationFolder, folder.appending(Proposal::duplicatesFolder));
        EXPECT_EQ(state.groups.value(proposal.original()),
                  reading.model->folderPages().group(proposal.moves() ? proposal.destinationFolder : std::nullopt));
    }
    // Nine files less the two copies; the unchanged file is read too, since its name can't be
    // judged without that.
    EXPECT_EQ(reading.script.answered.size(), 7);
    EXPECT_LE(reading.script.mostInEngine, 4); // the lanes of eight processors
    auto &deck = static_cast<RecordingDeck &>(reading.model->folderPages().deck(folder));
    EXPECT_EQ(deck.sphereFiles().size(), 9);
    EXPECT_TRUE(deck.unread().isEmpty());
}

TEST(FolderReading, ArrivingLeftOutAndTidiedFilesAreNeverRead)
{
    Reading reading;
    const FileUrl folder = reading.folder(u"Downloads"_s);
    const FileUrl old = reading.write(folder, u"old.txt"_s);
    const FileUrl ignored = reading.write(folder, u"left out.txt"_s);
    const FileUrl tidied = reading.write(folder, u"tidied.txt"_s);
    // The later of the two dates, so neither file counts as added after automatic sorting began.
    // The left out file is not needed here, because it is kept out by its path.
    const QDateTime since = std::max(*FileInspector::dateAdded(old), *FileInspector::dateAdded(tidied));
    PellamSettings automatic;
    automatic.automatic = true;
    reading.make({{u"settings"_s, QJsonDocument(json::Coder<PellamSettings>::encode(automatic).toObject()).toJson()},
                  {u"chosenSettings"_s, QStringList{u"automatic"_s}},
                  {u"automaticSince"_s, since},
                  {u"ignored"_s, QStringList{ignored.path()}}});
    ASSERT_TRUE(reading.model->preferences().settings().automatic);
    HistoryEntry entry{.id = QUuid::createUuid(),
                       .batch = QUuid::createUuid(),
                       .date = QDateTime::currentDateTimeUtc(),
                       .from = FileUrl::fromPath(u"/elsewhere/tidied.txt"_s),
                       .to = tidied,
                       .undone = false,
                       .summary = {}};
    reading.model->historyKeeping().setHistory({entry});
    // The arrival is renamed into place until the folder dates it after automatic sorting was switched on.
    FileUrl arrived = reading.write(folder, u"arriving.txt"_s);
    // A missing date compares as earlier than any date, so the loop goes on then too. Each round
    // takes a new number, as a rename does not replace an existing file.
    for (int n = 0; FileInspector::dateAdded(arrived) <= since; ++n) {
        const FileUrl renamed = folder.appending(u"arriving %1.txt"_s.arg(n));
        ASSERT_TRUE(QFile::rename(arrived.path(), renamed.path()));
        arrived = renamed;
    }

    reading.read(folder);
    // Each of the other three is held back for its own reason: one is left out by path, one was
    // put there by a sort still in the history, one arrived after automatic sorting began.
    EXPECT_EQ(reading.answered(), QSet<FileUrl>{old});
    EXPECT_FALSE(reading.state(folder).sphere.contains(arrived));

    reading.model->arrivals().setHandledArrivals({arrived});
    // An undone entry no longer speaks for the file, so tidied.txt becomes a loose file again. The
    // arrival becomes readable by being marked as handled, while the left out file stays unread.
    entry.undone = true;
    reading.model->historyKeeping().setHistory({entry});
    reading.model->folderPages().scan(folder, true);
    reading.waitUntil([&] { return reading.answered().size() == 3 && !reading.state(folder).scanning; });
    EXPECT_EQ(reading.answered(), (QSet<FileUrl>{old, arrived, tidied}));
}

TEST(FolderReading, StoppingKeepsWhatWasShownAndAnOnlyNewScanReadsTheRest)
{
    Reading reading;
    reading.make();
    const FileUrl folder = reading.folder(u"Downloads"_s);
    const QList<FileUrl> notes = reading.writeMany(folder, 100);
    reading.readHeld(folder, 40);
    reading.model->folderPages().stopScanning(folder);

    FolderState state = reading.state(folder);
    EXPECT_FALSE(state.scanning);
    EXPECT_TRUE(state.pending.isEmpty());
    // Forty answers were let through, but some may not have reached the page when it was stopped.
    // The rest of the test therefore counts from what was shown, not from 40.
    EXPECT_LE(state.done, 40);
    EXPECT_EQ(state.seen.size(), state.done);
    const int shown = state.done;
    // The held answers are released only after the stop, and the wait lets them all leave the
    // engine, so a late one would have had its chance to change the page.
    reading.script.release();
    reading.waitUntil([&] { return reading.script.inEngine == 0; });
    EXPECT_EQ(reading.state(folder).done, shown); // answers after the stop are dropped

    const qsizetype before = reading.script.answered.size();
    reading.model->folderPages().scan(folder, true);
    reading.waitUntil([&] { return reading.state(folder).seen.size() == 100 && !reading.state(folder).scanning; });
    state = reading.state(folder);
    // `total` and `done` start again with each scan, while `seen` carries over. If 36 were shown
    // before the stop, this scan counts 64 and `seen` still reaches 100.
    EXPECT_EQ(state.total, 100 - shown);
    EXPECT_EQ(state.done, 100 - shown);
    EXPECT_EQ(state.seen, (QSet<FileUrl>(notes.cbegin(), notes.cend())));
    // Files whose answers were dropped are asked about again, since they never became seen.
    EXPECT_EQ(reading.script.answered.size() - before, 100 - shown);
    EXPECT_EQ(filesOf(state.proposals).size(), 100);
}

TEST(FolderReading, ANewScanReplacesARunningReadAndAnOnlyNewOneWaitsForIt)
{
    Reading reading(false);
    reading.make();
    const FileUrl folder = reading.folder(u"Downloads"_s);
    reading.writeMany(folder, 3);
    reading.readHeld(folder, 0);
    reading.waitUntil([&] { return reading.script.answered.size() == 3; });
    reading.model->folderPages().scan(folder, true); // the running read covers new files
    EXPECT_TRUE(reading.state(folder).scanning);
    reading.model->folderPages().scan(folder, false);
    EXPECT_TRUE(reading.state(folder).scanning);
    // The first three questions belong to the replaced read and three more to the new one. Both
    // sets are held, so the replaced answers are released along with the new ones and must not be
    // counted.
    reading.waitUntil([&] { return reading.script.answered.size() == 6; });
    reading.script.release();
    reading.waitUntil([&] { return !reading.state(folder).scanning; });
    EXPECT_EQ(reading.state(folder).done, 3);
    EXPECT_EQ(reading.state(folder).proposals.size(), 3);
    // Still six after the end: the scan for new files asked for during the first read added no
    // reading of its own.
    EXPECT_EQ(reading.script.answered.size(), 6);
}

TEST(FolderReading, AFileLeftOutWhileReadDoesNotReturn)
{
    Reading reading(false);
    reading.make();
    const FileUrl folder = reading.folder(u"Downloads"_s);
    reading.writeMany(folder, 3);
    reading.readHeld(folder, 2);
    reading.waitUntil([&] { return reading.script.answered.size() == 3; });
    // Two answers were let through, so the third file asked about is the one still held.
    const FileUrl held = reading.script.answered.last();
    reading.model->sortingMarks().setIgnored({held.path()});
    reading.script.release();
    reading.waitUntil([&] { return !reading.state(folder).scanning; });
    // Its answer is dropped when it comes, and the file is not asked about a second time.
    EXPECT_EQ(reading.script.answered.count(held), 1);
    EXPECT_FALSE(filesOf(reading.state(folder).proposals).contains(held));
    EXPECT_EQ(reading.state(folder).proposals.size(), 2);
}

TEST(FolderReading, RefusedAndUnreadableFoldersSayWhy)
{
    Reading reading(false);
    reading.make();
    const FileUrl project = reading.folder(u"project"_s);
    QDir().mkpath(project.path() + u"/.git"_s);
    reading.write(project, u"main.txt"_s);
    reading.model->folderPages().scan(project, false);
    reading.waitUntil([&] { return reading.state(project).error.has_value(); });
    EXPECT_TRUE(reading.state(project).error->startsWith(u"This folder is a code project"_s));
    EXPECT_TRUE(reading.script.answered.isEmpty());

    const FileUrl folder = reading.folder(u"Downloads"_s);
    reading.writeMany(folder, 2);
    reading.read(folder);
    ASSERT_EQ(reading.state(folder).proposals.size(), 2);
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    reading.model->folderPages().scan(folder, true);
    // The page already has proposals from the good read, so the error is what shows that this scan
    // has ended.
    reading.waitUntil([&] { return reading.state(folder).error.has_value(); });
    EXPECT_EQ(*reading.state(folder).error,
              u"Quillory can’t open this folder. Check that it still exists, and that Quillory is allowed to use it "
              u"in the file manager (Properties › Permissions)."_s);
    EXPECT_EQ(reading.state(folder).proposals.size(), 2); // an only-new scan keeps what the page had
    reading.model->folderPages().scan(folder, false);
    reading.waitUntil([&] { return !reading.state(folder).scanning; });
    // A full scan starts the page afresh, so here the proposals go and the error alone remains.
    EXPECT_TRUE(reading.state(folder).proposals.isEmpty());
    EXPECT_TRUE(reading.state(folder).error.has_value());
}

TEST(FolderReading, ASettingsChangeReadsExactlyTheOpenPages)
{
    Reading reading;
    reading.make();
    const FileUrl one = reading.folder(u"one"_s), two = reading.folder(u"two"_s), never = reading.folder(u"never"_s);
    const QList<FileUrl> first = reading.writeMany(one, 2), second = reading.writeMany(two, 2);
    reading.writeMany(never, 2);
    reading.model->watchedFolders().setFolders({one, two, never});
    reading.read(one);
    reading.read(two);
    // Cleared so that what follows counts the questions caused by the settings change and not
    // those of the first reads.
    reading.script.answered.clear();

    PellamSettings settings = reading.model->preferences().settings();
    settings.separator = PellamSettings::Separator::dash;
    reading.model->preferences().setSettings(settings);
    reading.waitUntil([&] { return !reading.state(one).scanning && !reading.state(two).scanning; });
    EXPECT_EQ(reading.answered(), QSet<FileUrl>(first.cbegin(), first.cend()) | QSet(second.cbegin(), second.cend()));
    // Being watched is not enough: a folder whose page was never read gets no state from a
    // settings change either.
    EXPECT_FALSE(reading.model->folderPages().states().contains(never));
    EXPECT_EQ(reading.script.made.last().separator, PellamSettings::Separator::dash);
}

TEST(FolderReading, OccasionNamesBecomeOneFolderInsideEvents)
{
    Reading reading(false);
    // The names try the edges of one folder name: a plain one, a step upwards, an empty one and a
    // path of several parts. The file e.txt has no entry at all.
    reading.occasions->names = {
        {u"a.txt"_s, u"Lisbon trip"_s}, {u"b.txt"_s, u".."_s}, {u"c.txt"_s, u""_s}, {u"d.txt"_s, u"../../Escape"_s}};
    reading.make();
    const FileUrl folder = reading.folder(u"Pictures"_s);
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"e.txt"_s})
        reading.write(folder, name);
    reading.read(folder);

    const FileUrl events = folder.appending(Proposal::eventsFolder);
    for (const Proposal &proposal : reading.state(folder).proposals) {
        const QString name = proposal.original().fileName();
        if (name == u"a.txt") {
            EXPECT_EQ(proposal.destinationFolder, events.appending(u"Lisbon trip"_s));
            EXPECT_EQ(proposal.occasion, u"Lisbon trip"_s);
            EXPECT_EQ(reading.state(folder).groups.value(proposal.original()), u"Events/Lisbon trip"_s);
        } else if (name == u"d.txt") {
            ASSERT_TRUE(proposal.destinationFolder.has_value());
            // The exact folder name is left open; what counts is that the path of several parts
            // became a single folder directly inside Events.
            EXPECT_EQ(proposal.destinationFolder->parent(), events);
        } else {
            // A name that gives no usable folder, such as \"..\" or an empty one, counts as no
            // occasion, and the file goes where it would have gone without one.
            EXPECT_EQ(proposal.destinationFolder, folder.appending(u"Documents"_s)) << name.toStdString();
            EXPECT_EQ(proposal.occasion, std::nullopt);
        }
    }
}

// The benchmarks' files, written and dated in the past at once, are all finished to the listing, so a folder of many
// of them is read to the end in one read.
TEST(FolderReading, ManyQuickFilesAreReadToTheEnd)
{
    constexpr int count = 300;
    Reading reading;
    reading.make();
    const FileUrl folder = reading.folder(u"Downloads"_s);
    // The number in each text keeps the contents different, so none of the 300 is set aside as a
    // copy.
    for (int n = 0; n < count; ++n)
        bench::writeFile(folder.path() + u"/note %1.txt"_s.arg(n),
                         "Minutes of the garden club, note " + QByteArray::number(n) + ".\n");
    reading.read(folder);

    const FolderState state = reading.state(folder);
    EXPECT_EQ(state.listedCount, count);
    EXPECT_EQ(state.total, count);
    EXPECT_EQ(state.done, count);
    EXPECT_EQ(state.seen.size(), count);
    // The real engine may find that a file already has the right name, and such a file is counted
    // without a proposal. The sum has to cover the folder, whatever the split.
    EXPECT_EQ(state.proposals.size() + state.alreadyPellam, count);
}
