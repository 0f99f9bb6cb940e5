#include "Model/MoveRun.h"

#include "RefusingJournal.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A folder of files to move and the runs over it.
struct Inbox
{
    FileUrl write(const QString &name) const { return FileUrl::fromPath(home.write(u"in/"_s + name, "x")); }
    FileUrl inFolder(const QString &path) const { return folder.appending(path); }
    // Renamed, and moved into `into` of the folder.
    Proposal proposal(const FileUrl &file, const QString &into = u"Documents"_s) const
    {
        return Proposal(file, u"Named "_s + file.fileName(), inFolder(into), FileCategory::invoice, {},
                        Proposal::Source::basicRules, std::nullopt);
    }
    MoveRun run(const QList<Proposal> &proposals) const
    {
        return MoveRun{proposals, QUuid::createUuid(), PellamSettings(), folder, {}};
    }
    // Every outcome the run passes on, read on this thread as the callers read them.
    static std::vector<MoveRun::Outcome> outcomes(const MoveRun &run, const CancelToken &stop = {})
    {
        return test::await(
            [](std::shared_ptr<OutcomeQueue<MoveRun::Outcome>> queue) -> QCoro::Task<std::vector<MoveRun::Outcome>> {
                std::vector<MoveRun::Outcome> read;
                while (std::optional<MoveRun::Outcome> outcome = co_await queue->next(CancelToken()))
                    read.push_back(std::move(*outcome));
                co_return read;
            }(run.start(stop)));
    }
    static bool exists(const FileUrl &file) { return QFile::exists(file.path()); }

    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"in"_s));
};

QList<FileUrl> originals(const std::vector<MoveRun::Outcome> &outcomes)
{
    QList<FileUrl> files;
    for (const MoveRun::Outcome &outcome : outcomes)
        files.append(outcome.proposal.original());
    return files;
}

} // namespace

TEST(MoveRun, MovesEveryProposalInOrderUnderItsBatch)
{
    Inbox inbox;
    const QList<Proposal> proposals{inbox.proposal(inbox.write(u"a.txt"_s)), inbox.proposal(inbox.write(u"b.txt"_s))};
    const MoveRun run = inbox.run(proposals);
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run);
    ASSERT_EQ(outcomes.size(), 2u);
    for (int n = 0; n < 2; ++n) {
        const MoveRun::Outcome &outcome = outcomes[n];
        EXPECT_EQ(outcome.proposal, proposals[n]);
        ASSERT_TRUE(outcome.applied.has_value());
        EXPECT_FALSE(outcome.failure || outcome.left() || outcome.missing() || outcome.endsRun());
        EXPECT_EQ(outcome.applied->entry.batch, run.batch);
        EXPECT_EQ(outcome.applied->entry.to,
                  inbox.inFolder(u"Documents/Named "_s + proposals[n].original().fileName()));
        EXPECT_TRUE(Inbox::exists(outcome.applied->entry.to));
        EXPECT_FALSE(Inbox::exists(proposals[n].original()));
    }
}

