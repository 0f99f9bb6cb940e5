// The camera-card offer and the import run: listing and copies on the pool, every change of the model here.
#include "Model/CameraImport.h"

#include "Model/Banners.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "Look/AppLogging.h"

#include "Async/Async.h"
#include "Naming/NameBuilder.h"
#include "Platform/FileWriting.h"
#include "Platform/HeldFolder.h"
#include "Platform/MountWatch.h"
#include "Platform/VerifiedCopy.h"
#include "Reading/Pictures/CameraCard.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// One file copied: where the copy went and the file's key, read from the card after the copy.
struct Copied
{
    FileUrl copy;
    QString key;
};

// Blocking. A free name in `folder`, written as a new file only and left for the run to flush; nothing when the copy
// failed (one log line).
std::optional<Copied> copyInto(const FileUrl &file, const FileUrl &volume, const HeldFolder &folder)
{
    try {
        const FileUrl target = NameBuilder::uniqueURL(folder.url().appending(file.fileName()), std::nullopt);
        copyUnflushed(HeldPlace{HeldFolder::open(file.parent()), file.fileName()}, HeldPlace{folder, target.fileName()},
                      FileSystemCalls::systemCalls());
        return Copied{target, CameraCard::key(file, volume)};
    } catch (const std::system_error &error) {
        qCWarning(logModel) << "Camera import: couldn't copy" << file.path() << "into" << folder.url().path() << ":"
                            << error.what();
    }
    return std::nullopt;
}

// The destination, held for the run, and the writes into it from its start.
struct Destination
{
    HeldFolder folder;
    FileSystemWrites writes;
};

// Blocking. The destination, made when missing; nothing when it can't be (one log line).
std::optional<Destination> holdDestination(const FileUrl &destination)
{
    try {
        FileWriting::makeFolder(destination);
        HeldFolder folder = HeldFolder::open(destination);
        FileSystemWrites writes(folder);
        return Destination{std::move(folder), std::move(writes)};
    } catch (const std::system_error &error) {
        qCWarning(logModel) << "Camera import: couldn't make" << destination.path() << ":" << error.what();
    }
    return std::nullopt;
}

// Blocking. The run's copies written to the disk, so that the card's keys are kept only for copies that outlive a
// crash; false when a write failed (one log line).
bool flushCopies(const Destination &destination)
{
    const int error = destination.writes.flush();
    if (error != 0)
        qCWarning(logModel) << "Camera import: copies in" << destination.folder.url().path()
                            << "couldn't be written to the disk:" << qt_error_string(error);
    return error == 0;
}

} // namespace

CameraImport::CameraImport(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources)) {}

CameraImport::~CameraImport() = default;

void CameraImport::follow(const MountWatch &watch)
{
    connect(&watch, &MountWatch::mounted, this, &CameraImport::offerImport);
    connect(&watch, &MountWatch::unmounted, this, &CameraImport::withdraw);
}

void CameraImport::setImportOffer(const std::optional<ImportOffer> &value)
{
    if (m_offer == value)
        return;
    m_offer = value;
    emit importOfferChanged();
}

void CameraImport::offerImport(const FileUrl &volume)
{
    if (!m_sources.preferences.offersCameraImport() || m_offer || m_sources.banners.importing())
        return;
    listing(QPointer(this), volume, m_sources.preferences.importedFromCards());
}

// The checks of offerImport() hold when the card is mounted; a listing that ends during an import publishes nothing,
// so that two imports never share one progress. One that ends while another card's offer waits replaces it.
QCoro::Task<> CameraImport::listing(QPointer<CameraImport> self, FileUrl volume, ImportKeys copied)
{
    const QList<FileUrl> fresh = co_await onPool([volume, copied] {
        QList<FileUrl> media = CameraCard::media(volume);
        media.removeIf([&](const FileUrl &file) { return copied.contains(CameraCard::key(file, volume)); });
        return media;
    });
    if (!self)
        co_return;
    if (!fresh.isEmpty() && !self->m_sources.banners.importing()) {
        self->setImportOffer(ImportOffer{volume, fresh});
        self->m_sources.navigation.showWindow(std::nullopt);
    }
    emit self->listed(volume);
}

