#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/HistoryKeeping.h"
#include "Model/IndexRefreshing.h"
#include "Model/LanguageModelStatus.h"
#include "Model/Preferences.h"
#include "Model/SortingMarks.h"
#include "Model/WidgetFeed.h"

#include "FakeClock.h"
#include "IndexRefreshes.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileMover.h"
#include "Platform/UserDefaults.h"
#include "Reading/ReadingGuard.h"

#include "Support/AsyncTest.h"
#include "Support/HeldPool.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the test profile holds before the model starts, and the model started over it with the test's clock.
struct Start
{
    Start() : defaults(home.filePath(u"Quillory.conf"_s)) {}

    void make()
    {
        auto services = AppModel::Services::test(home.path());
        services.pause = clock.pause();
        services.search = search;
        services.now = [this] { return now; };
        services.modelStatus = [this] { return status; };
        services.askModel = [this]() -> QCoro::Task<> {
            ++asks;
            co_return;
        };
        services.openCaches = [this](const FileUrl &support, bool useModel) {
            cachesOpened.append({support, useModel});
        };
        model = std::make_unique<AppModel>(std::move(services));
    }
    FileUrl support() const { return FileUrl::fromPath(home.path()); }
    FileUrl folder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }
    void storeSettings(const PellamSettings &settings, std::optional<QStringList> chosen)
    {
        defaults.set(u"settings"_s, QJsonDocument(json::Coder<PellamSettings>::encode(settings).toObject()).toJson());
        if (chosen)
            defaults.set(u"chosenSettings"_s, *chosen);
    }
    // The history as the store holds it on disk, read by a store of its own.
    QList<HistoryEntry> storedHistory() const
    {
        HistoryStore store(HistoryStore::fileIn(support()));
        return test::await(store.load());
    }
    void storeHistory(const QList<HistoryEntry> &entries) const
    {
        HistoryStore store(HistoryStore::fileIn(support()));
        test::await(store.save(entries));
    }
    MoveJournal journal() const { return MoveJournal(support().appending(QString::fromLatin1(MoveJournal::fileName))); }
    bool journalExists() const { return QFile::exists(journal().url().path()); }
    // The start's own waits: all but the housekeeping's.
    QList<qint64> startWaits() const
    {
        QList<qint64> own = clock.waits;
        own.removeAll(60000);
        return own;
    }

    test::TempFolder home;
    UserDefaults defaults;
    test::FakeClock clock;
    QDateTime now = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
    ModelStatus status = ModelStatus::unavailable;
    int asks = 0;
    std::shared_ptr<test::IndexRefreshes> search = std::make_shared<test::IndexRefreshes>();
    QList<std::pair<FileUrl, bool>> cachesOpened;
    std::unique_ptr<AppModel> model;
};

// A move to `to` that the file really made: it is there.
HistoryEntry moved(const test::TempFolder &home, const QString &to, std::optional<FileCategory> category = {})
{
    const QString path = home.write(to, "content of " + to.toUtf8());
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = FileUrl::fromPath(home.filePath(u"Downloads/"_s + QFileInfo(path).fileName())),
                        .to = FileUrl::fromPath(path),
                        .undone = false,
                        .category = category};
}

