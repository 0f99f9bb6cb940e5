// Camera cards: the offer a mounted card brings, its withdrawal when the card goes, and the import run that copies
// the card's new photos and videos, remembers them and sorts the copies.
#pragma once

#include "Model/PreferenceKinds.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace pellam {

class Banners;
class MountWatch;
class Navigation;
class Preferences;
class WatchedFolders;

// A mounted card's media not imported before: the volume as the watch reported it and the files in the order the
// card listed them (oldest first). A plain value.
struct ImportOffer
{
    FileUrl volume;
    QList<FileUrl> files;

    friend bool operator==(const ImportOffer &, const ImportOffer &) = default;
};

// Made and owned by the model over the parts it reads and changes, which outlive it; main thread only. It owns the
// pending offer; the progress (`Banners::importing`) and the imported keys (`Preferences::importedFromCards`) it sets
// through the parts. Listing a card and each copy run on the thread pool, one copy at a time; the card is only read.
// Its tasks hold it by QPointer and stop once it is gone. Nothing fails towards its caller: what an import couldn't do
// is one sentence in `told`.
class CameraImport : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        Preferences &preferences;
        Banners &banners;
        WatchedFolders &watchedFolders;
        Navigation &navigation;
        // The copies sorted at once, under one batch.
        std::function<QCoro::Task<>(QList<FileUrl>)> sortNow;
        Pause pause;
    };

    // How long the copies rest in their watched folder before they are sorted.
    static constexpr std::chrono::milliseconds settle{3200};

    explicit CameraImport(Sources sources, QObject *parent = nullptr);
    ~CameraImport() override;

    // A card mounted on `watch` brings an offer; one unmounted withdraws its own.
    void follow(const MountWatch &watch);

    // The offer that waits for the user's answer; the sheet sets none when the user declines.
    const std::optional<ImportOffer> &importOffer() const { return m_offer; }
    void setImportOffer(const std::optional<ImportOffer> &value);

    // With offers on and nothing offered or importing, lists the card's media not imported before; when it holds
    // any and no import began meanwhile, they become the offer and the main window is asked for.
    void offerImport(const FileUrl &volume);
    // The pending offer of `volume` goes; an import under way goes on.
    void withdraw(const FileUrl &volume);
    // Takes the pending offer and copies its files into `destination`, then sorts them; returns at once.
    void importOffered(const FileUrl &destination);

    // The volume's label, else the last component of its mount point (a gone card's too).
    static QString displayName(const FileUrl &volume);
    // The sentences for the user, each naming the card.
    static QString removedSentence(const QString &card);
    static QString nothingCopiedSentence(const QString &card);
    static QString failedSentence(int failures, const QString &card);

signals:
    void importOfferChanged();
    // A listing of `volume` ended, with or without an offer.
    void listed(const pellam::FileUrl &volume);
    // An import run ended, the progress cleared.
    void importEnded();
    void told(const QString &sentence);

private:
    static QCoro::Task<> listing(QPointer<CameraImport> self, FileUrl volume, ImportKeys copied);
    static QCoro::Task<> run(QPointer<CameraImport> self, ImportOffer offer, FileUrl destination, CancelToken stop);

    Sources m_sources;
    std::optional<ImportOffer> m_offer;
    // Cancelled with the part: a run's wait before sorting ends then.
    CancelToken m_stop;
    TaskHandle m_stopEnd{m_stop};
};

} // namespace pellam
