// The Folders pane's rows, their names and switches.
#include "Screens/Settings/FoldersRows.h"

#include "Screens/Settings/FolderRow.h"

#include "Look/Localized.h"
#include "Model/WatchedFolders.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Turns the settings and the list of extra places into the pane's two row lists and writes the
// user's changes back. A change goes out through the view or the watched folders, not into the
// rows; the signals that follow rebuild the list concerned from the current state. Both lists are
// also filled once at construction, so they have rows before a view is set.
FoldersRows::FoldersRows(QObject *parent)
    : PaneRules(parent), m_places({"id", "title", "detail", "watched"}), m_folders({"folder", "symbol", "on", "stored"})
{
    connect(this, &PaneRules::settingsChanged, this, &FoldersRows::updateFolders);
    connect(this, &PaneRules::viewChanged, this, &FoldersRows::updatePlaces);
    updateFolders();
    updatePlaces();
}

void FoldersRows::follow(const SettingsViewModel::Parts &parts)
{
    // With followed() as context, the connection ends when that object is destroyed.
    connect(&parts.watchedFolders, &WatchedFolders::foldersChanged, followed(), [this] { updatePlaces(); });
}

bool FoldersRows::foldersOn() const
{
    return settings().sortIntoFolders;
}

QString FoldersRows::save(const QString &folder, const QString &draft)
{
    // Without a view the text comes back as typed, so the field keeps it.
    if (!view())
        return draft;
    const FolderRow::Saved saved = FolderRow::save(settings(), folder, draft);
    // No settings means the cleaned name equals the stored one. With "Papers" stored, typing
    // "Papers" again writes nothing.
    if (saved.settings)
        view()->setSettings(SettingsRecord(*saved.settings));
    return saved.draft;
}

void FoldersRows::setSorted(const QString &folder, bool on)
{
    if (!view() || !PellamSettings::folders().contains(folder))
        return;
    // The settings keep only the exceptions: a folder missing from unsortedFolders is sorted, so
    // turning it on removes the entry and turning it off adds one.
    SettingsRecord changed(settings());
    if (on)
        changed.unsortedFolders.remove(folder);
    else
        changed.unsortedFolders.insert(folder);
    view()->setSettings(changed);
}

void FoldersRows::setWatched(const QString &id, bool on)
{
    if (!parts())
        return;
    // The id is looked up in the fixed list and the address comes from there, so an unknown id
    // changes nothing.
    for (const WatchedFolders::ExtraPlace &place : WatchedFolders::extraPlaces()) {
        if (place.id != id)
            continue;
        if (on)
            parts()->watchedFolders.watch(place.url);
        else
            parts()->watchedFolders.removeFolder(place.url);
    }
}

void FoldersRows::updateFolders()
{
    const PellamSettings current = settings();
    QList<QVariantMap> rows;
    for (const QString &folder : PellamSettings::folders()) {
        rows.append({{u"folder"_s, folder},
                     {u"symbol"_s, FolderRow::symbol(folder)},
                     {u"on"_s, !current.unsortedFolders.contains(folder)},
                     {u"stored"_s, current.folderNames.value(folder)}});
    }
    m_folders.update(rows);
}

void FoldersRows::updatePlaces()
{
    QList<QVariantMap> rows;
    for (const WatchedFolders::ExtraPlace &place : WatchedFolders::extraPlaces()) {
        // parts() is tested first, since the rows are also built without a view; every place then
        // reads as not watched.
        rows.append({{u"id"_s, place.id},
                     {u"title"_s, localized(place.title)},
                     {u"detail"_s, localized(place.detail)},
                     {u"watched"_s, parts() && parts()->watchedFolders.folders().contains(place.url)}});
    }
    m_places.update(rows);
}

} // namespace pellam