QByteArray settingsWithRules(const QJsonArray &rules, const QJsonObject &more = {})
{
    PellamSettings settings;
    settings.dateStyle = PellamSettings::DateStyle::month;
    QJsonObject object = json::Coder<PellamSettings>::encode(settings).toObject();
    object.insert(u"rules"_s, rules);
    for (auto it = more.begin(); it != more.end(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonValue ruleJson(const QString &word)
{
    return json::Coder<Rule>::encode(Rule(word, {}, {word}, {}, {}, Rule::Action::leaveAlone, QString()));
}

} // namespace

// Fields the user never chose follow the defaults; without "chosenSettings" the stored fields that differ from the
// defaults count as chosen.
TEST(StartUpSettings, TheChosenSetComesFromTheKeyOrFromWhatDiffers)
{
    PellamSettings stored;
    stored.separator = PellamSettings::Separator::dash;
    stored.includeAmount = false;
    struct Case
    {
        const char *what;
        std::optional<QStringList> chosen;
        QSet<QString> expected;
        PellamSettings::Separator separator;
        bool includeAmount;
    };
    const Case cases[] = {
        {"no key", std::nullopt, {u"separator"_s, u"includeAmount"_s}, PellamSettings::Separator::dash, false},
        {"key names one", QStringList{u"separator"_s}, {u"separator"_s}, PellamSettings::Separator::dash, true},
        {"empty key", QStringList{}, {}, PellamSettings::Separator::space, true},
    };
    for (const Case &c : cases) {
        Start start;
        start.storeSettings(stored, c.chosen);
        start.make();
        EXPECT_EQ(start.model->preferences().chosenSettings(), c.expected) << c.what;
        EXPECT_EQ(start.model->preferences().settings().separator, c.separator) << c.what;
        EXPECT_EQ(start.model->preferences().settings().includeAmount, c.includeAmount) << c.what;
        EXPECT_EQ(start.defaults.strings(u"chosenSettings"_s), c.chosen) << c.what << ": nothing written back";
        EXPECT_FALSE(start.defaults.data(u"settingsUnreadable"_s)) << c.what;
    }
}

// A rule that doesn't decode costs only itself: the rest stays, and the next change keeps it; the stored bytes are
// copied aside first. Data that doesn't decode at all gives the defaults, its bytes kept the same way.
TEST(StartUpSettings, StoredSettingsThatDontDecodeAreNeverWiped)
{
    const QJsonObject badRule{{u"kind"_s, u"no such kind"_s}};
    struct Case
    {
        const char *what;
        QByteArray data;
        QList<QString> rules; // the texts of the rules kept
        PellamSettings::DateStyle dateStyle;
    };
    const Case cases[] = {
        {"one bad rule among two good ones",
         settingsWithRules({ruleJson(u"invoice"_s), badRule, ruleJson(u"receipt"_s)}),
         {u"invoice"_s, u"receipt"_s},
         PellamSettings::DateStyle::month},
        {"a field of the wrong type",
         settingsWithRules({ruleJson(u"invoice"_s)}, {{u"automatic"_s, u"yes"_s}}),
         {},
         PellamSettings::DateStyle::day},
        {"not JSON", "settings?", {}, PellamSettings::DateStyle::day},
    };
    for (const Case &c : cases) {
        Start start;
        start.defaults.set(u"settings"_s, c.data);
        start.defaults.set(u"chosenSettings"_s, QStringList{u"dateStyle"_s, u"rules"_s});
        start.make();
        QList<QString> values;
        for (const Rule &rule : start.model->preferences().settings().rules)
            values.append(rule.text);
        EXPECT_EQ(values, c.rules) << c.what;
        EXPECT_EQ(start.model->preferences().settings().dateStyle, c.dateStyle) << c.what;
        EXPECT_EQ(start.defaults.data(u"settingsUnreadable"_s), c.data) << c.what;

        PellamSettings changed = start.model->preferences().settings();
        changed.includeAmount = false;
        start.model->preferences().setSettings(changed);
        const auto written =
            json::Coder<PellamSettings>::decode(QJsonDocument::fromJson(*start.defaults.data(u"settings"_s)).object());
        EXPECT_EQ(written.rules, start.model->preferences().settings().rules)
            << c.what << ": the good rules are written back";
        EXPECT_EQ(start.defaults.data(u"settingsUnreadable"_s), c.data) << c.what << ": the copy outlives the change";
    }
}

// The journal's move unknown to the history is appended, its undo of an older entry marks that entry; one save,
// then the journal goes.
TEST(StartUpHistory, TheJournalRepairsTheHistoryWhichIsSavedOnce)
{
    Start start;
    const HistoryEntry older = moved(start.home, u"Documents/old.pdf"_s);
    const HistoryEntry kept = moved(start.home, u"Documents/kept.pdf"_s);
    start.storeHistory({older, kept});
    const HistoryEntry unknown = moved(start.home, u"Documents/new.pdf"_s);
    const HistoryEntry lost = moved(start.home, u"Documents/lost.pdf"_s);
    ASSERT_TRUE(QFile::remove(lost.to.path())); // a move whose file is no longer where it went
    ASSERT_TRUE(QFile::rename(older.to.path(), start.home.filePath(u"old.pdf"_s))); // put back by its undo
    {
        MoveJournal journal = start.journal();
        journal.noteMove(unknown);
        journal.noteMove(lost);
        journal.noteUndo(older.id);
    }
    start.make();
    test::await(start.model->profile().history->flush());

    HistoryEntry undone = older;
    undone.undone = true;
    const QList<HistoryEntry> repaired{undone, kept, unknown};
    EXPECT_EQ(start.model->historyKeeping().history(), repaired);
    EXPECT_EQ(start.storedHistory(), repaired);
    EXPECT_FALSE(start.journalExists());
    EXPECT_EQ(MoveJournal::current(), start.model->profile().journal());
}

// A run cut short between the two steps of a change of letter case left the file under a hidden temporary name: the
// start puts it back under the name its journalled move gave it.
TEST(StartUpHistory, AFileCaughtMidRenameGoesBackUnderItsName)
{
    Start start;
    const QString stranded = start.home.write(u"Documents/"_s + QString::fromLatin1(FileMover::renamingPrefix) +
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                              "mine");
    const auto identity = FileIdentity::of(FileUrl::fromPath(stranded));
    ASSERT_TRUE(identity);
    const HistoryEntry move{.id = QUuid::createUuid(),
                            .batch = QUuid::createUuid(),
                            .date = QDateTime::currentDateTimeUtc(),
                            .from = FileUrl::fromPath(start.home.filePath(u"Documents/invoice.pdf"_s)),
                            .to = FileUrl::fromPath(start.home.filePath(u"Documents/Invoice.pdf"_s)),
                            .fileID = identity->inode,
                            .device = qint32(identity->device),
                            .size = identity->size};
    start.journal().noteMove(move);

    start.make();
    test::await(start.model->profile().history->flush());
    EXPECT_FALSE(QFile::exists(stranded));
    QFile restored(move.to.path());
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "mine");
    EXPECT_EQ(start.model->historyKeeping().history(), QList<HistoryEntry>{move});
}

TEST(StartUpHistory, AJournalWithNothingNewIsRemovedWithoutASave)
{
    Start start;
    const HistoryEntry entry = moved(start.home, u"Documents/a.pdf"_s);
    start.storeHistory({entry});
    const QString file = HistoryStore::fileIn(start.support()).path();
    const QDateTime written = QFileInfo(file).lastModified();
    start.journal().noteMove(entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTime() > written.addMSecs(20); }, test::patience()));

    start.make();
    EXPECT_EQ(start.model->historyKeeping().history(), QList<HistoryEntry>{entry});
    EXPECT_EQ(QFileInfo(file).lastModified(), written) << "nothing saved";
    EXPECT_FALSE(start.journalExists());
}

