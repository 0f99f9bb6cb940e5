// What the model asks of occasion covers: occasion folders dressed after a sort, undressed when an undo empties them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/HistoryEntry.h"

#include <QList>
#include <QSet>

namespace pellam {

// Held by the model through its services; called on the main thread, the work itself runs away from it and reports
// nothing. Nothing here fails towards the caller.
class OccasionCovers
{
public:
    virtual ~OccasionCovers() = default;

    // Gives each occasion folder its cover from its best photo.
    virtual void cover(const QSet<FileUrl> &folders) = 0;
    // Takes the cover off the occasion folders the entries' files left empty, and removes such empty folders.
    virtual void uncover(const QList<HistoryEntry> &entries) = 0;
};

} // namespace pellam
