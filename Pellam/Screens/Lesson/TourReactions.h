// What the lesson overlay watches while a step is shown, and how it ticks the step and moves the lesson on.
#pragma once

#include "Model/Lesson.h"
#include "Model/SearchParts.h"

#include "Async/CancelToken.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// What the overlay reads of the application, worked out afresh at each look.
struct TourWatch
{
    // The step shown; none while no lesson runs.
    std::optional<TourStop> tour;
    // The folder page shown has read its files: not reading, something proposed. False on other pages.
    bool ready = false;
    std::optional<QString> openGroup;
    int sortsFinished = 0;
    // Files sorted from the folder page shown; 0 on other pages.
    int sortedCount = 0;
    QString searchText;
    bool automatic = false;
    // The practice folder is among the watched folders.
    bool practiceWatched = false;
    int historyCount = 0;

    friend bool operator==(const TourWatch &, const TourWatch &) = default;
};

// The overlay's reactions, made by its model over `Sources`; main thread only, and every task resumes there.
//
// A change is seen only by look(), between the values of the look before and the ones now, never for the values
// found by appear(); look() before appear() does nothing. Four step tasks run, each under an identity (the step with
// readiness; the step for the file manager, the language model and the receipt): a new identity cancels the run under
// the old one (its cancel token, and a generation it checks after every wait) and starts another. A tick sets `done`
// and starts a move-on task apart from this object: it outlives it, is never cancelled and moves the lesson only
// when the lesson is still on the step it ticked. Nothing fails here: a receipt that can't be dropped leaves the step
// waiting, with one log line.
class TourReactions : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        std::function<TourWatch()> watch;
        // The step shown now and the lesson's move; the move-on tasks keep them after this object goes, so they must
        // do nothing once the lesson is gone.
        std::function<std::optional<TourStop>()> tour;
        std::function<void(int by)> moveTour;
        // Whether the file manager offers the application's commands (the pretence in a test profile).
        std::function<bool()> finderOn;
        // Asks the language model for its status afresh, keeps it only when it differs, and gives it.
        std::function<QCoro::Task<ModelStatus>()> readModel;
        // Drops the arriving receipt into the practice folder; may throw.
        std::function<QCoro::Task<>()> arrival;
        Pause pause;
        // Cancelled as the lesson goes: it ends the move-on tasks' waits, which then do nothing.
        CancelToken life;
    };

    explicit TourReactions(Sources sources, QObject *parent = nullptr);
    ~TourReactions() override;

    // The step ticked on this overlay; none while nothing is.
    const std::optional<TourStop> &done() const { return m_done; }

    // The overlay is shown: its first values, and the step tasks under them.
    void appear();
    // Something watched may have changed.
    void look();

signals:
    void doneChanged();

private:
    struct StepTask
    {
        CancelToken token;
        quint64 generation = 0;
    };

    void setDone(const std::optional<TourStop> &stop);
    // Ticks `stop`, then moves the lesson on after `delay` if it still shows `stop`.
    void finish(TourStop stop, double delay);
    void restartTasks(const TourWatch &before, bool first);
    // Cancels `task`'s run and gives the token and generation of the next one.
    StepTask &renew(StepTask &task);
    bool current(const StepTask &task, quint64 generation) const;

    static QCoro::Task<> moveOn(std::function<std::optional<TourStop>()> tour, std::function<void(int)> moveTour,
                                Pause pause, CancelToken life, TourStop stop, double delay);
    // Drops the receipt, logging a failure; the other after `delay`, unless the lesson went meanwhile.
    static QCoro::Task<> dropReceipt(std::function<QCoro::Task<>()> arrival);
    static QCoro::Task<> dropReceiptLater(std::function<QCoro::Task<>()> arrival, Pause pause, CancelToken life,
                                          double delay);
    static QCoro::Task<> watchFinder(QPointer<TourReactions> self, CancelToken token, quint64 generation);
    static QCoro::Task<> watchModel(QPointer<TourReactions> self, CancelToken token, quint64 generation);
    static QCoro::Task<> awaitArrival(QPointer<TourReactions> self, CancelToken token, quint64 generation);

    Sources m_sources;
    std::optional<TourWatch> m_last;
    std::optional<TourStop> m_done;
    // During the card step: a card was opened since the step began.
    bool m_opened = false;
    StepTask m_finder;
    StepTask m_model;
    StepTask m_arrival;
};

} // namespace pellam
