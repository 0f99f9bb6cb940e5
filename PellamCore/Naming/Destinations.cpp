// Destination folders: the category's folder under a watched folder, and the kind or theme folder below it.
#include "Naming/Pellamer.h"

namespace pellam {

std::optional<FileUrl> Pellamer::destination(FileCategory category, const FileUrl &folder, std::optional<Theme> theme,
                                             std::optional<VideoKind> kind) const
{
    if (!settings.sortIntoFolders)
        return std::nullopt;
    const std::optional<QString> name = settings.folderName(category);
    if (!name)
        return std::nullopt;
    const FileUrl base = folder.appending(*name);
    const bool byTheme = settings.sortByTheme && theme;

    if (category == FileCategory::video) {
        // A clear kind beats the theme, except a camera clip, whose theme says more about it.
        const std::optional<QString> kindFolder = kind ? kind->folderName() : std::nullopt;
        const bool clearKind = kind && *kind != VideoKind::camera && *kind != VideoKind::other;
        if (clearKind && kindFolder)
            return base.appending(*kindFolder);
        if (byTheme && *theme != Theme::text)
            return base.appending(theme->folderName());
        if (kind == VideoKind::camera && kindFolder)
            return base.appending(*kindFolder);
        return base;
    }
    if ((category == FileCategory::photo || category == FileCategory::graphic) && byTheme)
        return base.appending(theme->folderName());
    return base;
}

} // namespace pellam
