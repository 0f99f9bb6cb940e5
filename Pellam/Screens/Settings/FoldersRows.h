// The Folders pane's rules: the extra places to watch and one row per folder the application makes.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Look/RowList.h"

namespace pellam {

// Made by the Folders pane (see PaneRules). It owns its two row lists, which follow the settings and the watched
// folders. The whole pane is dimmed while files aren't sorted into folders. Nothing fails here: without a view, or
// for a folder or place that isn't listed, a call does nothing.
class FoldersRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool foldersOn READ foldersOn NOTIFY settingsChanged)
    // One row per place: id, title, detail (both translated), watched. Empty on this platform.
    Q_PROPERTY(RowList *places READ places CONSTANT)
    // One row per default folder name, in order: folder, symbol, on, stored (the user's name for it, or empty).
    Q_PROPERTY(RowList *folders READ folders CONSTANT)

public:
    explicit FoldersRows(QObject *parent = nullptr);

    bool foldersOn() const;
    RowList *places() { return &m_places; }
    RowList *folders() { return &m_folders; }

    // Stores the typed name of `folder` through the view (see FolderRow::save) and returns what its field shows after.
    Q_INVOKABLE QString save(const QString &folder, const QString &draft);
    // Files of `folder` are sorted into it (on) or stay where they are; one write of the settings.
    Q_INVOKABLE void setSorted(const QString &folder, bool on);
    // Watches the place, or stops watching it.
    Q_INVOKABLE void setWatched(const QString &id, bool on);

protected:
    void follow(const SettingsViewModel::Parts &parts) override;

private:
    void updateFolders();
    void updatePlaces();

    RowList m_places;
    RowList m_folders;
};

} // namespace pellam
