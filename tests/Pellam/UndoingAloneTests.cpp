// Undoing on its own, over pages, watched folders, a history and a history store the test holds: no model.
#include "Model/Undoing.h"

#include "Model/WatchedFolders.h"

#include "PagesAlone.h"
#include "RecordingCovers.h"
#include "RecordingSounds.h"

#include "History/HistoryStore.h"
#include "Moving/Organizer.h"
#include "Platform/UserDefaults.h"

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

// Undoing over a watched "Inbox" whose files the test sorts for real into its "Documents" card. The history is a
// list with its batches, newest first; what the part tells the rest of the model is kept in `cameBack` and `told`.
struct Alone
{
    Alone()
    {
        QDir().mkpath(inbox.path());
        watched.setFolders({inbox});
        undoing = std::make_unique<Undoing>(
            *pages.pages, Undoing::Sources{
                              .history = [this]() -> const QList<HistoryEntry> & { return history; },
                              .batches = [this]() -> const QList<HistoryKeeping::Batch> & { return batches(); },
                              .setHistory = [this](const QList<HistoryEntry> &value) { history = value; },
                              .saveHistory = [this] { ++saves; },
                              .store = store,
                              .watchedFolders = watched,
                              .withSpring = pages.withSpring,
                              .sounds = sounds,
                              .covers = covers,
                          });
        QObject::connect(undoing.get(), &Undoing::cameBack, [this](const FileUrl &original, const FileUrl &place) {
            cameBack.append({original, place});
        });
        QObject::connect(undoing.get(), &Undoing::told, [this](const QString &sentence) { told.append(sentence); });
    }
    ~Alone()
    {
        undoing.reset();
        test::await(store->flush());
    }

    // Writes each file in the inbox a minute ago (a file written just now is taken for one still being written) and
    // moves it into the inbox's "Documents": one batch, the history's newest.
    HistoryKeeping::Batch sort(const QStringList &names)
    {
        const QUuid batch = QUuid::createUuid();
        QList<HistoryEntry> entries;
        for (const QString &name : names) {
            QFile file(home.write(u"Inbox/"_s + name, name.toUtf8()));
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
            const Proposal proposal(FileUrl::fromPath(file.fileName()), name, inbox.appending(u"Documents"_s),
                                    FileCategory::other, {}, Proposal::Source::basicRules, std::nullopt);
            entries.append(
                Organizer::apply(proposal, batch, PellamSettings(), FileMover(), FileUrl::fromPath(home.path())).entry);
        }
        history.append(entries);
        return batches().constFirst();
    }
    // The history by batch, newest first, as it is now.
    const QList<HistoryKeeping::Batch> &batches()
    {
        grouped.clear();
        for (const HistoryEntry &entry : std::as_const(history)) {
            if (grouped.isEmpty() || grouped.constFirst().id != entry.batch)
                grouped.prepend({entry.batch, entry.date, {}});
            grouped.first().entries.append(entry);
        }
        return grouped;
    }
    // The inbox's page shows the entries' files on their card.
    void showSorted(const QList<HistoryEntry> &entries)
    {
        QHash<FileUrl, FolderState> states = pages.pages->states();
        for (const HistoryEntry &entry : entries)
            states[inbox].sorted.append({entry.to, entry.from, u"Documents"_s});
        pages.pages->setStates(states);
    }
    void undo(const HistoryKeeping::Batch &batch)
    {
        bool done = false;
        undoing->undo(batch, [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, test::patience()));
    }
    static bool back(const HistoryEntry &entry)
    {
        return QFile::exists(entry.from.path()) && !QFile::exists(entry.to.path());
    }
    bool undone(const HistoryEntry &entry) const
    {
        return std::any_of(history.cbegin(), history.cend(),
                           [&](const HistoryEntry &now) { return now.id == entry.id && now.undone; });
    }
    QList<FileUrl> waiting() const
    {
        QList<FileUrl> files;
        for (const Proposal &proposal : pages.pages->state(inbox).proposals)
            files.append(proposal.original());
        std::sort(files.begin(), files.end(), [](const FileUrl &a, const FileUrl &b) { return a.path() < b.path(); });
        return files;
    }

    test::TempFolder home;
    const FileUrl inbox = FileUrl::fromPath(home.filePath(u"Inbox"_s));
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    test::PagesAlone pages{FileUrl::fromPath(home.filePath(u"support"_s))};
    WatchedFolders watched{defaults, nullptr};
    std::shared_ptr<HistoryStore> store =
        std::make_shared<HistoryStore>(HistoryStore::fileIn(FileUrl::fromPath(home.filePath(u"support"_s))));
    std::shared_ptr<test::RecordingSounds> sounds = std::make_shared<test::RecordingSounds>();
    std::shared_ptr<test::RecordingCovers> covers = std::make_shared<test::RecordingCovers>();
    QList<HistoryEntry> history;
    QList<HistoryKeeping::Batch> grouped;
    int saves = 0;
    QList<std::pair<FileUrl, FileUrl>> cameBack;
    QStringList told;
    std::unique_ptr<Undoing> undoing;
};

} // namespace

