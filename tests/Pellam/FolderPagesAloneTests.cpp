// The folder pages on their own, over fakes of what they read: no application model.
#include "Model/FolderPages.h"

#include "ScriptedEngine.h"

#include "Async/Async.h"
#include "Naming/Lessons.h"
#include "Records/PellamSettings.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Pages over a temporary Downloads folder, reading with made-up answers; the test sets what the pages read.
struct Alone
{
    Alone()
    {
        FolderPages::Sources sources;
        sources.settings = [this]() -> const PellamSettings & { return settings; };
        sources.lessons = [this]() -> const Lessons & { return lessons; };
        sources.ignored = [this]() -> const QSet<QString> & { return ignored; };
        sources.automaticSince = [] { return std::optional<QDateTime>(); };
        sources.tidied = [this] { return tidied; };
        sources.handledArrivals = [] { return QSet<FileUrl>(); };
        sources.easyGoing = [] { return false; };
        sources.engine = [this] { return test::ScriptedEngine::maker(&script)(settings, lessons); };
        sources.occasions = [](QList<Proposal>) -> QCoro::Task<QHash<FileUrl, QString>> { co_return {}; };
        sources.withSpring = [this](const char *spring, const std::function<void()> &change) {
            springs.append(QString::fromLatin1(spring));
            change();
        };
        sources.pause = [](std::chrono::milliseconds duration, CancelToken stop) { return sleep(duration, stop); };
        sources.makeDeck = [] { return std::make_unique<RecordingDeck>(); };
        sources.processors = [] { return 2; };
        QDir().mkpath(home.filePath(u"support"_s));
        sources.supportFolder = FileUrl::fromPath(home.filePath(u"support"_s));
        pages = std::make_unique<FolderPages>(std::move(sources));
    }
    // A file written a minute ago: one written just now counts as still being written and waits for a later look.
    FileUrl file(const QString &name) const
    {
        QFile written(home.write(u"Downloads/"_s + name, "Total due 12.40 EUR\n"));
        EXPECT_TRUE(written.open(QIODevice::ReadWrite));
        EXPECT_TRUE(written.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        return FileUrl::fromPath(written.fileName());
    }
    // Scans the folder afresh and waits until its reading has ended.
    void read()
    {
        QSignalSpy ended(pages.get(), &FolderPages::readingEnded);
        pages->scan(folder, false);
        ASSERT_TRUE(ended.wait(test::patience()));
        EXPECT_EQ(ended.constFirst().constFirst().value<FileUrl>(), folder);
    }
    QList<FileUrl> shown() const
    {
        QList<FileUrl> files;
        for (const Proposal &proposal : pages->state(folder).proposals)
            files.append(proposal.original());
        std::sort(files.begin(), files.end(), [](const FileUrl &a, const FileUrl &b) { return a.path() < b.path(); });
        return files;
    }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    test::Script script;
    PellamSettings settings;
    Lessons lessons;
    QSet<QString> ignored;
    QSet<FileUrl> tidied;
    QStringList springs;
    std::unique_ptr<FolderPages> pages;
};

} // namespace

// A read shows every loose file but those the user left alone and those the history put there, announces its start
// and end, and counts what waits.
TEST(FolderPagesAlone, ReadsAFolderOverWhatItIsGiven)
{
    Alone alone;
    const FileUrl bill = alone.file(u"bill.txt"_s);
    const FileUrl left = alone.file(u"left.txt"_s);
    const FileUrl sorted = alone.file(u"sorted.txt"_s);
    alone.ignored.insert(left.path());
    alone.tidied.insert(sorted);
    QSignalSpy starting(alone.pages.get(), &FolderPages::scanStarting);
    QSignalSpy told(alone.pages.get(), &FolderPages::stateChanged);

    alone.read();

    EXPECT_EQ(alone.shown(), QList<FileUrl>{bill});
    EXPECT_EQ(alone.pages->state(alone.folder).proposals.constFirst().newName, u"Named bill.txt"_s);
    EXPECT_FALSE(alone.pages->state(alone.folder).scanning);
    EXPECT_EQ(alone.pages->waitingCount(), 1);
    ASSERT_EQ(starting.size(), 1);
    EXPECT_EQ(starting.constFirst().at(0).value<FileUrl>(), alone.folder);
    EXPECT_FALSE(starting.constFirst().at(1).toBool());
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.constLast().constFirst().value<FileUrl>(), alone.folder);
    EXPECT_TRUE(alone.springs.contains(u"settle"_s));
}