// One stop rule: a move the journal can't record ends the run after its outcome; a missing file, or any other
// failure, is that file's outcome and the run goes on.
TEST(MoveRun, OnlyAMoveTheJournalRefusesEndsTheRun)
{
    Inbox inbox;
    const FileUrl gone = inbox.write(u"gone.txt"_s);
    const FileUrl outside = inbox.write(u"outside.txt"_s);
    const FileUrl blocked = inbox.write(u"blocked.txt"_s);
    const FileUrl fine = inbox.write(u"fine.txt"_s);
    ASSERT_TRUE(QFile::remove(gone.path()));
    inbox.home.write(u"in/Taken"_s, "a file where the destination folder should be");
    Proposal away = inbox.proposal(outside);
    away.destinationFolder = FileUrl::fromPath(inbox.home.filePath(u"Elsewhere"_s));
    const QList<Proposal> proposals{inbox.proposal(gone), away, inbox.proposal(blocked, u"Taken"_s),
                                    inbox.proposal(fine)};

    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(inbox.run(proposals));
    ASSERT_EQ(originals(outcomes), (QList<FileUrl>{gone, outside, blocked, fine}));
    EXPECT_TRUE(outcomes[0].missing());
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(outcomes[n].applied || outcomes[n].missing() || outcomes[n].endsRun());
        EXPECT_TRUE(outcomes[n].failure);
        EXPECT_TRUE(Inbox::exists(proposals[n].original()));
    }
    EXPECT_TRUE(outcomes[3].applied.has_value());

    // Refused by the journal, the first file stays and the rest are not tried.
    const QList<FileUrl> later{inbox.write(u"c.txt"_s), inbox.write(u"d.txt"_s)};
    const test::RefusingJournal refusing(inbox.home);
    const std::vector<MoveRun::Outcome> stopped =
        Inbox::outcomes(inbox.run({inbox.proposal(later[0]), inbox.proposal(later[1])}));
    ASSERT_EQ(originals(stopped), QList<FileUrl>{later[0]});
    EXPECT_TRUE(stopped[0].endsRun());
    EXPECT_FALSE(stopped[0].applied || stopped[0].missing());
    EXPECT_TRUE(Inbox::exists(later[0]) && Inbox::exists(later[1]));
}

// A stop comes between two files: the file in hand is carried out and reported, no later one is tried.
TEST(MoveRun, AStopEndsTheRunBetweenTwoFiles)
{
    Inbox inbox;
    const QList<FileUrl> files{inbox.write(u"a.txt"_s), inbox.write(u"b.txt"_s)};
    const CancelToken stop;
    MoveRun run = inbox.run({inbox.proposal(files[0]), inbox.proposal(files[1])});
    run.check = [stop](const Proposal &) {
        stop.cancel();
        return MoveRun::Verdict::move;
    };
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run, stop);
    ASSERT_EQ(originals(outcomes), QList<FileUrl>{files[0]});
    EXPECT_TRUE(outcomes[0].applied.has_value());
    EXPECT_TRUE(Inbox::exists(files[1]));

    // Stopped before it starts, a run tries nothing and still finishes its queue.
    EXPECT_TRUE(Inbox::outcomes(inbox.run({inbox.proposal(files[1])}), stop).empty());
    EXPECT_TRUE(Inbox::exists(files[1]));
}

// A run made under one journal moves nothing once another is current (its model closed): no move goes unjournalled.
TEST(MoveRun, ARunStopsWhenItsJournalIsNoLongerCurrent)
{
    Inbox inbox;
    const std::shared_ptr<MoveJournal> before = MoveJournal::current();
    MoveJournal::setCurrent(std::make_shared<MoveJournal>(FileUrl::fromPath(inbox.home.filePath(u"moves.jsonl"_s))));
    const QList<FileUrl> files{inbox.write(u"a.txt"_s), inbox.write(u"b.txt"_s)};
    MoveRun run = inbox.run({inbox.proposal(files[0]), inbox.proposal(files[1])});
    run.check = [](const Proposal &) {
        MoveJournal::setCurrent(nullptr);
        return MoveRun::Verdict::move;
    };
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run);
    MoveJournal::setCurrent(before);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(Inbox::exists(files[0]) && Inbox::exists(files[1]));

    // Made after its journal was gone: nothing either.
    EXPECT_TRUE(Inbox::outcomes([&] {
                    MoveJournal::setCurrent(
                        std::make_shared<MoveJournal>(FileUrl::fromPath(inbox.home.filePath(u"other.jsonl"_s))));
                    MoveRun made = inbox.run({inbox.proposal(files[0])});
                    MoveJournal::setCurrent(before);
                    return made;
                }())
                    .empty());
    EXPECT_TRUE(Inbox::exists(files[0]));
}

