// What the Learned section lists of the lessons: one row per taught kind and chosen folder, and the count of names.
#pragma once

#include "Naming/Lessons.h"

#include <QList>
#include <QString>

namespace pellam {

// Pure; any thread (the texts go through the interface-text cache).
class LearnedRows
{
public:
    // One lesson row. A taught row forgets by its word; a placed row by its word and folder.
    struct Row
    {
        // "kind:" and the word, or "place:" and the entry's position in the stored list.
        QString key;
        QString title;
        QString detail;
        bool placed = false;
        QString word;
        QString folder;

        friend bool operator==(const Row &, const Row &) = default;
    };

    // Nothing at all shows while every list is empty.
    static bool shows(const Lessons &lessons);
    // Taught rows newest first, then placed rows newest first.
    static QList<Row> rows(const Lessons &lessons);
    // "You said so once" for a missing count or one below 2, else the count.
    static QString said(std::optional<int> times);
    // The chosen names are only counted: nothing for none.
    static QString namesChosen(qsizetype count);
    // Each white-space separated word with its first letter upper case and the rest lower case.
    static QString capitalized(const QString &text);
};

} // namespace pellam
