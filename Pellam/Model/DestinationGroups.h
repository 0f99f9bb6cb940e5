// The label of the destination card a proposal belongs to on its folder page.
#pragma once

#include "Foundation/FileUrl.h"

#include <QMap>
#include <QString>

#include <optional>

// Pure; any thread.
namespace pellam::DestinationGroups {

// The label of proposals that keep their file where it is.
QString renamedInPlace();

// The card of a destination folder, built from the families' default names so that a card keeps its identity when
// the user renames a family folder: "Family/Leaf" for a folder inside a family folder, else the folder's own name
// (its family's default name when it is a renamed family folder). `folderNames` maps default names to the user's.
QString group(const std::optional<FileUrl> &destination, const QMap<QString, QString> &folderNames);

} // namespace pellam::DestinationGroups