// The caller's check runs on the pool just before each file's turn: it may leave the file, or find it gone.
TEST(MoveRun, TheChecksVerdictsAreOutcomesAskedOnThePool)
{
    Inbox inbox;
    const QList<FileUrl> files{inbox.write(u"move.txt"_s), inbox.write(u"leave.txt"_s), inbox.write(u"gone.txt"_s)};
    MoveRun run = inbox.run({inbox.proposal(files[0]), inbox.proposal(files[1]), inbox.proposal(files[2])});
    auto onMainThread = std::make_shared<std::atomic<int>>(0);
    QThread *main = QCoreApplication::instance()->thread();
    run.check = [onMainThread, main](const Proposal &proposal) {
        if (QThread::currentThread() == main)
            ++*onMainThread;
        const QString name = proposal.original().fileName();
        return name == u"move.txt"    ? MoveRun::Verdict::move
               : name == u"leave.txt" ? MoveRun::Verdict::leave
                                      : MoveRun::Verdict::gone;
    };
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run);
    ASSERT_EQ(originals(outcomes), files);
    EXPECT_TRUE(outcomes[0].applied.has_value());
    EXPECT_TRUE(outcomes[1].left());
    EXPECT_TRUE(outcomes[2].missing());
    EXPECT_FALSE(outcomes[2].applied.has_value());
    EXPECT_TRUE(Inbox::exists(files[1]) && Inbox::exists(files[2]));
    EXPECT_EQ(*onMainThread, 0);
}

// Without a folder each file stays within its own: files from two folders, each kept inside the one it is in.
TEST(MoveRun, WithoutAFolderEachFileStaysWithinItsOwn)
{
    Inbox inbox;
    const FileUrl near = FileUrl::fromPath(inbox.home.write(u"one/a.txt"_s, "x"));
    const FileUrl far = FileUrl::fromPath(inbox.home.write(u"two/b.txt"_s, "x"));
    Proposal inside = inbox.proposal(near);
    inside.destinationFolder = near.parent().appending(u"Documents"_s);
    Proposal across = inbox.proposal(far);
    across.destinationFolder = near.parent().appending(u"Documents"_s);
    MoveRun run = inbox.run({inside, across});
    run.folder = FileUrl();
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].applied.has_value());
    EXPECT_FALSE(outcomes[1].applied.has_value());
    EXPECT_TRUE(outcomes[1].failure && !outcomes[1].missing());
    EXPECT_TRUE(Inbox::exists(far));
}

// Longer than a group, with verdicts among the moves, all wanting one name: one outcome per proposal in order, every
// name taken once.
TEST(MoveRun, GroupsKeepOneOutcomePerProposalInOrder)
{
    Inbox inbox;
    QList<Proposal> proposals;
    QList<FileUrl> files;
    const int count = int(Organizer::changesPerSync * 2 + 22);
    for (int n = 0; n < count; ++n) {
        files.append(inbox.write(u"scan %1.txt"_s.arg(n)));
        proposals.append(inbox.proposal(files.last()));
        proposals.last().newName = u"Paper.txt"_s;
    }
    MoveRun run = inbox.run(proposals);
    run.check = [](const Proposal &proposal) {
        const int number = proposal.original().baseName().mid(5).toInt();
        return number % 7 == 3    ? MoveRun::Verdict::leave
               : number % 11 == 5 ? MoveRun::Verdict::gone
                                  : MoveRun::Verdict::move;
    };
    const std::vector<MoveRun::Outcome> outcomes = Inbox::outcomes(run);
    ASSERT_EQ(originals(outcomes), files);
    QSet<FileUrl> targets;
    int moved = 0;
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(n);
        const MoveRun::Outcome &outcome = outcomes[size_t(n)];
        EXPECT_EQ(outcome.left(), n % 7 == 3);
        EXPECT_EQ(outcome.missing(), n % 7 != 3 && n % 11 == 5);
        if (!outcome.applied)
            continue;
        ++moved;
        EXPECT_TRUE(Inbox::exists(outcome.applied->entry.to));
        EXPECT_FALSE(targets.contains(outcome.applied->entry.to));
        targets.insert(outcome.applied->entry.to);
    }
    EXPECT_EQ(targets.size(), moved);
    EXPECT_EQ(moved, std::count_if(files.begin(), files.end(),
                                   [](const FileUrl &file) { return !QFile::exists(file.path()); }));
}
