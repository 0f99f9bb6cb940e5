// The command card's rules: what a typed move command would move where, said in one sentence, and its one button.
// CommandCard.qml binds to these and draws.
#pragma once

#include "Model/CommandRun.h"
#include "Model/SearchParts.h"

#include "Foundation/FileUrl.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

class FolderPages;

// Made by whoever hosts the card over the model's parts, which must outlive it (tests make their own). Main thread
// only. It follows the search entry: the card is shown while the search text reads as a command, over the results the
// entry found for the command's files words; the texts are worked out when read and announced by `changed`. It keeps
// whether its run is under way, whether it is asking before a big run (which a new command or new hits call off), and
// a command with hits shown in place of the entry's when given one. Nothing fails here: the run reports through the
// model's message.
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
    // The button was pressed for a run that asks first: the card shows `question` and the buttons to go on or not.
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)

public:
    // The parts of the application model the card reads, and those its run acts through.
    struct Parts
    {
        const SearchEntry &searchEntry;
        const FolderPages &folderPages;
        CommandRun::Parts run;
    };

    explicit CommandCardModel(Parts parts, QObject *parent = nullptr);

    bool shown() const;
    QString sentence() const;
    QString buttonLabel() const;
    bool canRun() const;
    bool asking() const { return m_asking; }
    QString question() const;
    static QString confirmLabel();
    static QString cancelLabel();
    static QString heading();
    static QString note();

    // The card shows `command` over `hits` from now on, whatever the search entry holds (the application's pictures).
    void showFixed(const FileCommand &command, const QList<SearchHit> &hits);

    // Moves the hits as the command says (CommandRun), or first asks (`asking`) when the run must ask; a press while
    // a run is under way, or with nothing to move, does nothing.
    Q_INVOKABLE void run();
    // The answers to the question; without one open they do nothing.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

    // Pure rules, on the watched folders in the user's order. Where the files would go: "Downloads › Taxes › 2024"
    // when every hit's watched root bears one name, else "“Taxes › 2024” in each of 2 folders".
    static QString destination(const FileCommand &command, const QList<SearchHit> &hits, const QList<FileUrl> &folders);
    // "Move 2 files into …." or, with no hits, "No files match “…”, so nothing would move."
    static QString sentence(const FileCommand &command, const QList<SearchHit> &hits, const QList<FileUrl> &folders);
    // "Move 1 File" or "Move 2 Files".
    static QString buttonLabel(qsizetype hits);
    // Whether a run asks first: it moves more than ten files, or a file still waiting for review in its folder page.
    static bool mustAsk(const QList<SearchHit> &hits, const QSet<FileUrl> &waiting);
    // "Move 12 files from Downloads and Desktop? 2 of them are waiting for review.": the count, the folders the files
    // are in now, and how many of them wait for review.
    static QString question(const QList<SearchHit> &hits, const QSet<FileUrl> &waiting);

signals:
    void changed();

private:
    const std::optional<FileCommand> &command() const;
    const QList<SearchHit> &hits() const;
    // The files the folder pages hold for review.
    QSet<FileUrl> waitingFiles() const;
    void start();
    void callOffQuestion();

    Parts m_parts;
    bool m_running = false;
    bool m_asking = false;
    // Set by showFixed: the card no longer follows the entry.
    bool m_fixed = false;
    std::optional<FileCommand> m_command;
    QList<SearchHit> m_hits;
};

} // namespace pellam
