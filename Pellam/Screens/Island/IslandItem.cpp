// What an island notice's open row says.
#include "Screens/Island/IslandItem.h"

#include "Look/Localized.h"

namespace pellam {

QString IslandLines::withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

IslandLines IslandLines::of(const IslandItem &item, bool showsNames)
{
    IslandLines lines;
    lines.category = item.category.rawValue();
    if (item.headline)
        lines.headline = *item.headline;
    else if (item.others >= 1)
        lines.headline = QStringLiteral("Sorted %1 files").arg(item.others + 1);
    else
        lines.headline = QStringLiteral("Sorted a file");
    // An undone notice keeps its file's names; a text notice's detail is no file name.
    const bool namesFile = !item.isText() || !item.oldName.isEmpty();
    const bool names = item.isText() || showsNames;
    if (!namesFile)
        lines.name = item.newName;
    else if (names)
        lines.name = withoutExtension(item.newName);
    else if (item.folder)
        lines.name = localized(QStringLiteral("Into %1")).arg(*item.folder);
    else
        lines.name = localized(QStringLiteral("Named and put away"));
    if (!item.oldName.isEmpty() && names)
        lines.oldName = withoutExtension(item.oldName);
    lines.folder = item.folder.value_or(QString());
    lines.undoable = !item.entries.isEmpty();
    // Fetched once per notice: undoing it keeps them, although its files went back.
    for (const HistoryEntry &entry : item.entries.mid(0, showsNames && namesFile ? 3 : 0))
        lines.thumbnails.append(QUrl::fromLocalFile(entry.to.path()));
    return lines;
}

} // namespace pellam
