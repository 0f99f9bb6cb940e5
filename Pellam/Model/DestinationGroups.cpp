// The label of a destination card.
#include "Model/DestinationGroups.h"

#include "Model/ProposalFamilies.h"

#include <QHash>

namespace pellam::DestinationGroups {

QString renamedInPlace()
{
    return QStringLiteral("Renamed in place");
}

QString group(const std::optional<FileUrl> &destination, const QMap<QString, QString> &folderNames)
{
    if (!destination)
        return renamedInPlace();
    // The user's name back to the default name; of two defaults with one user name, the first keeps it.
    QHash<QString, QString> defaults;
    for (auto it = folderNames.cbegin(); it != folderNames.cend(); ++it) {
        if (!defaults.contains(it.value()))
            defaults.insert(it.value(), it.key());
    }
    const QString parent = destination->parent().fileName();
    const QString leaf = destination->fileName();
    const QString family = defaults.value(parent, parent);
    if (ProposalFamilies::families().contains(family) && parent != leaf)
        return family + u'/' + leaf;
    return defaults.value(leaf, leaf);
}

} // namespace pellam::DestinationGroups
