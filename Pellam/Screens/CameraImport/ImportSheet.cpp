// The import sheet's words, its destination and the user's answers.
#include "Screens/CameraImport/ImportSheet.h"

#include "Look/Localized.h"
#include "Model/FolderChooser.h"
#include "Model/ImportDestination.h"
#include "Model/Preferences.h"

#include "Platform/UserFolders.h"
#include "Reading/Pictures/BestShot.h"

#include <QDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// "1 photo", "3 videos".
QString counted(qsizetype count, const QString &word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_s);
}

} // namespace

ImportSheet::Services ImportSheet::Services::standard()
{
    return {[] { return UserFolders::pictures(); }, QDir::homePath(),
            [](FileUrl folder) { return FolderChooser::chooseIn(std::move(folder), localized(u"Import Here"_s)); }};
}

ImportSheet::ImportSheet(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(parts), m_services(std::move(services))
{
    connect(&m_parts.cameraImport, &CameraImport::importOfferChanged, this, &ImportSheet::follow);
    follow();
}

QString ImportSheet::explanation(const QList<FileUrl> &files)
{
    const qsizetype photos = std::count_if(files.cbegin(), files.cend(), &BestShot::isPhoto);
    const qsizetype videos = files.size() - photos;
    QStringList parts;
    if (photos > 0)
        parts.append(counted(photos, u"photo"_s));
    if (videos > 0)
        parts.append(counted(videos, u"video"_s));
    return parts.join(u" and "_s) +
           u" not imported before. They’re copied, named and sorted into occasions and folders; the card is left "
           u"exactly as it is."_s;
}

QString ImportSheet::capsLabel()
{
    return localized(u"A camera card"_s);
}

QString ImportSheet::titleTemplate()
{
    return localized(u"Import from %@"_s);
}

QString ImportSheet::chooseLabel()
{
    return localized(u"Choose…"_s);
}

QString ImportSheet::notNowLabel()
{
    return localized(u"Not Now"_s);
}

QString ImportSheet::importLabel()
{
    return localized(u"Import and Sort"_s);
}

QString ImportSheet::cardName() const
{
    return m_shown ? CameraImport::displayName(m_shown->volume) : QString();
}

QString ImportSheet::explanation() const
{
    return m_shown ? explanation(m_shown->files) : QString();
}

QString ImportSheet::destinationLine() const
{
    return ImportDestination::homeShortened(m_destination.path(), m_services.home);
}

void ImportSheet::notNow()
{
    m_parts.cameraImport.setImportOffer(std::nullopt);
}

void ImportSheet::importAndSort()
{
    m_parts.cameraImport.importOffered(m_destination);
}

void ImportSheet::choose()
{
    choosing(QPointer(this));
}

QCoro::Task<> ImportSheet::choosing(QPointer<ImportSheet> self)
{
    const std::optional<FileUrl> folder = co_await self->m_services.chooseFolder(self->m_destination.parent());
    if (!self)
        co_return;
    if (folder) {
        self->m_destination = *folder;
        self->m_parts.preferences.setImportFolder(*folder);
        emit self->changed();
    }
    emit self->chosen();
}

void ImportSheet::follow()
{
    const std::optional<ImportOffer> &offer = m_parts.cameraImport.importOffer();
    if (offer && offer != m_shown) {
        m_shown = offer;
        m_destination =
            ImportDestination::folder(m_parts.preferences.importFolder(), m_services.pictures(), m_services.home);
        emit changed();
    }
    if (offer.has_value() != m_presented) {
        m_presented = offer.has_value();
        emit presentedChanged();
    }
}

} // namespace pellam
