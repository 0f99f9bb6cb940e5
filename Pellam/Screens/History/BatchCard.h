// One batch of changes on the History page: its title, its count line, how many rows it shows, its footer and the
// state of its undo.
#pragma once

#include "Model/HistoryKeeping.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

namespace pellam {

// Pure rules over one batch; nothing here keeps state.
struct BatchCard
{
    // The page never shows more cards than this (the newest); the File Map holds the rest.
    static constexpr qsizetype mostCards = 60;
    // Rows of a collapsed card, and of an expanded one.
    static constexpr qsizetype collapsedRows = 12;
    static constexpr qsizetype expandedRows = 100;

    // What the header's right end shows.
    enum class Slot {
        undone,      // every entry was put back: "Undone"
        puttingBack, // some entry of the batch is being put back: the spinner and "Putting back…"
        undo,        // the "Undo" button
    };

    static qsizetype rowsShown(qsizetype entries, bool expanded);
    // "Show all N": only while collapsed and with more entries than a collapsed card shows.
    static bool offersShowAll(qsizetype entries, bool expanded);
    // The footer (and its "Every file in the File Map") is there while the card shows fewer rows than it has.
    static bool hasFooter(qsizetype entries, bool expanded) { return rowsShown(entries, expanded) < entries; }
    static Slot slot(const HistoryKeeping::Batch &batch, const QSet<QUuid> &undoing);
    // Some entry is not undone: the header's check mark, not the undo mark.
    static bool anyLeft(const HistoryKeeping::Batch &batch);

    // The title: the batch's date relative to `now`, its first character upper-cased ("Yesterday").
    static QString relativeDate(const QDateTime &date, const QDateTime &now);
    // "3 files · Mar 1, 2026, 9:41 AM": the count, then the date in the locale's abbreviated date and short time (in
    // the process's time zone).
    static QString countLine(qsizetype entries, const QDateTime &date);
};

} // namespace pellam
