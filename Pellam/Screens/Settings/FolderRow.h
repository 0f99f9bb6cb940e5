// A folder the application makes, as the Folders pane lists it: the symbol at its start and how a typed name is kept.
#pragma once

#include "Records/PellamSettings.h"

#include <QString>

#include <optional>

namespace pellam {

// Pure; any thread. `folder` is a default folder name (an entry of PellamSettings::folders()).
class FolderRow
{
public:
    // The symbol name shown at the start of the row: the kind's symbol whose default folder it is, "folder.fill" for
    // a name no kind makes.
    static QString symbol(const QString &folder);

    // What saving a typed name does: the settings to write (none: nothing is written) and what the field shows after.
    struct Saved
    {
        std::optional<PellamSettings> settings;
        QString draft;
    };
    // The cleaned `draft` becomes the folder's own name; the default name or an empty one removes the entry. A name
    // equal to the stored one (after cleaning) writes nothing and leaves the draft as typed.
    static Saved save(const PellamSettings &settings, const QString &folder, const QString &draft);
};

} // namespace pellam
