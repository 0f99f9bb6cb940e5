// The lesson overlay's reactions in virtual time: what ticks each step, when the lesson moves on, and what a change
// of step cancels or leaves stale.
#include "Screens/Lesson/TourReactions.h"

#include "FakeClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The reactions over values the test sets, on the fake clock; the lesson's move goes to the next step as the real
// one does, and is seen at once.
class TourReactionsTest : public testing::Test
{
protected:
    TourReactionsTest()
        : reactions(TourReactions::Sources{
              .watch = [this] { return now; },
              .tour = [this] { return now.tour; },
              .moveTour =
                  [this](int by) {
                      moves.append(by);
                      const int next = int(*now.tour) + by;
                      now.tour = next > int(TourStop::finish) ? std::nullopt : std::optional(TourStop(next));
                      reactions.look();
                  },
              .finderOn = [this] { return finderOn; },
              .readModel = [this]() -> QCoro::Task<ModelStatus> {
                  ++modelReads;
                  co_return model;
              },
              .arrival = [this]() -> QCoro::Task<> {
                  ++arrivals;
                  if (arrivalFails)
                      throw std::runtime_error("in the way");
                  co_return;
              },
              .pause = clock.pause(),
              .life = life,
          })
    {}

    // Shows the overlay on `stop` with the other values as they are.
    void appearOn(std::optional<TourStop> stop)
    {
        now.tour = stop;
        reactions.appear();
    }
    void change(const std::function<void(TourWatch &)> &edit)
    {
        edit(now);
        reactions.look();
    }
    void tick() { clock.tick(); }

    TourWatch now;
    test::FakeClock clock;
    CancelToken life;
    QList<int> moves;
    bool finderOn = false;
    ModelStatus model = ModelStatus::notEnabled;
    int modelReads = 0;
    int arrivals = 0;
    bool arrivalFails = false;
    TourReactions reactions;
};

} // namespace

TEST_F(TourReactionsTest, WithNoLessonNothingIsWatched)
{
    now.practiceWatched = true;
    appearOn(std::nullopt);
    change([](TourWatch &watch) {
        watch.ready = true;
        watch.openGroup = u"Invoices"_s;
        watch.sortsFinished = 3;
        watch.searchText = u"coffee"_s;
        watch.automatic = true;
        watch.historyCount = 4;
    });
    change([](TourWatch &watch) { watch.openGroup.reset(); });
    tick();
    EXPECT_FALSE(reactions.done());
    EXPECT_TRUE(clock.waits.isEmpty());
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(arrivals, 0);
}

// Ready when the step opens ticks at once; a page still reading ticks once it has read something; either way the
// lesson moves on 2.2 seconds after the tick.
TEST_F(TourReactionsTest, ThePondTicksOnceThePageHasReadItsFiles)
{
    appearOn(TourStop::start);
    change([](TourWatch &watch) { watch.ready = true; });
    EXPECT_FALSE(reactions.done()) << "not on the pond step";
    change([](TourWatch &watch) { watch.tour = TourStop::pond; });
    EXPECT_EQ(reactions.done(), TourStop::pond);
    EXPECT_EQ(clock.waits, QList<qint64>{2200});
    tick();
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(now.tour, TourStop::card);
    EXPECT_FALSE(reactions.done()) << "a new step starts unticked";

    // Shown on the pond step while the page still reads.
    now = {};
    moves.clear();
    clock.waits.clear();
    appearOn(TourStop::pond);
    EXPECT_FALSE(reactions.done());
    EXPECT_TRUE(clock.waits.isEmpty());
    change([](TourWatch &watch) { watch.ready = true; });
    EXPECT_EQ(reactions.done(), TourStop::pond);
    EXPECT_EQ(clock.waits, QList<qint64>{2200});
    tick();
    EXPECT_EQ(moves, QList<int>{1});
}