// Neither the database nor the JSON file can take the repaired history: the journal stays for the next save.
TEST(StartUpHistory, AFailedSaveKeepsTheJournal)
{
    Start start;
    ASSERT_TRUE(QDir().mkpath(start.home.filePath(u"history.sqlite"_s)));
    ASSERT_TRUE(QDir().mkpath(start.home.filePath(u"history.json"_s)));
    const HistoryEntry unknown = moved(start.home, u"Documents/new.pdf"_s);
    start.journal().noteMove(unknown);

    start.make();
    test::await(start.model->profile().history->flush());
    EXPECT_EQ(start.model->historyKeeping().history(), QList<HistoryEntry>{unknown}) << "the repair stays in memory";
    ASSERT_TRUE(start.journalExists());
    EXPECT_EQ(start.journal().moves(), QList<HistoryEntry>{unknown});
}

// Files left unfinished in the old log join the remembered suspects, written back sorted; a clean log writes nothing.
TEST(StartUpReadingGuard, FilesThatEndedTheLastRunBecomeSuspects)
{
    struct Case
    {
        const char *what;
        QByteArray log;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"one unfinished", "+ /home/ann/b.pdf\n+ /home/ann/a.pdf\n- /home/ann/a.pdf\n",
         QStringList{u"/home/ann/b.pdf"_s, u"/home/ann/z.pdf"_s}},
        {"all finished", "+ /home/ann/a.pdf\n- /home/ann/a.pdf\n", std::nullopt},
    };
    for (const Case &c : cases) {
        Start start;
        start.defaults.set(u"filesThatCrashed"_s, QStringList{u"/home/ann/z.pdf"_s});
        start.home.write(QString::fromLatin1(ReadingGuard::logName), c.log);
        start.make();
        const auto guard = ReadingGuard::shared();
        ASSERT_TRUE(guard) << c.what;
        EXPECT_TRUE(guard->isSuspect(FileUrl::fromPath(u"/home/ann/z.pdf"_s))) << c.what;
        EXPECT_EQ(guard->isSuspect(FileUrl::fromPath(u"/home/ann/b.pdf"_s)), c.expected.has_value()) << c.what;
        EXPECT_EQ(start.defaults.strings(u"filesThatCrashed"_s), c.expected.value_or(QStringList{u"/home/ann/z.pdf"_s}))
            << c.what;
        EXPECT_EQ(QFileInfo(guard->log().path()).size(), 0) << c.what << ": the log starts anew";
    }
}

