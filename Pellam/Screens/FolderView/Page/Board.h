// A folder page's destination cards: one per group of waiting and sorted files, split into photo cards, the other
// cards and the duplicates card, in display order.
#pragma once

#include "Model/FolderState.h"
#include "Records/Proposal.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace pellam {

// One card. A plain value; its id is the group path ("Finance", "Images/Selfies & people", "Events/2024-05 Paris",
// "Duplicates", "Renamed in place"), unique within its board.
struct CardModel
{
    QString id;
    QList<Proposal> planned;  // in the order of the folder's proposals
    QList<SortedFile> sorted; // in the order of the folder's sorted files

    // The name shown: "Other photos" for "Images", the user's own name for a default folder they renamed, an
    // occasion without its date stamp, else the last part of the path. `folderNames` maps default names to the user's.
    QString title(const QMap<QString, QString> &folderNames) const;
    // The first part of a path of at least two parts ("Images" for a theme card).
    std::optional<QString> family() const;
    // "Images", a card under "Images/" or an occasion under "Events/".
    bool isPhotos() const;
    bool isDuplicates() const { return id == Proposal::duplicatesFolder; }
    // A folder the page's counts name: neither the card of files only renamed nor the duplicates card, whose files
    // are told apart ("3 duplicates"), so that the line before a sort and the bar after it count alike.
    bool isFolder() const;
    int total() const { return int(planned.size() + sorted.size()); }

    friend bool operator==(const CardModel &, const CardModel &) = default;
};

// Built anew from a folder's state whenever it is needed; keeps nothing. Pure; any thread (the card titles read the
// settings they are given).
struct Board
{
    QList<CardModel> photos;
    QList<CardModel> others;
    std::optional<CardModel> duplicates;

    // `folderNames` turns the user's folder names back into the default ones when grouping.
    static Board of(const FolderState &state, const QMap<QString, QString> &folderNames);
    // Photos, others, then the duplicates card: the order keyboard focus walks.
    QList<CardModel> all() const;
    // The card with that id, if the board has one.
    std::optional<CardModel> card(const QString &id) const;

    friend bool operator==(const Board &, const Board &) = default;
};

} // namespace pellam
