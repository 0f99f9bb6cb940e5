// The page the main window shows.
#include "Model/SidebarItem.h"

#include <QHashFunctions>

#include <array>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

constexpr auto folderPrefix = "folder:"_L1;

const std::array<QLatin1StringView, 7> &pageNames()
{
    static constexpr std::array names{"folder"_L1,  "browse"_L1,  "insights"_L1, "overview"_L1,
                                      "history"_L1, "fileMap"_L1, "cleanup"_L1};
    return names;
}

} // namespace

std::optional<SidebarItem> SidebarItem::saved(const std::optional<QString> &text, const QList<FileUrl> &folders)
{
    if (!text)
        return std::nullopt;
    if (text->startsWith(folderPrefix)) {
        const QStringView path = QStringView(*text).mid(folderPrefix.size());
        for (const auto &folder : folders) {
            if (folder.path() == path)
                return folderPage(folder);
        }
        return std::nullopt;
    }
    for (std::size_t index = 1; index < pageNames().size(); ++index) {
        if (*text == pageNames()[index])
            return page(Page(index));
    }
    return std::nullopt;
}

QString SidebarItem::textForm() const
{
    if (m_page == Page::folder)
        return folderPrefix + m_folder.path();
    return pageNames()[std::size_t(m_page)];
}

size_t qHash(const SidebarItem &item, size_t seed) noexcept
{
    if (item.kind() == SidebarItem::Page::folder)
        return qHashMulti(seed, 0, item.folder());
    return ::qHash(int(item.kind()), seed);
}

} // namespace pellam