// Auto-sort's date is repaired when it is on; arrivals run at start only with auto-sort on and the timing "as they
// arrive".
TEST(StartUpArrivals, TheDateIsRepairedAndArrivalsRunOnlyAsFilesArrive)
{
    using Timing = PellamSettings::Timing;
    struct Case
    {
        const char *what;
        bool automatic;
        Timing timing;
        bool since;
        bool runs;
    };
    const Case cases[] = {
        {"off, as they arrive", false, Timing::arrival, false, false},
        {"on, as they arrive", true, Timing::arrival, true, true},
        {"on, hourly", true, Timing::hourly, true, false},
    };
    for (const Case &c : cases) {
        Start start;
        PellamSettings settings;
        settings.automatic = c.automatic;
        settings.timing = c.timing;
        start.storeSettings(settings, QStringList{u"automatic"_s, u"timing"_s});
        const FileUrl inbox = start.folder(u"Inbox"_s);
        start.defaults.set(u"folders"_s, QStringList{inbox.path()});
        {
            // Held, so that a run finding nothing can't end before it is seen.
            const test::HeldPool held;
            start.make();
            EXPECT_EQ(start.model->arrivals().sortingArrivals(inbox), c.runs) << c.what;
        }
        const std::optional<QDateTime> expected = c.since ? std::optional(start.now) : std::nullopt;
        EXPECT_EQ(start.model->sortingMarks().automaticSince(), expected) << c.what;
        EXPECT_EQ(start.defaults.date(u"automaticSince"_s), expected) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !start.model->arrivals().sortingArrivals(inbox); }, test::patience()))
            << c.what;
    }
}

namespace {

// The watcher is armed on its own queue: a file written into the watched Inbox before that lands is not seen, so
// write until `heard`.
void writeUntil(Start &start, const std::function<bool()> &heard)
{
    const QDeadlineTimer deadline(test::patience());
    for (int attempt = 0; !heard() && !deadline.hasExpired(); ++attempt) {
        start.home.write(u"Inbox/scan %1.pdf"_s.arg(attempt), "%PDF");
        (void)QTest::qWaitFor(heard, 1000); // the next file is written when this one went unseen
    }
}

} // namespace

