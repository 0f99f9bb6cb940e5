/*
 * Runs the application model over throwaway folders and private D-Bus buses, and checks how the
 * history, file tags and lessons are kept, stored and reported. Each test builds an AppModel on
 * test services and works through it; the outcome is read from signal spies, from the message left
 * for the user, or from the files on disk. A history save may finish after the call that starts
 * it, so its spies exist before the call and are waited on after it. The folder is declared before
 * the model that uses it, so the model is destroyed first.
 */
#include "Model/AppModel.h"
#include "Model/FileTags.h"
#include "Model/HistoryKeeping.h"
#include "Model/HistoryNotice.h"
#include "Model/LessonsKeeping.h"
#include "Model/UserMessage.h"

#include "Files/FinderMarks.h"
#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Naming/LessonsFile.h"

#include "Support/HistoryEntries.h"
#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the history notices a bus carries.
class NoticeListener : public QObject
{
    Q_OBJECT

public:
    // The subscription is made while the listener is constructed, so a notice sent at any later
    // moment is caught once events are processed. QDBusConnection::connect takes the slot as a
    // SLOT() string, which is why notice() has to be a real slot of a Q_OBJECT class.
    explicit NoticeListener(QDBusConnection bus) : m_bus(std::move(bus))
    {
        m_bus.connect(QString(), u"/com/quillory/app"_s, u"com.quillory.app"_s, u"historyChanged"_s, this,
                      SLOT(notice()));
    }

signals:
    // Passes each notice on as a plain signal, because QSignalSpy can count and wait for signals
    // but not slot calls.
    void heard();

private slots:
    void notice() { emit heard(); }

private:
    QDBusConnection m_bus;
};

// Gives a model on the default test services, for the tests that need no bus of their own.
std::unique_ptr<AppModel> modelIn(const QString &folder)
{
    return std::make_unique<AppModel>(AppModel::Services::test(folder));
}

// A file that can't be opened reads as an empty string, so a missing file fails a comparison with
// expected text instead of stopping the test.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(HistorySaving, ADurableSaveIsAnnouncedOnTheSessionBus)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The listener subscribes before the model exists, so the notice can't go out unheard.
    NoticeListener listener(bus.connect(u"badges"_s));
    QSignalSpy heard(&listener, &NoticeListener::heard);

    const test::TempFolder folder;
    auto services = AppModel::Services::test(folder.path());
    // Both saving tests clear the test mark and hand over a bus of their own, so that the
    // announcement is exercised without touching the desktop's session bus.
    services.profile.isTest = false;
    // A second connection with its own name: the notice has to travel over the bus from
    // "application" to "badges", as it would between two processes.
    services.noticeBus = bus.connect(u"application"_s);
    AppModel model(std::move(services));
    QSignalSpy saved(model.profile().history.get(), &HistoryStore::saved);
    model.historyKeeping().setHistory(test::makeEntries(3));
    model.historyKeeping().saveHistory();
    // Either may have come while waiting for the other: wait only for what has not come yet.
    ASSERT_TRUE(!saved.isEmpty() || saved.wait(test::patience()));
    ASSERT_TRUE(!heard.isEmpty() || heard.wait(test::patience()));
    // A save that worked leaves no message for the user; only the file and the notice show it.
    EXPECT_EQ(model.userMessage().message(), std::nullopt);
    EXPECT_TRUE(QFile::exists(folder.filePath(u"history.json"_s)));
}

