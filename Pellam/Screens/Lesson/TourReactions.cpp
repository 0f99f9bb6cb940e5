// The overlay's reactions: changes seen between looks, the step tasks under their identities, and the move-on tasks.
#include "Screens/Lesson/TourReactions.h"

#include "Look/AppLogging.h"

#include <QPointer>

#include <chrono>
#include <exception>

namespace pellam {
namespace {

// Watches the user carry out each lesson step, ticks it and moves the lesson on a little later.
// Most steps are judged in look(), which compares two snapshots, while the file manager and the
// language model are polled by coroutines and the receipt is dropped by one. appear() must come
// first, since it stores the snapshot that later looks compare with. Step coroutines check their
// generation after waits, so a run from an earlier step ends without acting. Move-on coroutines
// hold copies of what they need and check the lesson itself.
std::chrono::milliseconds seconds(double value)
{
    // Adding a half before the cut rounds to the nearest millisecond for the positive delays used
    // here: 2.6 gives 2600.5, cut to 2600.
    return std::chrono::milliseconds(qint64(value * 1000 + 0.5));
}

// A generation for each run of a step task, unique over the process.
quint64 nextGeneration()
{
    // The first value handed out is 1, which leaves 0 free to mean no run, as the destructor uses
    // it.
    static quint64 last = 0;
    return ++last;
}

} // namespace

TourReactions::TourReactions(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources)) {}

TourReactions::~TourReactions()
{
    // A run woken by its cancelled token finds its generation gone and leaves at once.
    for (StepTask *task : {&m_finder, &m_model, &m_arrival}) {
        // The generation goes before the cancel because a QPointer to this object is not yet null
        // inside the destructor, so a run woken by cancel() has to be stopped by the mismatch.
        task->generation = 0;
        task->token.cancel();
    }
}

void TourReactions::setDone(const std::optional<TourStop> &stop)
{
    if (stop == m_done)
        return;
    m_done = stop;
    emit doneChanged();
}

void TourReactions::finish(TourStop stop, double delay)
{
    setDone(stop);
    moveOn(m_sources.tour, m_sources.moveTour, m_sources.pause, m_sources.life, stop, delay);
}

QCoro::Task<> TourReactions::moveOn(std::function<std::optional<TourStop>()> tour, std::function<void(int)> moveTour,
                                    Pause pause, CancelToken life, TourStop stop, double delay)
{
    co_await pause(seconds(delay), life);
    // If the user pressed Next during the wait, the step differs and nothing moves. The same check
    // makes a second move-on for one step harmless once the first has moved the lesson.
    if (!life.isCancelled() && tour() == stop)
        moveTour(1);
}

QCoro::Task<> TourReactions::dropReceiptLater(std::function<QCoro::Task<>()> arrival, Pause pause, CancelToken life,
                                              double delay)
{
    co_await pause(seconds(delay), life);
    if (!life.isCancelled())
        co_await dropReceipt(std::move(arrival));
}

QCoro::Task<> TourReactions::dropReceipt(std::function<QCoro::Task<>()> arrival)
{
    // The coroutines that lead here are started without being awaited, so no caller could catch
    // this failure.
    try {
        co_await arrival();
    } catch (const std::exception &error) {
        qCInfo(logScreens) << "The lesson's receipt wasn't dropped:" << error.what();
    }
}

void TourReactions::appear()
{
    const TourWatch now = m_sources.watch();
    // These values are stored without being compared, so what was already true when the overlay
    // appeared doesn't count as a change.
    m_last = now;
    restartTasks(now, true);
}

void TourReactions::look()
{
    if (!m_last)
        return;
    const TourWatch before = *m_last;
    const TourWatch now = m_sources.watch();
    if (now == before)
        return;
    // Stored before anything reacts, so a look set off by one of the signals below compares with
    // the new values and doesn't see the same change twice.
    m_last = now;
    const std::optional<TourStop> &step = now.tour;

    // Clearing comes before the checks below, so a tick they give the new step in this same look
    // is kept.
    if (now.tour != before.tour) {
        setDone(std::nullopt);
        m_opened = false;
    }
    // Closing counts after an opening seen during this step. A group already open when the step
    // began can be closed without ticking it, and going straight from one group to another is not
    // a close.
    if (now.openGroup != before.openGroup && step == TourStop::card) {
        if (now.openGroup)
            m_opened = true;
        else if (m_opened)
            finish(TourStop::card, 0.5);
    }
    if (now.sortsFinished != before.sortsFinished && step == TourStop::sort)
        finish(TourStop::sort, 2.6);
    // The count has to reach zero: from 3 to 0 ticks the step, from 3 to 1 leaves it waiting.
    if (now.sortedCount != before.sortedCount && step == TourStop::undo && before.sortedCount >= 1 &&
        now.sortedCount == 0)
        finish(TourStop::undo, 1.4);
    // Two characters do nothing and the third ticks. Typing on finds the step already ticked, so
    // the delay runs from that first tick and no further move-on is started.
    if (now.searchText != before.searchText && step == TourStop::search && now.searchText.size() >= 3 &&
        m_done != TourStop::search)
        finish(TourStop::search, 3.5);
    // Covers sorting being switched on during the step; awaitArrival covers sorting that was on
    // when the step began.
    if (now.automatic != before.automatic && step == TourStop::autoSort && now.automatic && now.practiceWatched)
        dropReceiptLater(m_sources.arrival, m_sources.pause, m_sources.life, 1.5);
    if (now.historyCount != before.historyCount && step == TourStop::autoSort &&
        now.historyCount > before.historyCount && m_done != TourStop::autoSort)
        finish(TourStop::autoSort, 3);
    restartTasks(before, false);
}

