// The one-minute lesson: its steps with their texts, the step shown, and starting, resuming, moving and ending it;
// with the practice folder it is given on.
#pragma once

#include "Model/Profile.h"
#include "Model/SearchParts.h"
#include "Model/Springs.h"

#include "Async/CancelToken.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

class FolderPages;
class LanguageModelStatus;
class Navigation;
class Preferences;
class WatchedFolders;

// The lesson's steps, in the order of the lesson; stored as their numbers ("tourAt").
enum class TourStop : quint8 {
    start,
    pond,
    card,
    sort,
    undo,
    search,
    autoSort,
    insights,
    intelligence,
    finder,
    finish
};

namespace TourStops {
// All eleven, in order.
QList<TourStop> all();
// The step's heading, explanation and, for steps the user acts on, what to do; looked up for the interface.
QString title(TourStop stop);
QString text(TourStop stop);
std::optional<QString> task(TourStop stop);
// Every step, but the language model's only while the user wants the model and it is switched off or preparing.
QList<TourStop> offered(bool useModel, ModelStatus status);
// The step's case name ("start", "autoSort", …), as the screens compare it.
QString name(TourStop stop);
// The step whose marked elements glow: the step shown, unless a card is open on a folder page; empty for none.
QString litMark(const std::optional<TourStop> &tour, bool cardOpen);
} // namespace TourStops

// Made and owned by the application model over the parts `Sources` names, which outlive it; main thread only. Its
// fields follow the model's rules (store always, tell only of a change), the step's change carrying the spring
// "settle". It keeps two keys in the profile's preferences: "tourAt", the step last reached, for resuming after a
// restart; "tourSeen", once the lesson was finished or dismissed. Nothing fails here: a practice folder that can't be
// made becomes a sentence for the user and the lesson goes on.
class Lesson : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        Profile profile;
        Preferences &preferences;
        LanguageModelStatus &modelStatus;
        WatchedFolders &watchedFolders;
        Navigation &navigation;
        FolderPages &folderPages;
        Springs withSpring;
        // The sentence for the user.
        std::function<void(const QString &)> tell;
        // The wait before the lesson that follows the welcome.
        Pause pause;
    };

    explicit Lesson(Sources sources, QObject *parent = nullptr);
    // Ends the waits of the tasks that act on the lesson later.
    ~Lesson() override;

    // The step shown; none while no lesson runs.
    const std::optional<TourStop> &tour() const { return m_tour; }
    // The steps of the running lesson, fixed as it starts or resumes.
    const QList<TourStop> &tourStops() const { return m_tourStops; }
    // The practice files are being made from the lesson.
    bool tourBusy() const { return m_tourBusy; }

    // The lesson on this computer, with the model's status read afresh.
    QList<TourStop> lesson();
    // From the first step, whatever runs or was seen, with the main window brought forward.
    void startTour();
    // Back on the step stored under "tourAt" (1 to 10), or the next one offered, when no lesson runs, the welcome is
    // done, the lesson wasn't seen and a folder is watched; nothing otherwise.
    void resumeTour();
    // `by` steps on (back when negative), with the step's page shown and the open card closed; past either end the
    // lesson ends. Nothing when no lesson runs or its step is no longer offered.
    void moveTour(int by);
    // Makes the practice folder, then one step on, also when it couldn't be made.
    void practiseInTour();
    // No step shown, "tourSeen" stored and "tourAt" gone.
    void endTour();
    // Cancelled as the lesson goes: the token of every wait before acting on it, so that none waits past it.
    const CancelToken &life() const { return m_life; }

    // The welcome's choices, in one go: `folders` watched (the practice folder kept after them when it was watched),
    // automatic sorting set in one settings change, the welcome done, the first folder shown and each one read in
    // order; then, unless "tourSeen", the lesson 0.8 seconds later (at once should the wait be cut short). Folders
    // may be empty: then nothing is shown or read.
    void finishWelcome(const QList<FileUrl> &folders, bool automatic);

    // Makes the practice folder, watches and shows it, and reads it. A failure is the sentence for the user; nothing
    // else changes then.
    QCoro::Task<> startPractice();
    // Stops watching the practice folder and moves it to the Trash (deletes it in a test profile), only when it holds
    // its marker.
    void endPractice();

signals:
    void tourChanged();
    void tourStopsChanged();
    void tourBusyChanged();

private:
    void setTour(const std::optional<TourStop> &stop);
    void setTourStops(const QList<TourStop> &stops);
    void setTourBusy(bool busy);
    // The page a step shows, when it shows one.
    void showPageOf(TourStop stop);
    static QCoro::Task<> practise(QPointer<Lesson> self);
    static QCoro::Task<> startTourLater(QPointer<Lesson> self, Pause pause, CancelToken life);

    Sources m_sources;
    std::optional<TourStop> m_tour;
    QList<TourStop> m_tourStops = TourStops::all();
    bool m_tourBusy = false;
    CancelToken m_life;
};

} // namespace pellam
