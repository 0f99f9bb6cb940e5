// What the model tells the island at the top of the screen about files that were sorted by themselves.
#pragma once

#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pellam {

// One island serves the whole application; the model holds it through its services and never owns what it shows.
// Main thread only. Nothing here fails.
class Island
{
public:
    // One file sorted by itself, with the kind it was taken for.
    struct Sorted
    {
        HistoryEntry entry;
        FileCategory category;

        friend bool operator==(const Sorted &, const Sorted &) = default;
    };

    virtual ~Island() = default;

    // Shows the working state over `files` files; 0 ends it.
    virtual void working(int files) = 0;
    // Tells of the files sorted, in the order they were moved.
    virtual void show(const QList<Sorted> &sorted) = 0;
    // Shows a short note: a headline and a line of detail.
    virtual void note(const QString &headline, const QString &detail) = 0;
    // The user saw what the island kept for later: the page of sorted files came into view.
    virtual void markSeen() = 0;
    // Shows the sample notice, for the user to see what the island looks like.
    virtual void showSample() = 0;
};

// One that only keeps what it was told, for the model and its tests.
class RecordingIsland final : public Island
{
public:
    void working(int files) override { workingOn.append(files); }
    void show(const QList<Sorted> &sorted) override { shown.append(sorted); }
    void note(const QString &headline, const QString &detail) override { notes.append({headline, detail}); }
    void markSeen() override { ++seen; }
    void showSample() override { ++samples; }

    QList<int> workingOn;
    QList<QList<Sorted>> shown;
    QList<QStringList> notes;
    int seen = 0;
    int samples = 0;
};

} // namespace pellam
