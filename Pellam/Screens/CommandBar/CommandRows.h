// The command palette's rows: every command for the model as it stands, the ones the typed words keep, the highlight,
// and running the highlighted one. CommandBar.qml binds to these and draws.
#pragma once

#include "Look/RowList.h"
#include "Model/Springs.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class FolderPages;
class HistoryKeeping;
class Navigation;
class Preferences;
class SearchEntry;
class SortRuns;
class Undoing;
class WatchedFolders;

// Made by the main view over the model's parts, which must outlive it (tests make their own); main thread only. It
// owns the commands, built afresh from the model whenever the palette shows and, while it shows, whenever the
// folders, their pages, the history, the undos or the settings change; and the typed text and the highlight, which
// start empty and at the first row at every showing. A command acts on the model's parts on a later turn of the event
// loop, after the palette has started to close. Nothing fails here: a highlight beyond the list runs nothing.
class CommandRows : public RowList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The command bar's rows are made over the application's model")
    // Roles, in order: id, title, detail (empty: no second line), symbol, keys (a key hint; empty: none).
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The highlighted row; it may lie beyond the list when the list shrank under an unchanged text.
    Q_PROPERTY(int chosen READ chosen NOTIFY chosenChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString keyCap READ keyCap CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    // One command: what its row shows, the words typing is matched against, and what it does.
    struct Command
    {
        QString id;
        QString title;
        QString detail;
        QString symbol;
        QString keys;
        QStringList words;
        std::function<void()> run;
    };

    // The parts of the model the commands read and act through.
    struct Parts
    {
        WatchedFolders &watchedFolders;
        FolderPages &folderPages;
        Navigation &navigation;
        SortRuns &sortRuns;
        Undoing &undoing;
        Preferences &preferences;
        SearchEntry &searchEntry;
        const HistoryKeeping &historyKeeping;
        Springs withSpring;
    };

    struct Services
    {
        // The lesson on practice files.
        std::function<void()> startTour = [] {};
        // The user's home folder, which the folder rows show as "~".
        QString home = QDir::homePath();
    };

    CommandRows(Parts parts, Services services, QObject *parent = nullptr);

    // The rules, pure: any thread.
    // `text` without the spaces and tabs that lead and trail it; line breaks stay.
    static QString trimmed(const QString &text);
    // The words of `text`, lower-cased: the runs of letters and numbers (with the marks that go with them).
    static QStringList words(const QString &text);
    // The commands every typed word of `text` begins a word of, in order, then the row that finds the text with
    // `find`; every command when the text is blank, with no find row.
    static QList<Command> matching(const QList<Command> &commands, const QString &text,
                                   const std::function<void(const QString &)> &find);

    // Every command for the model as it stands: each watched folder's, then the twelve fixed ones.
    QList<Command> commands() const;
    const QList<Command> &shown() const { return m_shown; }

    QString text() const { return m_text; }
    // A new text filters the rows again and highlights the first.
    void setText(const QString &text);
    int chosen() const { return m_chosen; }
    QString placeholder() const;
    QString keyCap() const;
    QString label() const;

    // The arrow keys: the highlight `by` rows down (up when negative), stopping at either end.
    Q_INVOKABLE void step(int by);
    // The pointer over a row.
    Q_INVOKABLE void choose(int index);
    // Return or a click: closes the palette and queues the highlighted command; false, and nothing done, when the
    // highlight lies beyond the list.
    Q_INVOKABLE bool run();
    // Hides the palette with the "snap" spring; nothing when it is hidden.
    Q_INVOKABLE void close();

signals:
    void textChanged();
    void chosenChanged();

private:
    void followShowing();
    void rebuild();
    void filter();
    void setChosen(int index);

    Parts m_parts;
    Services m_services;
    QList<Command> m_commands;
    QList<Command> m_shown;
    QString m_text;
    int m_chosen = 0;
};

} // namespace pellam