void CameraImport::withdraw(const FileUrl &volume)
{
    const auto standard = [](const FileUrl &url) {
        return FileUrl::fromPath(QFileInfo(url.path()).absoluteFilePath());
    };
    if (m_offer && standard(m_offer->volume) == standard(volume))
        setImportOffer(std::nullopt);
}

void CameraImport::importOffered(const FileUrl &destination)
{
    if (!m_offer)
        return;
    const ImportOffer offer = *m_offer;
    setImportOffer(std::nullopt);
    if (!QFileInfo::exists(offer.volume.path())) {
        emit told(removedSentence(displayName(offer.volume)));
        return;
    }
    m_sources.banners.setImporting(std::pair(0, int(offer.files.size())));
    run(QPointer(this), offer, destination, m_stop);
}

// The run, one file at a time:
//  1. the destination made and held (a failure only makes every copy fail);
//  2. each file copied to a free name, the progress set after each;
//  3. the copies flushed to the disk at once, then the keys of the files copied added in one change, so failed
//     files, and all of them when the flush failed, are offered again;
//  4. nothing copied: the run ends with its sentence; else the destination is watched and shown, the copies rest,
//     are sorted in one batch, and the failures, if any, are told.
QCoro::Task<> CameraImport::run(QPointer<CameraImport> self, ImportOffer offer, FileUrl destination, CancelToken stop)
{
    const int total = int(offer.files.size());
    const std::optional<Destination> into = co_await onPool([destination] { return holdDestination(destination); });
    QList<FileUrl> copies;
    QStringList keys;
    int failures = 0;
    for (const FileUrl &file : std::as_const(offer.files)) {
        std::optional<Copied> copied;
        if (into)
            copied = co_await onPool(
                [file, volume = offer.volume, folder = into->folder] { return copyInto(file, volume, folder); });
        if (!self)
            co_return;
        if (copied) {
            copies.append(copied->copy);
            keys.append(copied->key);
        } else {
            ++failures;
        }
        self->m_sources.banners.setImporting(std::pair(int(copies.size()) + failures, total));
    }
    bool flushed = false;
    if (!copies.isEmpty())
        flushed = co_await onPool([destination = *into] { return flushCopies(destination); });
    if (!self)
        co_return;
    Preferences &preferences = self->m_sources.preferences;
    if (flushed)
        preferences.setImportedFromCards(preferences.importedFromCards().adding(keys));
    const QString card = displayName(offer.volume);
    if (copies.isEmpty()) {
        self->m_sources.banners.setImporting(std::nullopt);
        emit self->told(nothingCopiedSentence(card));
        emit self->importEnded();
        co_return;
    }
    WatchedFolders &watched = self->m_sources.watchedFolders;
    if (!watched.folders().contains(destination))
        watched.setFolders(watched.folders() + QList<FileUrl>{destination});
    self->m_sources.navigation.setSelection(SidebarItem::folderPage(destination));
    co_await self->m_sources.pause(settle, stop);
    if (!self || stop.isCancelled())
        co_return;
    co_await self->m_sources.sortNow(copies);
    if (!self)
        co_return;
    self->m_sources.banners.setImporting(std::nullopt);
    if (failures > 0)
        emit self->told(failedSentence(failures, card));
    emit self->importEnded();
}

QString CameraImport::displayName(const FileUrl &volume)
{
    const QStorageInfo storage(volume.path());
    if (storage.isValid() && FileUrl::fromPath(storage.rootPath()) == volume && !storage.name().isEmpty())
        return storage.name();
    return volume.fileName();
}

QString CameraImport::removedSentence(const QString &card)
{
    return u"“"_s + card + u"” was removed before its photos could be copied. Plug it in again to import."_s;
}

QString CameraImport::nothingCopiedSentence(const QString &card)
{
    return u"Nothing could be copied from “"_s + card + u"”. Was it removed?"_s;
}

QString CameraImport::failedSentence(int failures, const QString &card)
{
    return QString::number(failures) + (failures == 1 ? u" file"_s : u" files"_s) + u" couldn’t be copied from “"_s +
           card + u"”."_s;
}

} // namespace pellam