// The user's word on a waiting file goes out as a signal for the lessons and the files left alone; the page changes
// at once.
TEST(FolderPagesAlone, EditsAnnounceWhatTheUserSaid)
{
    Alone alone;
    const FileUrl bill = alone.file(u"bill.txt"_s);
    const FileUrl note = alone.file(u"note.txt"_s);
    alone.read();
    const auto waiting = [&](const FileUrl &file) {
        const QList<Proposal> proposals = alone.pages->state(alone.folder).proposals;
        return *std::find_if(proposals.cbegin(), proposals.cend(),
                             [&](const Proposal &proposal) { return proposal.original() == file; });
    };
    QSignalSpy leftAlone(alone.pages.get(), &FolderPages::leftAlone);
    QList<FileCategory> kept;
    QObject::connect(alone.pages.get(), &FolderPages::nameKept, [&](FileCategory category) { kept.append(category); });
    QList<std::pair<FileUrl, FileCategory>> taught;
    QObject::connect(alone.pages.get(), &FolderPages::kindTaught, [&](const Proposal &proposal, FileCategory category) {
        taught.append({proposal.original(), category});
    });

    alone.pages->rename(waiting(note), u"note.txt"_s, alone.folder);
    alone.pages->teach(waiting(note), FileCategory::invoice, alone.folder);
    alone.pages->skip(waiting(bill), alone.folder);

    EXPECT_EQ(kept, QList<FileCategory>{FileCategory::other});
    EXPECT_EQ(taught, (QList<std::pair<FileUrl, FileCategory>>{{note, FileCategory::invoice}}));
    EXPECT_EQ(leftAlone.size(), 1);
    EXPECT_EQ(leftAlone.constFirst().constFirst().toString(), bill.path());
    EXPECT_EQ(alone.shown(), QList<FileUrl>{note});
    EXPECT_EQ(waiting(note).newName, u"note.txt"_s);
    EXPECT_EQ(waiting(note).category, FileCategory::invoice);
    EXPECT_FALSE(alone.pages->isWaiting(bill));
    EXPECT_TRUE(alone.pages->isWaiting(note));
}

// Assigning all states tells every folder that had or has one; a page that goes tells its folder, one never read
// tells nobody.
TEST(FolderPagesAlone, TellsEachFolderWhoseStateMayChange)
{
    Alone alone;
    const FileUrl other = FileUrl::fromPath(alone.home.filePath(u"Desktop"_s));
    alone.pages->setStates({{alone.folder, FolderState{}}});
    QSignalSpy told(alone.pages.get(), &FolderPages::stateChanged);
    QSignalSpy all(alone.pages.get(), &FolderPages::statesChanged);

    alone.pages->setStates({{other, FolderState{}}});
    QSet<FileUrl> folders;
    for (const QList<QVariant> &signal : told)
        folders.insert(signal.constFirst().value<FileUrl>());
    EXPECT_EQ(folders, (QSet<FileUrl>{alone.folder, other}));
    EXPECT_EQ(all.size(), 1);

    told.clear();
    alone.pages->removePage(alone.folder);
    EXPECT_TRUE(told.isEmpty());
    alone.pages->removePage(other);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.constFirst().constFirst().value<FileUrl>(), other);
    EXPECT_TRUE(alone.pages->states().isEmpty());
}
