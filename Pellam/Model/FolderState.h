// What one folder page knows between reads, and the files sorted from it.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace pellam {

// One file sorted from a folder page. A plain value.
struct SortedFile
{
    FileUrl id;       // where the file is after the sort
    FileUrl original; // where it was before
    QString group;    // the label of the card it went to

    friend bool operator==(const SortedFile &, const SortedFile &) = default;
};

size_t qHash(const SortedFile &file, size_t seed = 0) noexcept;

// A plain value, made and changed by the application model on the main thread; never stored, so every launch
// starts without one. A fresh state holds nothing: no proposals, every count 0, no error.
struct FolderState
{
    QList<Proposal> proposals; // waiting to be sorted, in the order they arrived
    bool scanning = false;     // the page's files are being read
    int done = 0;              // files answered so far in the current read
    int total = 0;             // files taken into the current read
    int alreadyPellam = 0;     // files whose proposal changes nothing
    QList<FileUrl> pending;    // the files of the current read, in listing order
    QList<FileUrl> sphere;     // the files drawn in the page's pond, by file name
    int waitingBeyond = 0;     // loose files left out of the current read
    int listedCount = 0;       // loose files counted by the last full listing
    QList<SortedFile> sorted;  // files sorted from this page since it was last read
    bool sorting = false;      // a sort of this folder is running
    int duplicates = 0;
    QHash<FileUrl, QString> groups; // each proposal's card label
    QSet<FileUrl> seen;             // files already read; only-new reads skip them
    std::optional<QString> error;   // why the folder could not be read
    int closerLeft = 0;             // files still waiting for a closer look
    QHash<FileUrl, QString> edited; // the engine's name before the user's first edit, per renamed file
};

} // namespace pellam