TEST(HistorySaving, AFailedSaveSaysSoAndAnnouncesNothing)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    NoticeListener listener(bus.connect(u"badges"_s));
    QSignalSpy heard(&listener, &NoticeListener::heard);

    const test::TempFolder folder;
    // A plain file stands where a folder is needed. No folder can be created beneath it, whatever
    // the user's rights, so the save to blocker/profile fails for root as well.
    folder.write(u"blocker"_s, "a file where the support folder should be");
    auto services = AppModel::Services::test(folder.filePath(u"blocker/profile"_s));
    services.profile.isTest = false;
    services.noticeBus = bus.connect(u"application"_s);
    AppModel model(std::move(services));
    // Watches the message rather than the store, since the message is what a failed save is
    // expected to produce.
    QSignalSpy told(&model.userMessage(), &UserMessage::messageChanged);
    model.historyKeeping().setHistory(test::makeEntries(1));
    model.historyKeeping().saveHistory();
    ASSERT_TRUE(!told.isEmpty() || told.wait(test::patience()));
    ASSERT_TRUE(model.userMessage().message().has_value());
    EXPECT_TRUE(model.userMessage().message()->startsWith(u"Quillory couldn’t save its history: "_s))
        << model.userMessage().message()->toStdString();
    // Being longer than the fixed opening means that a reason follows the colon; its wording
    // depends on the system and isn't compared.
    EXPECT_GT(model.userMessage().message()->size(), u"Quillory couldn’t save its history: "_s.size());

    // A notice, had one gone out, would arrive before this round trip through the bus ends.
    HistoryNotice::post(bus.connect(u"other"_s));
    ASSERT_TRUE(heard.wait(test::patience()));
    // The one notice counted is the one posted just above; another from the failed save would have
    // made it two.
    EXPECT_EQ(heard.size(), 1);
}

TEST(HistorySaving, TheHistoryAssignmentTellsOnlyOfChanges)
{
    const test::TempFolder folder;
    auto model = modelIn(folder.path());
    const auto entries = test::makeEntries(2);
    QSignalSpy told(&model->historyKeeping(), &HistoryKeeping::historyChanged);
    // The first assignment changes an empty history and is told. The second brings an equal list
    // and must stay silent, so the count stays at 1.
    model->historyKeeping().setHistory(entries);
    model->historyKeeping().setHistory(entries);
    EXPECT_EQ(told.size(), 1);
}

