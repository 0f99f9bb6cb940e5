// The Folders pane's rows, their names and switches.
#include "Screens/Settings/FoldersRows.h"

#include "Screens/Settings/FolderRow.h"
#include "Screens/Settings/SettingsEdit.h"

#include "Look/Localized.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

FoldersRows::FoldersRows(AppModel &model, QObject *parent)
    : PaneRecord(model, parent), m_places({"id", "title", "detail", "watched"}),
      m_folders({"folder", "symbol", "on", "stored"})
{
    connect(this, &PaneRecord::settingsChanged, this, &FoldersRows::updateFolders);
    connect(&model, &AppModel::foldersChanged, this, &FoldersRows::updatePlaces);
    updateFolders();
    updatePlaces();
}

bool FoldersRows::foldersOn() const
{
    return m_model.preferences().settings().sortIntoFolders;
}

QString FoldersRows::save(const QString &folder, const QString &draft)
{
    const FolderRow::Saved saved = FolderRow::save(m_model.preferences().settings(), folder, draft);
    if (saved.settings)
        m_model.preferences().setSettings(*saved.settings);
    return saved.draft;
}

void FoldersRows::setSorted(const QString &folder, bool on)
{
    if (!PellamSettings::folders().contains(folder))
        return;
    editSettings(m_model.preferences(), [&](PellamSettings &settings) {
        if (on)
            settings.unsortedFolders.remove(folder);
        else
            settings.unsortedFolders.insert(folder);
    });
}

void FoldersRows::setWatched(const QString &id, bool on)
{
    for (const AppModel::ExtraPlace &place : AppModel::extraPlaces()) {
        if (place.id != id)
            continue;
        if (on)
            m_model.watch(place.url);
        else
            m_model.removeFolder(place.url);
    }
}

void FoldersRows::updateFolders()
{
    const PellamSettings &settings = m_model.preferences().settings();
    QList<QVariantMap> rows;
    for (const QString &folder : PellamSettings::folders()) {
        rows.append({{u"folder"_s, folder},
                     {u"symbol"_s, FolderRow::symbol(folder)},
                     {u"on"_s, !settings.unsortedFolders.contains(folder)},
                     {u"stored"_s, settings.folderNames.value(folder)}});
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
                     {u"watched"_s, m_model.folders().contains(place.url)}});
    }
    m_places.update(rows);
}

} // namespace pellam
