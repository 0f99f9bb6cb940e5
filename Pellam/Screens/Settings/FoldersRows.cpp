// The Folders pane's rows, their names and switches.
#include "Screens/Settings/FoldersRows.h"

#include "Screens/Settings/FolderRow.h"

#include "Look/Localized.h"
#include "Model/AppModel.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

FoldersRows::FoldersRows(QObject *parent)
    : PaneRules(parent), m_places({"id", "title", "detail", "watched"}), m_folders({"folder", "symbol", "on", "stored"})
{
    connect(this, &PaneRules::settingsChanged, this, &FoldersRows::updateFolders);
    connect(this, &PaneRules::viewChanged, this, &FoldersRows::updatePlaces);
    updateFolders();
    updatePlaces();
}

void FoldersRows::follow(AppModel &model)
{
    connect(&model, &AppModel::foldersChanged, followed(), [this] { updatePlaces(); });
}

bool FoldersRows::foldersOn() const
{
    return settings().sortIntoFolders;
}

QString FoldersRows::save(const QString &folder, const QString &draft)
{
    if (!view())
        return draft;
    const FolderRow::Saved saved = FolderRow::save(settings(), folder, draft);
    if (saved.settings)
        view()->setSettings(SettingsRecord(*saved.settings));
    return saved.draft;
}

void FoldersRows::setSorted(const QString &folder, bool on)
{
    if (!view() || !PellamSettings::folders().contains(folder))
        return;
    SettingsRecord changed(settings());
    if (on)
        changed.unsortedFolders.remove(folder);
    else
        changed.unsortedFolders.insert(folder);
    view()->setSettings(changed);
}

void FoldersRows::setWatched(const QString &id, bool on)
{
    if (!model())
        return;
    for (const AppModel::ExtraPlace &place : AppModel::extraPlaces()) {
        if (place.id != id)
            continue;
        if (on)
            model()->watch(place.url);
        else
            model()->removeFolder(place.url);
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
    for (const AppModel::ExtraPlace &place : AppModel::extraPlaces()) {
        rows.append({{u"id"_s, place.id},
                     {u"title"_s, localized(place.title)},
                     {u"detail"_s, localized(place.detail)},
                     {u"watched"_s, model() && model()->folders().contains(place.url)}});
    }
    m_places.update(rows);
}

} // namespace pellam
