// The tray panel's rules: the waiting and weekly counts, the files just sorted, the search field, the auto-sort switch
// and the command rows. MenuBarPanel.qml binds to these and draws.
#pragma once

#include "Look/RowList.h"
#include "Model/Reminders.h"
#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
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

// Made by the application over its one model's parts, which must outlive it (tests make their own). Main thread only.
// The two lists follow the model row by row as it announces the folder pages and the history (and at `refresh()`);
// every count and text is worked out when read and announced by the signal of its concern. It owns its row lists.
// Nothing fails here: a row or entry that isn't there does nothing.
class MenuBarPanel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuBarPanelModel)
    QML_UNCREATABLE("The tray panel's rules belong to the shell")
    Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(QString waitingCaption READ waitingCaption NOTIFY pendingChanged)
    Q_PROPERTY(int week READ week NOTIFY weekChanged)
    Q_PROPERTY(QString weekCaption READ weekCaption CONSTANT)
    Q_PROPERTY(QString searchPrompt READ searchPrompt CONSTANT)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY questionChanged)
    // The field holds anything at all, white space included: the Return mark shows.
    Q_PROPERTY(bool showsReturn READ showsReturn NOTIFY questionChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(QString autoSortTitle READ autoSortTitle CONSTANT)
    Q_PROPERTY(QString autoSortSubtitle READ autoSortSubtitle NOTIFY automaticChanged)
    Q_PROPERTY(QString autoSortSymbol READ autoSortSymbol NOTIFY automaticChanged)
    Q_PROPERTY(QString justSortedHeading READ justSortedHeading CONSTANT)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    // One row per file just sorted, newest first: entryId (the entry's id), tile (file URL), name, folder, help.
    Q_PROPERTY(RowList *justSorted READ justSortedRows CONSTANT)
    // The five command rows in order: key (the `Row`'s name), title, symbol, available. The review row's title names
    // `reviewCount()`.
    Q_PROPERTY(RowList *rows READ rows CONSTANT)

public:
    // What the panel stands on beyond the model; tests give their own.
    struct Services
    {
        // Asks the application to end, through its normal quit handling.
        std::function<void()> quit;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        // Where the week starts: the locale's first weekday, in the user's time zone.
        std::function<Reminders::Calendar()> calendar = [] { return Reminders::Calendar::user(); };
    };

    // The command rows, in the order they show.
    enum class Row { review, open, history, settings, quit };
    Q_ENUM(Row)

    // An entry exactly this old is no longer "just" sorted.
    static constexpr qint64 justSortedSeconds = 86400;
    // Only the newest entries are looked at, and at most this many are kept.
    static constexpr int justSortedLookedAt = 60;
    static constexpr int justSortedKept = 3;

    // The parts of the application model the panel reads and acts through.
    struct Parts
    {
        FolderPages &folderPages;
        WatchedFolders &watchedFolders;
        HistoryKeeping &historyKeeping;
        Preferences &preferences;
        SortRuns &sortRuns;
        Navigation &navigation;
        SearchEntry &searchEntry;
        Undoing &undoing;
    };

    MenuBarPanel(Parts parts, Services services, QObject *parent = nullptr);

    // The rules, pure: any thread.
    // The newest entries not undone and later than `now` minus a day, newest first, from the last 60 entries only.
    static QList<HistoryEntry> justSorted(const QList<HistoryEntry> &history, const QDateTime &now);
    // Entries not undone dated at or after the start of the week that holds `now`.
    static int sortedThisWeek(const QList<HistoryEntry> &history, const QDateTime &now,
                              const Reminders::Calendar &calendar);
    static QString waitingCaption(int pending);
    static QString reviewTitle(int pending);
    static QString autoSortSubtitle(bool automatic);

    // Every proposal waiting, over all folder pages: the pond's count.
    int pending() const;
    // The proposals the review row opens, as many as the review sheet will show: its title names this count.
    int reviewCount() const;
    QString waitingCaption() const { return waitingCaption(pending()); }
    int week() const;
    QString weekCaption() const;
    QString searchPrompt() const;
    const QString &question() const { return m_question; }
    void setQuestion(const QString &value);
    bool showsReturn() const { return !m_question.isEmpty(); }
    bool automatic() const;
    // Writes `automatic` in the model's settings, which stores them and follows the switch.
    void setAutomatic(bool on);
    QString autoSortTitle() const;
    QString autoSortSubtitle() const { return autoSortSubtitle(automatic()); }
    QString autoSortSymbol() const;
    QString justSortedHeading() const;
    QString undoTitle() const;
    QList<HistoryEntry> justSorted() const;
    RowList *justSortedRows() { return &m_justSorted; }
    RowList *rows() { return &m_rows; }

    // Submits the field: white space alone does nothing and keeps the text; else the menu is closed, the main window is
    // asked for on the page it shows, the trimmed text becomes the model's search and the field empties.
    Q_INVOKABLE void find();
    // Runs the command row: a disabled row does nothing; any other closes the menu first, then acts.
    Q_INVOKABLE void choose(int row);
    // Puts back the one file of the just-sorted entry `id`.
    Q_INVOKABLE void undo(const QString &id);
    // Works the week and the lists out again, for a panel about to show (entries age out of "Just sorted" on their
    // own).
    Q_INVOKABLE void refresh();

signals:
    void pendingChanged();
    void weekChanged();
    // The auto-sort switch and its texts.
    void automaticChanged();
    // The panel's window should hide: every row and a search ask it before they act.
    void closeRequested();
    void questionChanged();

private:
    void updateJustSorted();
    void updateRows();

    Parts m_parts;
    Services m_services;
    QString m_question;
    RowList m_justSorted;
    RowList m_rows;
};

} // namespace pellam
