// One notice of the notch island, and what its open row says.
#pragma once

#include "Records/FileCategory.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace pellam {

// A plain value. A notice with a headline is a text notice (or one whose sort was undone); one without is plain.
struct IslandItem
{
    QUuid id = QUuid::createUuid();
    // The file's names before and after the change; a text notice has no old name and its detail as new name.
    QString oldName;
    QString newName;
    // The folder the file went into, only when it changed folders.
    std::optional<QString> folder;
    FileCategory category = FileCategory::other;
    // How many more files the notice stands for besides the one it names.
    int others = 0;
    std::optional<QString> headline;
    QList<HistoryEntry> entries;
    // Brought back from the unseen notices.
    bool recalled = false;
    // The settings' preview: its files are invented, so nothing is undone or shown, and it joins no other notice.
    bool sample = false;

    bool isText() const { return headline.has_value(); }
    // A plain notice that may take in another's files or theirs be taken in (never a text notice or the sample).
    bool mergeable() const { return !isText() && !sample; }

    // Equal by id, count and new name: what the views show of a notice changes with these.
    friend bool operator==(const IslandItem &a, const IslandItem &b)
    {
        return a.id == b.id && a.others == b.others && a.newName == b.newName;
    }
};

// The lines of the open notice. Pure; any thread.
struct IslandLines
{
    QString headline;
    QString name;
    // Empty: no old-name line.
    QString oldName;
    // Empty: no folder chip.
    QString folder;
    QString category;
    bool undoable = false;
    // The files whose thumbnails replace the blossom, at most three; none for hidden names or a text notice.
    QList<QUrl> thumbnails;

    static IslandLines of(const IslandItem &item, bool showsNames);
    // `name` without its extension: the last dot after a non-empty base ends it. A text notice's detail is not a
    // file name and stays whole.
    static QString withoutExtension(const QString &name);
};

} // namespace pellam
