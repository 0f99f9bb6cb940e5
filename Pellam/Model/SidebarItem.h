// The page the main window shows, and its text form stored under "lastPage".
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/FileUrl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// The kinds of page, as QML compares them (`SidebarPage.history`); their case names are their stored forms.
namespace SidebarPage {
Q_NAMESPACE
QML_ELEMENT
enum Value : quint8 { folder, browse, insights, overview, history, fileMap, cleanup };
Q_ENUM_NS(Value)
} // namespace SidebarPage

struct SidebarPageCases
{
    using Value = SidebarPage::Value;
    using enum SidebarPage::Value;
};

// A plain value; pure, any thread.
class SidebarItem
{
public:
    class Page : public EnumCases<Page, SidebarPageCases, 7>
    {
    public:
        using EnumCases::EnumCases;
    };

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