// Appending is setting the history plus the entries, batches included, told once; appending none tells nothing.
TEST(HistoryKeeping, AppendingIsAssigningTheLongerHistory)
{
    struct Case
    {
        const char *what;
        int before;
        int added;
        bool sameBatch; // the entries added join the last batch before them
    };
    const Case cases[] = {
        {"onto nothing", 0, 3, false},
        {"a new batch", 4, 3, false},
        {"more of the last batch", 4, 3, true},
        {"nothing", 4, 0, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const test::TempFolder folder;
        auto model = modelIn(folder.path());
        HistoryKeeping &keeping = model->historyKeeping();
        const QList<HistoryEntry> before = test::makeEntries(each.before);
        // The added entries take over the last batch's id when they are to join it, and a fresh id
        // otherwise. Calling last() needs a non-empty list, so a case with sameBatch must have
        // entries before it, as the one with 4 does.
        const QList<HistoryEntry> added =
            test::makeEntries(each.added, each.sameBatch ? before.last().batch : QUuid::createUuid());
        keeping.setHistory(before);
        const qsizetype batchesBefore = keeping.batches().size(); // built, so that appending must drop them
        // Created after the first assignment, so that it counts what append() tells and nothing
        // earlier.
        QSignalSpy told(&keeping, &HistoryKeeping::historyChanged);

        keeping.append(added);

        EXPECT_EQ(told.size(), each.added > 0 ? 1 : 0);
        EXPECT_EQ(keeping.history(), before + added);
        // A copy, taken before the same history is assigned whole, so that it keeps what append()
        // left whatever the keeper does next.
        QList<HistoryKeeping::Batch> appended = keeping.batches();
        keeping.setHistory(before + added);
        const QList<HistoryKeeping::Batch> &assigned = keeping.batches();
        ASSERT_EQ(appended.size(), assigned.size());
        // Three entries under a new id add one batch, three under the last id add none, and an
        // empty append adds none.
        EXPECT_EQ(appended.size(), batchesBefore + (each.added > 0 && !each.sameBatch ? 1 : 0));
        for (qsizetype n = 0; n < assigned.size(); ++n) {
            EXPECT_EQ(appended[n].id, assigned[n].id);
            EXPECT_EQ(appended[n].date, assigned[n].date);
            EXPECT_EQ(appended[n].entries, assigned[n].entries);
        }
    }
}

TEST(HistoryKeeping, TheModelHoldsItForCodeAndQml)
{
    const test::TempFolder folder;
    auto model = modelIn(folder.path());
    // QML reaches the keeper through the property and C++ through the accessor; both must lead to
    // the same object, which the model owns as its QObject parent.
    EXPECT_EQ(model->property("historyKeeping").value<HistoryKeeping *>(), &model->historyKeeping());
    EXPECT_EQ(model->historyKeeping().parent(), model.get());
}

TEST(HistoryKeeping, TheJournalItInstalledGoesWithTheModel)
{
    const test::TempFolder folder;
    auto model = modelIn(folder.path());
    // The test holds its own reference, so the journal outlives the model. A null current journal
    // afterwards therefore means that it was withdrawn, not merely that the object expired.
    const std::shared_ptr<MoveJournal> journal = model->profile().journal();
    ASSERT_EQ(MoveJournal::current(), journal);
    model.reset();
    EXPECT_EQ(MoveJournal::current(), nullptr);
}

TEST(FileManagerTags, TheMessageCountsFilesReallyTagged)
{
    // Tags need a file system that stores user extended attributes; without one there is no folder
    // and the test is skipped.
    const auto folder = test::TempFolder::withUserAttributes();
    if (!folder)
        GTEST_SKIP() << "no file system with user extended attributes";
    auto model = modelIn(folder->filePath(u"profile"_s));
    const auto a = FileUrl::fromPath(folder->write(u"a.pdf"_s, "a"));
    const auto b = FileUrl::fromPath(folder->write(u"b.pdf"_s, "b"));
    // Named but not written, so it stands for a file that has since disappeared.
    const auto gone = FileUrl::fromPath(folder->filePath(u"gone.pdf"_s));
    ASSERT_TRUE(FinderMarks::addTag(u"Tax"_s, b));

    // Of the three, b already carries the tag and gone doesn't exist, which leaves a alone to be
    // counted.
    model->fileTags().tag({a, b, gone}, u"Tax"_s);
    EXPECT_EQ(model->userMessage().message(), u"1 file tagged “Tax” in the file manager."_s);
    // An empty list still replaces the earlier message, with a count of 0 in the plural.
    model->fileTags().tag({}, u"Tax"_s);
    EXPECT_EQ(model->userMessage().message(), u"0 files tagged “Tax” in the file manager."_s);
    model->fileTags().tag({a, b}, u"Receipts"_s);
    EXPECT_EQ(model->userMessage().message(), u"2 files tagged “Receipts” in the file manager."_s);

    // Untagging reports the result wanted, not a count: a missing file, or one without the tag,
    // doesn't turn it into a failure.
    model->fileTags().untag({a, b, gone}, u"Tax"_s);
    EXPECT_EQ(model->userMessage().message(), u"The tag “Tax” is off those files."_s);
    EXPECT_FALSE(FinderMarks::tags(a).contains(u"Tax"_s));
    model->fileTags().untag({a}, u"Never"_s);
    EXPECT_EQ(model->userMessage().message(), u"The tag “Never” is off those files."_s);
}

TEST(FileManagerTags, UntagSaysWhichFilesKeepTheTag)
{
    const auto folder = test::TempFolder::withUserAttributes();
    if (!folder)
        GTEST_SKIP() << "no file system with user extended attributes";
    // Root may write a file whatever its permission bits say, so the failures this test relies on
    // wouldn't happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    auto model = modelIn(folder->filePath(u"profile"_s));
    QList<FileUrl> files;
    for (const auto &name : {u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s}) {
        files.append(FileUrl::fromPath(folder->write(name, "x")));
        ASSERT_TRUE(FinderMarks::addTag(u"Tax"_s, files.last()));
    }
    // Changing a user attribute needs write permission on the file. Now a can't lose its tag while
    // b and c can, so one file is reported.
    QFile::setPermissions(files[0].path(), QFile::ReadOwner);
    model->fileTags().untag(files, u"Tax"_s);
    EXPECT_EQ(model->userMessage().message(), u"Quillory couldn’t take the tag “Tax” off 1 file."_s);
    QFile::setPermissions(files[1].path(), QFile::ReadOwner);
    // The tag goes back on c before c becomes read-only, as it couldn't be added afterwards. Then
    // a and c hold a tag that won't come off, while b is read-only but has none to lose, so the
    // count is 2 and not 3.
    ASSERT_TRUE(FinderMarks::addTag(u"Tax"_s, files[2]));
    QFile::setPermissions(files[2].path(), QFile::ReadOwner);
    ASSERT_TRUE(FinderMarks::tags(files[1]).isEmpty());
    model->fileTags().untag(files, u"Tax"_s);
    EXPECT_EQ(model->userMessage().message(), u"Quillory couldn’t take the tag “Tax” off 2 files."_s);
}

TEST(LessonsFile, EveryAssignmentAndForgettingWritesTheFile)
{
    const test::TempFolder folder;
    auto model = modelIn(folder.path());
    const QString file = folder.filePath(u"lessons.json"_s);
    QSignalSpy told(&model->lessonsKeeping(), &LessonsKeeping::lessonsChanged);
    // Assigning equal lessons tells nobody, yet the file is still written: silence and saving are
    // decided separately.
    model->lessonsKeeping().setLessons(Lessons());
    EXPECT_EQ(told.size(), 0);
    EXPECT_EQ(readText(file), uR"({"placed":[],"renamed":[],"taught":[]})"_s);

    // Removed before each step, so that finding the file again proves a new write, even when there
    // was nothing to forget.
    QFile::remove(file);
    model->lessonsKeeping().forgetKind(u"never"_s);
    EXPECT_TRUE(QFile::exists(file));
    QFile::remove(file);
    model->lessonsKeeping().forgetPlace(u"never"_s, u"Receipts"_s);
    EXPECT_TRUE(QFile::exists(file));
    model->lessonsKeeping().forgetAll();
    EXPECT_EQ(LessonsFile::load(FileUrl::fromPath(file)), Lessons());
}

TEST(LessonsFile, AnUndecodableFileIsCopiedAsideBeforeItIsReplaced)
{
    const test::TempFolder folder;
    // Cut off in the middle of the JSON. The model starts with no lessons and leaves the text as
    // it found it.
    folder.write(u"lessons.json"_s, "{\"taught\": [ broken");
    auto model = modelIn(folder.path());
    EXPECT_EQ(model->lessonsKeeping().lessons(), Lessons());
    EXPECT_EQ(readText(folder.filePath(u"lessons.json"_s)), u"{\"taught\": [ broken"_s); // untouched until a change

    model->lessonsKeeping().forgetAll();
    // The copy's name ends in a part that isn't fixed, so it is looked up by pattern.
    const auto aside = QDir(folder.path()).entryList({u"lessons.json.unreadable-*"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readText(folder.filePath(aside.first())), u"{\"taught\": [ broken"_s);
    EXPECT_EQ(LessonsFile::load(LessonsFile::location(FileUrl::fromPath(folder.path()))), Lessons());

    // By now lessons.json decodes, so there is nothing left to put aside.
    model->lessonsKeeping().forgetAll(); // copied once only
    EXPECT_EQ(QDir(folder.path()).entryList({u"lessons.json.unreadable-*"_s}).size(), 1);
}

TEST(LessonsFile, AStoredFileIsReadAtStart)
{
    const test::TempFolder folder;
    // Leaves out "placed", "renamed" and the lesson's "times": the lesson still loads, with times
    // unset rather than zero.
    folder.write(u"lessons.json"_s, R"({"taught":[{"word":"acme","category":"receipt"}]})");
    auto model = modelIn(folder.path());
    ASSERT_EQ(model->lessonsKeeping().lessons().taught.size(), 1);
    EXPECT_EQ(model->lessonsKeeping().lessons().taught.first().word, u"acme"_s);
    EXPECT_EQ(model->lessonsKeeping().lessons().taught.first().times, std::nullopt);
}

#include "HistoryKeepingTests.moc"