TEST_F(TourReactionsTest, TheCardStepWaitsForACardOpenedAndClosedDuringIt)
{
    now.openGroup = u"Invoices"_s;
    appearOn(TourStop::card);
    change([](TourWatch &watch) { watch.openGroup.reset(); });
    EXPECT_FALSE(reactions.done()) << "that card was opened before the overlay looked";
    change([](TourWatch &watch) { watch.openGroup = u"Receipts"_s; });
    change([](TourWatch &watch) { watch.openGroup = u"Travel"_s; });
    EXPECT_FALSE(reactions.done()) << "one card after another keeps waiting";
    change([](TourWatch &watch) { watch.openGroup.reset(); });
    EXPECT_EQ(reactions.done(), TourStop::card);
    EXPECT_EQ(clock.waits, QList<qint64>{500});
    tick();
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(now.tour, TourStop::sort);
}

// Every finished sort on the sort step schedules a move-on; they move the lesson once, since each checks the step.
TEST_F(TourReactionsTest, ASortTicksAndMovesOnOnce)
{
    appearOn(TourStop::sort);
    change([](TourWatch &watch) { ++watch.sortsFinished; });
    change([](TourWatch &watch) { ++watch.sortsFinished; });
    EXPECT_EQ(reactions.done(), TourStop::sort);
    EXPECT_EQ(clock.waits, (QList<qint64>{2600, 2600}));
    tick();
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(now.tour, TourStop::undo);
}

TEST_F(TourReactionsTest, UndoTicksOnlyWhenTheSortedFilesFallToNone)
{
    now.sortedCount = 3;
    appearOn(TourStop::undo);
    change([](TourWatch &watch) { watch.sortedCount = 1; });
    EXPECT_FALSE(reactions.done()) << "some sorted files are left";
    change([](TourWatch &watch) { watch.sortedCount = 0; });
    EXPECT_EQ(reactions.done(), TourStop::undo);
    EXPECT_EQ(clock.waits, QList<qint64>{1400});
    tick();
    EXPECT_EQ(now.tour, TourStop::search);
}

TEST_F(TourReactionsTest, TheThirdSearchCharacterTicksOnce)
{
    appearOn(TourStop::search);
    for (const QString &typed : {u"c"_s, u"co"_s}) {
        change([&](TourWatch &watch) { watch.searchText = typed; });
        EXPECT_FALSE(reactions.done());
    }
    for (const QString &typed : {u"cof"_s, u"coff"_s, u"coffee"_s})
        change([&](TourWatch &watch) { watch.searchText = typed; });
    EXPECT_EQ(reactions.done(), TourStop::search);
    EXPECT_EQ(clock.waits, QList<qint64>{3500}) << "exactly one move-on";
    tick();
    EXPECT_EQ(moves, QList<int>{1});
}

// The receipt lands 1.5 seconds after auto-sort is switched on during the step, or 2 seconds after a step opened with
// it on; a new history entry then ticks, and the lesson moves on 3 seconds later. A receipt that can't land leaves
// the step waiting.
TEST_F(TourReactionsTest, AutoSortDropsAReceiptAndTicksOnANewHistoryEntry)
{
    struct Case
    {
        const char *name;
        bool onAtStart;
        qint64 receiptAfter;
    };
    for (const Case &each : {Case{"switched on during the step", false, 1500}, Case{"on from the start", true, 2000}}) {
        SCOPED_TRACE(each.name);
        now = {};
        now.practiceWatched = true;
        now.automatic = each.onAtStart;
        now.historyCount = 7;
        clock.waits.clear();
        moves.clear();
        arrivals = 0;
        appearOn(TourStop::autoSort);
        if (!each.onAtStart)
            change([](TourWatch &watch) { watch.automatic = true; });
        EXPECT_EQ(clock.waits, QList<qint64>{each.receiptAfter});
        tick();
        EXPECT_EQ(arrivals, 1);
        EXPECT_FALSE(reactions.done());
        change([](TourWatch &watch) { ++watch.historyCount; });
        change([](TourWatch &watch) { ++watch.historyCount; });
        EXPECT_EQ(reactions.done(), TourStop::autoSort);
        EXPECT_EQ(clock.waits, (QList<qint64>{each.receiptAfter, 3000})) << "the first entry only";
        tick();
        EXPECT_EQ(moves, QList<int>{1});
        EXPECT_EQ(now.tour, TourStop::insights);
    }

    // Without the practice folder no receipt is dropped; a failing one is passed over.
    now = {};
    clock.waits.clear();
    appearOn(TourStop::autoSort);
    change([](TourWatch &watch) { watch.automatic = true; });
    EXPECT_TRUE(clock.waits.isEmpty());
    change([](TourWatch &watch) {
        watch.automatic = false;
        watch.practiceWatched = true;
    });
    arrivalFails = true;
    arrivals = 0;
    change([](TourWatch &watch) { watch.automatic = true; });
    tick();
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(reactions.done());
}

