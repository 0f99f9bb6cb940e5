// The Sorting pane's dimming, switches and import line.
#include "Screens/Settings/SortingRows.h"

#include "Look/Localized.h"
#include "Model/ImportDestination.h"
#include "Model/Preferences.h"

#include "Platform/UserFolders.h"

#include <QDir>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

SortingRows::SortingRows(QObject *parent) : PaneRules(parent)
{
    // Both camera properties read through parts(), so a change of view can change them although
    // neither preference has announced anything.
    connect(this, &PaneRules::viewChanged, this, &SortingRows::cameraChanged);
}

void SortingRows::follow(const SettingsViewModel::Parts &parts)
{
    const auto tell = [this] { emit cameraChanged(); };
    // One signal serves the switch and the help line, so a change of either preference makes both
    // read again.
    connect(&parts.preferences, &Preferences::offersCameraImportChanged, followed(), tell);
    connect(&parts.preferences, &Preferences::importFolderChanged, followed(), tell);
}

QString SortingRows::importLine(const std::optional<FileUrl> &importFolder, const std::optional<FileUrl> &pictures,
                                const QString &home)
{
    // The folder is settled first and shortened second, both against the same home, so the line
    // names the place that rule picked.
    const QString place = ImportDestination::folder(importFolder, pictures, home).path();
    return localized(u"When a card or camera with a DCIM folder is plugged in, its new photos and videos can be copied "
                     u"to %1 and sorted. The card is never changed."_s)
        .arg(ImportDestination::homeShortened(place, home));
}

bool SortingRows::foldersOn() const
{
    return settings().sortIntoFolders;
}

bool SortingRows::occasionsOn() const
{
    return settings().gathersEvents;
}

bool SortingRows::timingOn() const
{
    return settings().automatic;
}

bool SortingRows::offersCameraImport() const
{
    // Without parts the left side already answers true, so the null pointer is not followed.
    return !parts() || parts()->preferences.offersCameraImport();
}

void SortingRows::setOffersCameraImport(bool on)
{
    // Nothing is emitted here: the switch follows the preference's own signal, wired in follow().
    if (parts())
        parts()->preferences.setOffersCameraImport(on);
}

QString SortingRows::importLine() const
{
    // Without parts the line reads as it does when no import folder has been chosen.
    const std::optional<FileUrl> chosen = parts() ? parts()->preferences.importFolder() : std::nullopt;
    return importLine(chosen, UserFolders::pictures(), QDir::homePath());
}

} // namespace pellam
