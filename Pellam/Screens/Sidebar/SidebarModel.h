// The sidebar's rules: its sections and rows, what each row shows and highlights, the folder menu, the auto-sort
// switch and the naming status. Sidebar.qml binds to these and draws.
#pragma once

#include "LanguageModel/AppleIntelligence.h"
#include "Look/RowList.h"
#include "Model/FileManager.h"
#include "Model/SearchParts.h"
#include "Model/SidebarItem.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CleanUp;
class FolderPages;
class LanguageModelStatus;
class Navigation;
class NeedsYou;
class Preferences;
class WatchedFolders;

// Made by the main window over the one model's parts, which must outlive it (tests make their own). Main thread only.
// The rows follow the model row by row as it announces folders, folder pages and the selection (and at `refresh()`);
// every other text is worked out when read and announced by the signal of its concern. It owns its row lists. Nothing
// fails here: a key or folder that isn't there does nothing.
class SidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sidebar is made over the application's model")
    // The three sections in order, each {key, title, rows}; `rows` is the section's list of {key, title, symbol, tint
    // ("accent" or "serif"), selected, folder (its URL; empty for a page), busy (a spinner instead of the badge),
    // count, countText, countLabel}.
    Q_PROPERTY(RowList *sections READ sections CONSTANT)
    // The key of the page shown, the row keys' form: a page switch shows its second half while it is that half's key.
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY selectedKeyChanged)
    Q_PROPERTY(QString showInFileManagerTitle READ showInFileManagerTitle CONSTANT)
    Q_PROPERTY(QString stopSortingTitle READ stopSortingTitle CONSTANT)
    Q_PROPERTY(QString addFolderTitle READ addFolderTitle CONSTANT)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(QString autoSortTitle READ autoSortTitle CONSTANT)
    Q_PROPERTY(QString autoSortState READ autoSortState NOTIFY automaticChanged)
    Q_PROPERTY(QString autoSortSymbol READ autoSortSymbol NOTIFY automaticChanged)
    Q_PROPERTY(QString autoSortTip READ autoSortTip NOTIFY automaticChanged)
    // The toggle's accessible name; not shown.
    Q_PROPERTY(QString autoSortToggleName READ autoSortToggleName CONSTANT)
    Q_PROPERTY(QString namingSymbol READ namingSymbol CONSTANT)
    Q_PROPERTY(QString namingTitle READ namingTitle NOTIFY namingChanged)
    // The symbol takes the secondary colour rather than the accent.
    Q_PROPERTY(bool namingSecondary READ namingSecondary NOTIFY namingChanged)
    Q_PROPERTY(QString namingTip READ namingTip NOTIFY namingChanged)

public:
    // What the sidebar shows of other pages' work, and the file manager it asks. The home-page count is the model's
    // count of what needs the user unless given. The clean-up counts are the model's suggestions and similar sets
    // unless given; then the sidebar starts the model's search as it is made.
    struct Services
    {
        std::function<int()> nudgeCount;
        std::function<int()> cleanupCount;
        std::function<int()> similarSets;
        FileManager::Services fileManager = FileManager::Services::standard();
    };

    // What the naming status says.
    struct NamingStatus
    {
        QString title;
        bool secondary = false;
        QString tip;
        friend bool operator==(const NamingStatus &, const NamingStatus &) = default;
    };

    // The parts of the application model the sidebar reads and acts through.
    struct Parts
    {
        CleanUp &cleanUp;
        NeedsYou &needsYou;
        WatchedFolders &watchedFolders;
        Navigation &navigation;
        FolderPages &folderPages;
        LanguageModelStatus &modelStatus;
        Preferences &preferences;
    };

    SidebarModel(Parts parts, Services services, QObject *parent = nullptr);

    // The rules, pure: any thread.
    // A folder's symbol: the user's Downloads, then Desktop (both from QStandardPaths), then a last path component
    // holding "screenshot" in any letter case, else a plain folder. Paths are compared as they are, links unresolved.
    static QString icon(const QUrl &folder);
    static QString icon(const QUrl &folder, const QUrl &downloads, const QUrl &desktop);
    // The badge's text: nothing below 1, "999+" from 1000 on, else the number.
    static QString countText(int count);
    // The badge's accessible label, "5 waiting".
    static QString countLabel(int count);
    static NamingStatus namingStatus(bool useLanguageModel, AppleIntelligence::Status status);
    // The model's status as the naming status reads it.
    static AppleIntelligence::Status statusOf(ModelStatus status);
    // Nobody welcomed yet and no folder watched: the window says how to begin.
    static bool welcomeOwed(bool welcomed, const QList<FileUrl> &folders) { return !welcomed && folders.isEmpty(); }
    // What to do first stands in for the page: every page but the file browser, which works without a folder.
    static bool welcomes(bool welcomeOwed, SidebarItem::Page page)
    {
        return welcomeOwed && page != SidebarItem::Page::browse;
    }

    RowList *sections() { return &m_sections; }
    QString selectedKey() const;
    QString showInFileManagerTitle() const;
    QString stopSortingTitle() const;
    QString addFolderTitle() const;
    bool automatic() const;
    // Writes `automatic` in the model's settings, which stores them and follows the switch.
    void setAutomatic(bool on);
    QString autoSortTitle() const;
    QString autoSortState() const;
    QString autoSortSymbol() const;
    QString autoSortTip() const;
    QString autoSortToggleName() const;
    QString namingSymbol() const;
    QString namingTitle() const { return namingStatus().title; }
    bool namingSecondary() const { return namingStatus().secondary; }
    QString namingTip() const { return namingStatus().tip; }
    NamingStatus namingStatus() const;

    // Shows the row's (or a page switch's) page: `key` is a row's key, or "insights" or "fileMap"; an unknown key or a
    // folder no longer watched does nothing.
    Q_INVOKABLE void choose(const QString &key);
    // The list's arrow keys: the row `by` rows below (above when negative) the highlighted one, stopping at the ends.
    Q_INVOKABLE void step(int by);
    // The folder menu: the desktop's file manager on the folder, and no longer watching it.
    Q_INVOKABLE void showInFileManager(const QUrl &folder);
    Q_INVOKABLE void stopSorting(const QUrl &folder);
    Q_INVOKABLE void addFolder();
    // The Settings window at its naming pane.
    Q_INVOKABLE void showNamingSettings();
    // Works the rows out again, for counts that changed elsewhere.
    Q_INVOKABLE void refresh() { updateRows(); }

signals:
    void selectedKeyChanged();
    // The auto-sort switch and its texts.
    void automaticChanged();
    void namingChanged();

private:
    void updateRows();
    QVariantMap pageRow(SidebarItem::Page page, const QString &title, const QString &symbol, int found) const;

    Parts m_parts;
    Services m_services;
    RowList m_folders;
    RowList m_browse;
    RowList m_activity;
    RowList m_sections;
};

} // namespace pellam
