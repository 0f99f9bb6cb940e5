// The page the main window shows, and its text form stored under "lastPage".
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QString>

#include <optional>

namespace pellam {

// A plain value; pure, any thread.
class SidebarItem
{
public:
    enum class Page : quint8 { folder, browse, insights, overview, history, fileMap, cleanup };

    static SidebarItem folderPage(const FileUrl &folder) { return SidebarItem(Page::folder, folder); }
    static SidebarItem page(Page page) { return SidebarItem(page, {}); }

    // The page of a stored text form: "folder:<path>" of a folder in `folders` (the first whose path equals the text
    // after the first seven characters), else a case name matched exactly. Nothing for no text, an unknown text or a
    // folder no longer watched.
    static std::optional<SidebarItem> saved(const std::optional<QString> &text, const QList<FileUrl> &folders);

    Page kind() const { return m_page; }
    // The folder of a folder page; empty otherwise.
    const FileUrl &folder() const { return m_folder; }
    // "folder:" and the path for a folder page, else the case name.
    QString textForm() const;

    friend bool operator==(const SidebarItem &, const SidebarItem &) = default;

private:
    SidebarItem(Page page, FileUrl folder) : m_page(page), m_folder(std::move(folder)) {}

    Page m_page;
    FileUrl m_folder;
};

size_t qHash(const SidebarItem &item, size_t seed = 0) noexcept;

} // namespace pellam