// The stored folders are watched from the start, without assigning them; a report has the index read its folder
// alone again, once the folder has been quiet and its changes were acted on.
TEST(StartUpWatching, TheStoredFoldersAreWatched)
{
    Start start;
    const FileUrl inbox = start.folder(u"Inbox"_s);
    start.defaults.set(u"folders"_s, QStringList{inbox.path()});
    start.make();
    QSignalSpy reports(start.model.get(), &AppModel::folderReported);
    writeUntil(start, [&] { return !reports.isEmpty(); });
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first().first().value<FolderChange>().folder, inbox);
    EXPECT_TRUE(start.search->folders.isEmpty());
    start.clock.tick(); // the folder's quiet spell
    ASSERT_FALSE(start.search->folders.isEmpty());
    EXPECT_EQ(start.search->folders.first(), std::make_pair(inbox, qint64(15)));
    start.model.reset();
    QCoreApplication::processEvents();
}

// The index is refreshed 4 seconds after the start, or owed while the computer is easy-going.
TEST(StartUpTasks, TheIndexRefreshWaitsForPower)
{
    for (const bool onBattery : {false, true}) {
        Start start;
        if (onBattery) {
            start.home.write(u"sys/power/BAT0/type"_s, "Battery\n");
            start.home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
        }
        start.make();
        EXPECT_EQ(start.search->delays, onBattery ? QList<qint64>{} : QList<qint64>{4}) << onBattery;
        EXPECT_EQ(start.model->indexRefreshing().waitsForPower(), onBattery);
    }
}

// The caches are opened with the support folder and the language model's switch as the start found it.
TEST(StartUpTasks, TheCachesOpenInTheSupportFolder)
{
    for (const bool useModel : {true, false}) {
        Start start;
        PellamSettings settings;
        settings.useAppleIntelligence = useModel;
        start.storeSettings(settings, QStringList{u"useAppleIntelligence"_s});
        start.make();
        EXPECT_EQ(start.cachesOpened, (QList<std::pair<FileUrl, bool>>{{start.support(), useModel}}));
    }
}

// The recent paperwork is read once 8 seconds after the start; the model's server is asked and its status read every
// 30 seconds until it is ready, and not at all when it is ready at the start.
TEST(StartUpTasks, PaperworkAfterEightSecondsAndTheStatusUntilReady)
{
    Start start;
    const HistoryEntry bill = moved(start.home, u"Documents/bill.txt"_s, FileCategory::invoice);
    start.storeHistory({bill});
    start.make();
    EXPECT_EQ(start.startWaits(), (QList<qint64>{8000, 30000}));
    EXPECT_FALSE(start.model->widgetFeed().detailCache().contains(bill.to));

    QSignalSpy status(&start.model->modelStatus(), &LanguageModelStatus::statusChanged);
    start.clock.tick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return start.model->widgetFeed().detailCache().contains(bill.to); }, test::patience()));
    EXPECT_TRUE(status.isEmpty()) << "the same status tells nobody";
    EXPECT_EQ(start.startWaits(), (QList<qint64>{8000, 30000, 30000}));
    EXPECT_EQ(start.asks, 1);

    start.status = ModelStatus::ready;
    start.clock.tick();
    EXPECT_EQ(start.model->modelStatus().status(), ModelStatus::ready);
    EXPECT_EQ(status.size(), 1);
    start.clock.tick();
    EXPECT_EQ(start.startWaits(), (QList<qint64>{8000, 30000, 30000})) << "no wait once ready";

    Start ready;
    ready.status = ModelStatus::ready;
    ready.make();
    EXPECT_EQ(ready.startWaits(), QList<qint64>{8000});
    EXPECT_EQ(ready.asks, 0);
}
