// What the lesson card says and offers for a step: its counter, title, text, help, task line and buttons.
#pragma once

#include "Model/Lesson.h"
#include "Model/SearchParts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace pellam {

// What a card is worked out from.
struct TourCardFacts
{
    TourStop stop = TourStop::start;
    // The step's task is done: the overlay ticked it.
    bool done = false;
    // The steps of the running lesson.
    QList<TourStop> stops;
    bool automatic = false;
    ModelStatus modelStatus = ModelStatus::unavailable;
    bool foldersWatched = false;
    bool practiceWatched = false;
    // The practice files are being made.
    bool busy = false;
};

// One button of the card. `action` is what the overlay's model does when it is pressed: "notNow", "useMyFolders",
// "practise", "removePractice", "finish", "back", "turnOnFinder", "turnOnModel", "next" or "end".
struct TourButton
{
    QString action;
    QString label;
    bool prominent = false;
    // It answers Return.
    bool isDefault = false;
    bool enabled = true;
    // It leads with the busy mark: a spinning ring while `busy`, else an open blossom.
    bool busyMark = false;

    friend bool operator==(const TourButton &, const TourButton &) = default;
};

// A plain value; every text looked up.
struct TourCardContent
{
    // "Lesson · 3 of 11".
    QString counter;
    QString title;
    // The first and last steps set their title larger.
    bool largeTitle = false;
    QString text;
    // The numbered help under the text: the file manager's or the language model's steps while not done.
    QStringList steps;
    // Instead of those steps while the language model is being prepared.
    QString downloading;
    // The step's task is done: the task line shows its tick.
    bool done = false;
    // The task line: "Done" once done, else what to do; none for steps without a task.
    std::optional<QString> task;
    // The practice files are being made: the busy mark spins.
    bool busy = false;
    // "End Lesson" in the header: on every step but the first and the last.
    bool endsLesson = false;
    // Left of the flexible space, and right of it.
    QList<TourButton> leading;
    QList<TourButton> trailing;

    // Pure, main thread (through the interface-text cache).
    static TourCardContent of(const TourCardFacts &facts);
    // The card's task for the step before it is done: the receipt's for auto-sort already on, else the step's own.
    static std::optional<QString> taskOf(TourStop stop, bool automatic);
    // For QML: counter, title, largeTitle, text, steps, downloading, task ("" for none), done, busy, endsLesson, and
    // leading and trailing as lists of {action, label, prominent, isDefault, enabled, busyMark}.
    QVariantMap toMap() const;
};

} // namespace pellam
