// The Folders pane's row rules: symbols and saving a typed name.
#include "Screens/Settings/FolderRow.h"

#include "Look/Symbols.h"

#include "Foundation/SafeNames.h"
#include "Records/FileCategory.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

QString FolderRow::symbol(const QString &folder)
{
    // Several kinds share these two folders; the row shows the folder's own symbol, not the first kind's.
    if (folder == u"Documents"_s)
        return u"doc.text.fill"_s;
    if (folder == u"Finance"_s)
        return u"dollarsign.circle.fill"_s;
    for (const FileCategory category : FileCategory::allCases()) {
        if (category.folderName() == folder)
            return pellam::symbol(category);
    }
    return u"folder.fill"_s;
}

FolderRow::Saved FolderRow::save(const PellamSettings &settings, const QString &folder, const QString &draft)
{
    const QString name = SafeNames::sanitize(draft);
    if (name == settings.folderNames.value(folder))
        return {std::nullopt, draft};
    PellamSettings changed = settings;
    if (name.isEmpty() || name == folder)
        changed.folderNames.remove(folder);
    else
        changed.folderNames.insert(folder, name);
    return {changed, changed.folderNames.value(folder)};
}

} // namespace pellam