// Already on at the first look: ticked, and the lesson stays. Switched on during the step: found at the next look,
// and the lesson moves on 2.5 seconds later.
TEST_F(TourReactionsTest, TheFileManagerStepTicksWithoutAMoveWhenAlreadyOn)
{
    finderOn = true;
    appearOn(TourStop::finder);
    EXPECT_EQ(clock.waits, QList<qint64>{300});
    tick();
    EXPECT_EQ(reactions.done(), TourStop::finder);
    tick();
    EXPECT_EQ(clock.waits, QList<qint64>{300}) << "no look again, no move-on";
    EXPECT_TRUE(moves.isEmpty());

    change([](TourWatch &watch) { watch.tour = TourStop::insights; });
    finderOn = false;
    clock.waits.clear();
    change([](TourWatch &watch) { watch.tour = TourStop::finder; });
    tick();
    tick();
    EXPECT_EQ(clock.waits, (QList<qint64>{300, 1500, 1500}));
    EXPECT_FALSE(reactions.done());
    finderOn = true;
    tick();
    EXPECT_EQ(reactions.done(), TourStop::finder);
    EXPECT_EQ(clock.waits.last(), 2500);
    tick();
    EXPECT_EQ(moves, QList<int>{1});
    EXPECT_EQ(now.tour, TourStop::finish);
}

TEST_F(TourReactionsTest, TheLanguageModelStepLooksUntilTheModelIsReady)
{
    appearOn(TourStop::intelligence);
    tick();
    EXPECT_EQ(modelReads, 1);
    tick();
    EXPECT_EQ(modelReads, 2);
    model = ModelStatus::ready;
    tick();
    EXPECT_EQ(modelReads, 3);
    EXPECT_EQ(reactions.done(), TourStop::intelligence);
    EXPECT_EQ(clock.waits, (QList<qint64>{300, 1500, 1500, 2500}));
    tick();
    EXPECT_EQ(now.tour, TourStop::finder);
}

// A step left by other means cancels the step's own watching, and the move-on pending for it finds another step and
// does nothing; the step now shown has no tick.
TEST_F(TourReactionsTest, AStaleMoveOnDoesNothing)
{
    appearOn(TourStop::search);
    change([](TourWatch &watch) { watch.searchText = u"receipt"_s; });
    ASSERT_EQ(reactions.done(), TourStop::search);
    change([](TourWatch &watch) { watch.tour = TourStop::finder; });
    EXPECT_FALSE(reactions.done());
    change([](TourWatch &watch) { watch.tour = TourStop::card; });
    finderOn = true;
    tick();
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(now.tour, TourStop::card);
    EXPECT_FALSE(reactions.done()) << "the finder step's watching was cancelled";
}

TEST_F(TourReactionsTest, TheLessonGoneEndsTheWaitsAndTheyDoNothing)
{
    appearOn(TourStop::autoSort);
    now.practiceWatched = true;
    change([](TourWatch &watch) { watch.automatic = true; });
    appearOn(TourStop::sort);
    change([](TourWatch &watch) { ++watch.sortsFinished; });
    ASSERT_EQ(reactions.done(), TourStop::sort);
    life.cancel();
    QCoreApplication::processEvents();
    tick();
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(arrivals, 0) << "no receipt dropped after the lesson";
}
