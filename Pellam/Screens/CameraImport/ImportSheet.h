// The rules of the sheet that answers a camera-card offer: whether it shows, what it says of the card and its media,
// the folder the copies go to, and the user's answers. ImportSheet.qml binds to these and draws.
#pragma once

#include "Model/CameraImport.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pellam {

class Preferences;

// Made by the main view's rules over the model's camera import and preferences, which must outlive it. Main thread
// only. The sheet is presented while the model holds an offer and keeps the last offer's words while it closes; its
// one state of its own is the destination, set afresh for every new offer. Nothing fails here: a folder dialog that
// is cancelled or can't be shown changes nothing.
class ImportSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ImportSheetModel)
    QML_UNCREATABLE("The import sheet's rules belong to the main view")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    // "A camera card", the title's template ("Import from %@") and its accent, the card's name.
    Q_PROPERTY(QString capsLabel READ capsLabel CONSTANT)
    Q_PROPERTY(QString titleTemplate READ titleTemplate CONSTANT)
    Q_PROPERTY(QString cardName READ cardName NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    // The destination's path with the home folder written "~".
    Q_PROPERTY(QString destinationLine READ destinationLine NOTIFY changed)
    Q_PROPERTY(QString chooseLabel READ chooseLabel CONSTANT)
    Q_PROPERTY(QString notNowLabel READ notNowLabel CONSTANT)
    Q_PROPERTY(QString importLabel READ importLabel CONSTANT)

public:
    struct Parts
    {
        CameraImport &cameraImport;
        Preferences &preferences;
    };
    struct Services
    {
        // The user's Pictures folder, when the desktop names one.
        std::function<std::optional<FileUrl>()> pictures;
        QString home;
        // The folder dialog opened in the folder given, accepting with "Import Here": the folder chosen, or nothing.
        std::function<QCoro::Task<std::optional<FileUrl>>(FileUrl)> chooseFolder;
        // The user's folders and the desktop's dialog.
        static Services standard();
    };

    ImportSheet(Parts parts, Services services, QObject *parent = nullptr);

    // The rules, without a sheet. "12 photos and 1 video not imported before. They’re copied, …": photos by their
    // extension, every other file a video, a part only for a count above 0.
    static QString explanation(const QList<FileUrl> &files);
    static QString capsLabel();
    static QString titleTemplate();
    static QString chooseLabel();
    static QString notNowLabel();
    static QString importLabel();

    bool presented() const { return m_presented; }
    QString cardName() const;
    QString explanation() const;
    QString destinationLine() const;
    // Where the copies go: the chosen import folder, else "Quillory Imports" in Pictures, taken as the offer shows.
    const FileUrl &destination() const { return m_destination; }

    // The user's answers to the offer shown; nothing when none is. "Not Now" drops the offer; "Import and Sort"
    // imports it into the destination.
    Q_INVOKABLE void notNow();
    Q_INVOKABLE void importAndSort();
    // The folder dialog, opened in the destination's parent; a folder chosen becomes the destination and the import
    // folder remembered for the next offers.
    Q_INVOKABLE void choose();

signals:
    void presentedChanged();
    void changed();
    // The folder dialog closed, with or without a folder.
    void chosen();

private:
    void follow();
    static QCoro::Task<> choosing(QPointer<ImportSheet> self);

    Parts m_parts;
    Services m_services;
    // The offer last shown, kept while the sheet closes.
    std::optional<ImportOffer> m_shown;
    FileUrl m_destination;
    bool m_presented = false;
};

} // namespace pellam
