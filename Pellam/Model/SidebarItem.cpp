// The page the main window shows.
#include "Model/SidebarItem.h"

#include <QHashFunctions>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

// Part of the stored form: `textForm` writes it and `saved` cuts it off by length, so changing it
// loses folder pages already stored.
constexpr auto folderPrefix = "folder:"_L1;

} // namespace

std::optional<SidebarItem> SidebarItem::saved(const std::optional<QString> &text, const QList<FileUrl> &folders)
{
    if (!text)
        return std::nullopt;
    // A bare "folder" lacks the colon, so it passes this branch and is refused below.
    if (text->startsWith(folderPrefix)) {
        const QStringView path = QStringView(*text).mid(folderPrefix.size());
        for (const auto &folder : folders) {
            if (folder.path() == path)
                return folderPage(folder);
        }
        return std::nullopt;
    }
    // A folder page is only ever stored with its path.
    if (const auto kind = Page::fromRawValue(*text); kind && *kind != Page::folder)
        return page(*kind);
    return std::nullopt;
}

QString SidebarItem::textForm() const
{
    if (m_page == Page::folder)
        return folderPrefix + m_folder.path();
    return m_page.rawValue();
}

size_t qHash(const SidebarItem &item, size_t seed) noexcept
{
    // Other pages carry an empty folder, so leaving it out of their hash still gives equal items
    // equal hashes.
    if (item.kind() == SidebarItem::Page::folder)
        return qHashMulti(seed, 0, item.folder());
    return ::qHash(int(item.kind()), seed);
}

} // namespace pellam
