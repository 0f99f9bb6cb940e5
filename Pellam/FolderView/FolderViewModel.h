// One folder's page: the folder, its state and stage as the model holds them, and its board of cards. The page's
// pieces (cards, bars, the stage) read the folder through it.
#pragma once

#include "Browser/FileManager.h"
#include "FolderView/Board.h"
#include "Model/AppModel.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

// Made by the main window for the page of one watched folder, over the one model, which must outlive it (tests make
// their own). Main thread only. It keeps nothing of the folder's own: the state, the deck and the board are read
// from the model when asked, and `changed` says any of them may differ. Nothing fails here.
class FolderViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A folder page is made over the application's model")
    Q_PROPERTY(QUrl folder READ folderUrl CONSTANT)
    Q_PROPERTY(pellam::FlightDeck *deck READ deckObject CONSTANT)
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool sorting READ sorting NOTIFY changed)

public:
    // What the page asks of the desktop and the clock; tests give their own.
    struct Services
    {
        FileManager::Services fileManager = FileManager::Services::standard();
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    FolderViewModel(AppModel &model, FileUrl folder, Services services, QObject *parent = nullptr);

    AppModel &model() const { return m_model; }
    const FileUrl &folder() const { return m_folder; }
    QUrl folderUrl() const { return QUrl::fromLocalFile(m_folder.path()); }
    const Services &services() const { return m_services; }
    FolderState state() const { return m_model.state(m_folder); }
    FlightDeck &deck() const { return m_model.deck(m_folder); }
    FlightDeck *deckObject() const { return &deck(); }
    // Built anew on every call, from the state and the user's folder names.
    Board board() const { return Board::of(state(), m_model.settings().folderNames); }
    bool scanning() const { return state().scanning; }
    bool sorting() const { return state().sorting; }

signals:
    // The folder's state, the model's settings or the page's shared fields changed.
    void changed();

private:
    AppModel &m_model;
    FileUrl m_folder;
    Services m_services;
};

} // namespace pellam