// A batch's files come back newest first, each announced with where it is now; the history marks them undone with
// the float spring and is saved once, the undo cue plays and the occasion folders are offered their undressing.
TEST(UndoingAlone, ABatchComesBackMarkedUndoneAndEachFileIsAnnounced)
{
    Alone alone;
    const HistoryKeeping::Batch batch = alone.sort({u"a.txt"_s, u"b.txt"_s});
    const QList<HistoryEntry> entries = batch.entries;
    QSignalSpy underWay(alone.undoing.get(), &Undoing::undoingChanged);

    alone.undo(batch);

    EXPECT_TRUE(Alone::back(entries[0]));
    EXPECT_TRUE(Alone::back(entries[1]));
    EXPECT_TRUE(alone.undone(entries[0]));
    EXPECT_TRUE(alone.undone(entries[1]));
    EXPECT_EQ(alone.cameBack, (QList<std::pair<FileUrl, FileUrl>>{{entries[1].from, entries[1].from},
                                                                  {entries[0].from, entries[0].from}}));
    EXPECT_EQ(alone.saves, 1);
    EXPECT_TRUE(alone.pages.springs.contains(u"float"_s));
    EXPECT_EQ(alone.sounds->played, (QList<std::pair<SoundPlayer::Cue, int>>{{SoundPlayer::Cue::undo, 0}}));
    EXPECT_EQ(alone.covers->uncovered, QList<QList<HistoryEntry>>{entries});
    EXPECT_TRUE(alone.told.isEmpty());
    EXPECT_TRUE(alone.undoing->undoing().isEmpty());
    EXPECT_EQ(underWay.size(), 2) << "claimed, then over";
}

// A file no longer where its entry says stays, its entry not undone, and the sentence naming it is told; the folder's
// last sort can still be undone for it.
TEST(UndoingAlone, AFileNotWhereItsEntrySaysStaysAndIsTold)
{
    Alone alone;
    const HistoryKeeping::Batch batch = alone.sort({u"a.txt"_s, u"b.txt"_s});
    const QList<HistoryEntry> entries = batch.entries;
    ASSERT_TRUE(QFile::remove(entries[1].to.path()));

    alone.undo(batch);

    EXPECT_TRUE(Alone::back(entries[0]));
    EXPECT_TRUE(alone.undone(entries[0]));
    EXPECT_FALSE(alone.undone(entries[1]));
    EXPECT_EQ(alone.cameBack.size(), 1);
    ASSERT_EQ(alone.told.size(), 1);
    EXPECT_TRUE(alone.told.constFirst().contains(u"b.txt"_s)) << alone.told.constFirst().toStdString();
    EXPECT_TRUE(alone.undoing->canUndoLastSort(alone.inbox));
}

// The folder's last sort flies its files home from their cards, and the folder is read again, showing them waiting.
TEST(UndoingAlone, TheLastSortFliesHomeAndTheFolderIsReadAgain)
{
    Alone alone;
    const HistoryKeeping::Batch batch = alone.sort({u"a.txt"_s, u"b.txt"_s});
    alone.showSorted(batch.entries);
    ASSERT_EQ(alone.undoing->lastSort(alone.inbox).value_or(HistoryKeeping::Batch()).id, batch.id);
    ASSERT_TRUE(alone.undoing->canUndoLastSort(alone.inbox));
    QSignalSpy read(alone.pages.pages.get(), &FolderPages::readingEnded);

    alone.undoing->undoLastSort(alone.inbox);

    ASSERT_EQ(alone.pages.deck(alone.inbox).flownHome.size(), 1);
    EXPECT_EQ(alone.pages.deck(alone.inbox).flownHome.constFirst().size(), 2);
    ASSERT_TRUE(read.wait(test::patience()));
    EXPECT_EQ(read.constFirst().constFirst().value<FileUrl>(), alone.inbox);
    EXPECT_EQ(alone.waiting(), (QList<FileUrl>{batch.entries[0].from, batch.entries[1].from}));
    EXPECT_FALSE(alone.undoing->canUndoLastSort(alone.inbox));
}

// One file put back alone leaves its card with the settle spring, and its folder is read for it.
TEST(UndoingAlone, OneFilePutBackLeavesItsCardAndIsReadAgain)
{
    Alone alone;
    const HistoryKeeping::Batch batch = alone.sort({u"a.txt"_s, u"b.txt"_s});
    alone.showSorted(batch.entries);
    QSignalSpy read(alone.pages.pages.get(), &FolderPages::readingEnded);
    alone.pages.springs.clear();

    alone.undoing->undo(batch.entries[0]);

    ASSERT_TRUE(read.wait(test::patience()));
    EXPECT_TRUE(Alone::back(batch.entries[0]));
    EXPECT_FALSE(Alone::back(batch.entries[1]));
    EXPECT_EQ(alone.cameBack, (QList<std::pair<FileUrl, FileUrl>>{{batch.entries[0].from, batch.entries[0].from}}));
    EXPECT_EQ(alone.pages.pages->state(alone.inbox).sorted,
              (QList<SortedFile>{{batch.entries[1].to, batch.entries[1].from, u"Documents"_s}}));
    EXPECT_EQ(alone.pages.springs.mid(0, 2), (QStringList{u"float"_s, u"settle"_s}));
    EXPECT_EQ(alone.waiting(), QList<FileUrl>{batch.entries[0].from});
}
