// The command card's rules: what a typed move command would move where, said in one sentence, and its one button.
// CommandCard.qml binds to these and draws.
#pragma once

#include "Model/SearchParts.h"

#include "Foundation/FileUrl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

class AppModel;

// Made by whoever hosts the card over the one model, which must outlive it (tests make their own). Main thread only.
// It follows the search entry: the card is shown while the search text reads as a command, over the results the
// entry found for the command's files words; the texts are worked out when read and announced by `changed`. It keeps
// whether its run is under way, and a command with hits shown in place of the entry's when given one. Nothing fails
// here: the run reports through the model's `message`.
class CommandCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The command card is made over the application's model")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    // There are hits and no run of this card is under way.
    Q_PROPERTY(bool canRun READ canRun NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)

public:
    explicit CommandCardModel(AppModel &model, QObject *parent = nullptr);

    bool shown() const;
    QString sentence() const;
    QString buttonLabel() const;
    bool canRun() const;
    static QString heading();
    static QString note();

    // The card shows `command` over `hits` from now on, whatever the search entry holds (the application's pictures).
    void showFixed(const FileCommand &command, const QList<SearchHit> &hits);

    // Moves the hits as the command says (CommandRun); a press while a run is under way, or with nothing to move,
    // does nothing.
    Q_INVOKABLE void run();

    // Pure rules, on the watched folders in the user's order. Where the files would go: "Downloads › Taxes › 2024"
    // when every hit's watched root bears one name, else "“Taxes › 2024” in each of 2 folders".
    static QString destination(const FileCommand &command, const QList<SearchHit> &hits, const QList<FileUrl> &folders);
    // "Move 2 files into …." or, with no hits, "No files match “…”, so nothing would move."
    static QString sentence(const FileCommand &command, const QList<SearchHit> &hits, const QList<FileUrl> &folders);
    // "Move 1 File" or "Move 2 Files".
    static QString buttonLabel(qsizetype hits);

signals:
    void changed();

private:
    const std::optional<FileCommand> &command() const;
    const QList<SearchHit> &hits() const;

    AppModel &m_model;
    bool m_running = false;
    // Set by showFixed: the card no longer follows the entry.
    bool m_fixed = false;
    std::optional<FileCommand> m_command;
    QList<SearchHit> m_hits;
};

} // namespace pellam