void TourReactions::restartTasks(const TourWatch &before, bool first)
{
    const TourWatch &now = *m_last;
    // Readiness counts here as well as the step, so the pond step is ticked whether the files were
    // read before it began or during it.
    if (first || now.tour != before.tour || now.ready != before.ready) {
        if (now.tour == TourStop::pond && now.ready)
            finish(TourStop::pond, 2.2);
    }
    // Other changes, such as typing in the search field, must not restart the polling or its
    // waits.
    if (!first && now.tour == before.tour)
        return;
    const QPointer<TourReactions> self(this);
    // Each of the three is renewed whichever step is shown, which is what stops the run of the
    // step just left.
    StepTask &finder = renew(m_finder);
    if (now.tour == TourStop::finder)
        watchFinder(self, finder.token, finder.generation);
    StepTask &model = renew(m_model);
    if (now.tour == TourStop::intelligence)
        watchModel(self, model.token, model.generation);
    StepTask &arrival = renew(m_arrival);
    if (now.tour == TourStop::autoSort)
        awaitArrival(self, arrival.token, arrival.generation);
}

TourReactions::StepTask &TourReactions::renew(StepTask &task)
{
    // The new generation is set before the cancel, so a run resumed from within cancel() already
    // finds itself out of date. The fresh token comes last, for the next run.
    task.generation = nextGeneration();
    task.token.cancel();
    task.token = CancelToken();
    return task;
}

bool TourReactions::current(const StepTask &task, quint64 generation) const
{
    return task.generation == generation && !task.token.isCancelled();
}

QCoro::Task<> TourReactions::watchFinder(QPointer<TourReactions> self, CancelToken token, quint64 generation)
{
    // Copied because the coroutine may outlive this object while it waits; self is tested again
    // after each wait before it is used.
    const Pause pause = self->m_sources.pause;
    co_await pause(std::chrono::milliseconds(300), token);
    if (!self || !self->current(self->m_finder, generation))
        co_return;
    // Already on at the first look: ticked, and the lesson stays.
    if (self->m_sources.finderOn()) {
        self->setDone(TourStop::finder);
        co_return;
    }
    while (self && self->current(self->m_finder, generation) && self->m_sources.tour() == TourStop::finder) {
        co_await pause(std::chrono::milliseconds(1500), token);
        if (!self || !self->current(self->m_finder, generation))
            co_return;
        // It was off at the first look, so the user has switched it on during the step, and here
        // the lesson also moves on.
        if (self->m_sources.finderOn()) {
            self->finish(TourStop::finder, 2.5);
            co_return;
        }
    }
}

QCoro::Task<> TourReactions::watchModel(QPointer<TourReactions> self, CancelToken token, quint64 generation)
{
    const Pause pause = self->m_sources.pause;
    co_await pause(std::chrono::milliseconds(300), token);
    while (self && self->current(self->m_model, generation) && self->m_sources.tour() == TourStop::intelligence) {
        // Reading the status is itself a wait, so the step may have changed or this object gone
        // when it returns. Any status but ready leads to another round after 1.5 seconds.
        const ModelStatus status = co_await self->m_sources.readModel();
        if (!self || !self->current(self->m_model, generation))
            co_return;
        if (status == ModelStatus::ready) {
            self->finish(TourStop::intelligence, 2.5);
            co_return;
        }
        co_await pause(std::chrono::milliseconds(1500), token);
    }
}

QCoro::Task<> TourReactions::awaitArrival(QPointer<TourReactions> self, CancelToken token, quint64 generation)
{
    const TourWatch now = self->m_sources.watch();
    if (!now.automatic || !now.practiceWatched)
        co_return;
    const Pause pause = self->m_sources.pause;
    co_await pause(std::chrono::milliseconds(2000), token);
    // The step may have been ticked during the two seconds by a growing history, and then no
    // receipt is needed.
    if (!self || !self->current(self->m_arrival, generation) || self->m_sources.tour() != TourStop::autoSort ||
        self->m_done == TourStop::autoSort)
        co_return;
    co_await dropReceipt(self->m_sources.arrival);
}

} // namespace pellam
