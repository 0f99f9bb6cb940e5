// A typed search as the query reader understood it: kinds, themes, extensions, a time span and the words left over.
#pragma once

#include "Platform/LocalCalendar.h"
#include "Records/FileCategory.h"
#include "Records/Theme.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value; words are lower case and in typed order.
struct SearchQuery
{
    // As typed, trimmed; case kept.
    QString text;
    // Free words, and every theme word that names something in a theme rather than the whole theme.
    QStringList words;
    // Asked for strictly; the picture kinds when only themes were asked.
    QSet<FileCategory> kinds;
    // Asked for by a paper word ("receipt", "notes"): files of these kinds, or holding the word, may match.
    QSet<FileCategory> looseKinds;
    QStringList looseWords;
    // Paper words specific enough that a file holding one hides the files that only share its kind.
    QStringList narrowing;
    QSet<Theme> themes;
    // `kinds` as read, before the picture kinds were filled in.
    QSet<FileCategory> askedKinds;
    // The words may find a file the theme filter alone would drop.
    bool wordsCanAnswer = false;
    // Lower case, without the dot.
    QSet<QString> extensions;
    std::optional<DateSpan> dates;
    // What the search page shows it took the text to mean: kind or theme, time span, extensions.
    QStringList understood;

    // Nothing to search for: no words, kinds, themes, extensions or span.
    bool isEmpty() const
    {
        return words.isEmpty() && kinds.isEmpty() && looseKinds.isEmpty() && themes.isEmpty() && extensions.isEmpty() &&
               !dates;
    }

    friend bool operator==(const SearchQuery &, const SearchQuery &) = default;
};

} // namespace pellam
