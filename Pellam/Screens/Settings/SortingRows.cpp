// The Sorting pane's dimming, switches and import line.
#include "Screens/Settings/SortingRows.h"

#include "Look/Localized.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include "Platform/UserFolders.h"

#include <QDir>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

SortingRows::SortingRows(AppModel &model, QObject *parent) : PaneRecord(model, parent)
{
    connect(&model.preferences(), &Preferences::offersCameraImportChanged, this, &SortingRows::cameraChanged);
    connect(&model.preferences(), &Preferences::importFolderChanged, this, &SortingRows::cameraChanged);
}

QString SortingRows::homeShortened(const QString &path, const QString &home)
{
    const QString prefix = home.endsWith(u'/') ? home.chopped(1) : home;
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    if (path.size() == prefix.size() || path.at(prefix.size()) == u'/')
        return u"~"_s + path.mid(prefix.size());
    return path;
}

QString SortingRows::importLine(const std::optional<FileUrl> &importFolder, const std::optional<FileUrl> &pictures,
                                const QString &home)
{
    const QString place =
        importFolder ? importFolder->path() : (pictures ? pictures->path() : home) + u"/"_s + u"Quillory Imports"_s;
    return localized(u"When a card or camera with a DCIM folder is plugged in, its new photos and videos can be copied "
                     u"to %1 and sorted. The card is never changed."_s)
        .arg(homeShortened(place, home));
}

bool SortingRows::foldersOn() const
{
    return m_model.preferences().settings().sortIntoFolders;
}

bool SortingRows::occasionsOn() const
{
    return m_model.preferences().settings().gathersEvents;
}

bool SortingRows::timingOn() const
{
    return m_model.preferences().settings().automatic;
}

bool SortingRows::offersCameraImport() const
{
    return m_model.preferences().offersCameraImport();
}

void SortingRows::setOffersCameraImport(bool on)
{
    m_model.preferences().setOffersCameraImport(on);
}

QString SortingRows::importLine() const
{
    return importLine(m_model.preferences().importFolder(), UserFolders::pictures(), QDir::homePath());
}

void SortingRows::setNamesFromCalendar(bool on)
{
    m_model.preferences().setNamesFromCalendar(on);
}

} // namespace pellam
