// The File Map page's rules: which rows show in which order, the folder chips, the selection, the key details loaded
// for the rows, the context menu, putting files back and the spreadsheet.
#pragma once

#include "Model/FileMap.h"
#include "Model/Reminders.h"
#include "Model/SaveChooser.h"
#include "Screens/FileMap/FileMapTable.h"

#include "Platform/LocalCalendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class CloserLooks;
class Consent;
class Undoing;

// Made by the main window over the model's parts (tests make their own), which must outlive it; main thread only. It
// owns the view state (search, folder, put-back switch, sort order, selection, the menu's rows) and the key details
// loaded while it lives, and nothing else: the rows are the model's file map. Every action goes through the model;
// nothing fails here: put-back problems come back as the model's message, a failed export or reminder becomes it.
//
// The details are read one file at a time by one task; a newer start (the number of rows changed) or the page going
// ends an older one before it stores anything more.
class FileMapPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The file map page is made over the application model")
    Q_PROPERTY(pellam::FileMapTable *table READ table CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY shownChanged)
    // The chosen folder chip's name; empty for all folders.
    Q_PROPERTY(QString folder READ folder NOTIFY shownChanged)
    Q_PROPERTY(bool showsPutBack READ showsPutBack WRITE setShowsPutBack NOTIFY shownChanged)
    // The sort column (FileMapTable::Column) and direction.
    Q_PROPERTY(int sortColumn READ sortColumn NOTIFY shownChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY shownChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY rowsChanged)
    // {name, count, chosen}, "All folders" first.
    Q_PROPERTY(QVariantList picks READ picks NOTIFY shownChanged)
    // The line in place of the table when it shows no row; empty when it shows some.
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY shownChanged)
    Q_PROPERTY(QString putBackText READ putBackText NOTIFY selectionChanged)
    Q_PROPERTY(int putBackCount READ putBackCount NOTIFY selectionChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY shownChanged)
    // The page's fixed texts, localised.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Parts
    {
        FileMap &fileMap;
        Undoing &undoing;
        CloserLooks &closerLooks;
        Consent &consent;
        // A file's key details, read or cached by the model.
        std::function<QCoro::Task<KeyDetails>(FileUrl file)> details;
        std::shared_ptr<SaveChooser> saver;
        std::function<void(const QString &sentence)> tell;
        // Several files selected in one file-manager window.
        std::function<void(const QList<QUrl> &files)> showItems;
    };
    struct Services
    {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        const LocalCalendar *calendar = &LocalCalendar::user();
        Reminders::Calendar reminders = Reminders::Calendar::user();
    };

    FileMapPage(Parts parts, Services services, QObject *parent = nullptr);
    ~FileMapPage() override;

    // The rules, pure: any thread.
    // Whether a row passes the put-back switch, the folder chip and the search (its name, was or nowIn holding the
    // text as typed, letter case aside).
    static bool passes(const FileMapRow &row, bool showsPutBack, const QString &folder, const QString &search);
    // The rows in order: stably sorted from their newest-first order by the column, ascending or not.
    static QList<FileMapRow> sorted(QList<FileMapRow> rows, FileMapTable::Column column, bool ascending);
    // The rows not put back, counted by nowIn, largest first, then by name.
    static QList<std::pair<QString, int>> folderCounts(const QList<FileMapRow> &rows);
    // "Put Back", or "Put Back 3 Files" from two on.
    static QString putBackText(int count);

    FileMapTable *table() const { return m_table.get(); }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    QString folder() const { return m_folder; }
    bool showsPutBack() const { return m_showsPutBack; }
    void setShowsPutBack(bool shows);
    int sortColumn() const { return int(m_sortColumn); }
    bool sortAscending() const { return m_ascending; }
    QString countLine() const;
    QVariantList picks() const;
    QString emptyLine() const;
    QString putBackText() const { return putBackText(putBackCount()); }
    int putBackCount() const { return int(targets().size()); }
    bool canExport() const { return !m_shown.isEmpty(); }
    static QVariantMap texts();
    // The details loaded so far, by file.
    const QHash<FileUrl, KeyDetails> &details() const { return m_details; }
    // The rows shown, in order.
    const QList<FileMapRow> &shown() const { return m_shown; }
    // Ids of the selected rows.
    const QSet<QUuid> &selection() const { return m_selection; }
    // The details task is reading (for tests to wait on `detailsLoaded`).
    bool loadingDetails() const { return m_loading; }

    // A chip clicked: "" for all folders; a chosen chip clicked again clears the choice.
    Q_INVOKABLE void choose(const QString &folder);
    // A header clicked: the sort column again reverses it, another sorts by it (dates newest first).
    Q_INVOKABLE void sortBy(int column);
    // A row clicked with the keyboard modifiers held: alone, Ctrl adds or takes away, Shift reaches from the last
    // row clicked.
    Q_INVOKABLE void select(int row, int modifiers);
    // Puts back the selected rows shown and not put back, in order, then empties the selection.
    Q_INVOKABLE void putBackSelected();
    // The row's own put-back button.
    Q_INVOKABLE void putBack(int row);
    // The row opened in the viewer among every row shown.
    Q_INVOKABLE void open(int row);
    // Asks where the spreadsheet of the rows shown goes and writes it.
    Q_INVOKABLE void exportShown();

    // The context menu over `row`: the selection when the row is in it, else the row alone. Its items: openHere,
    // showInFinder, remind (empty when none is offered), putBack (empty when none is).
    Q_INVOKABLE QVariantMap menu(int row);
    Q_INVOKABLE void menuOpen();
    Q_INVOKABLE void menuReveal();
    Q_INVOKABLE void menuRemind();
    Q_INVOKABLE void menuPutBack();

signals:
    void shownChanged();
    void rowsChanged();
    void selectionChanged();
    // Key details were stored for a file, or the task ended.
    void detailsLoaded();

private:
    void refresh();
    // Puts every row in the table's order, then shows the ones that pass.
    void order();
    void showRows();
    QList<FileMapRow> targets() const;
    QList<FileMapRow> menuRows() const;
    void undo(const QList<FileMapRow> &rows);
    std::optional<Reminders::Reminder> reminder(const FileMapRow &row) const;
    void startDetails();
    static QCoro::Task<> detailsTask(QPointer<FileMapPage> page, int generation, QList<FileUrl> files);
    static QCoro::Task<> exportTask(QPointer<FileMapPage> page, QString csv);
    static QCoro::Task<> remindTask(QPointer<FileMapPage> page, Reminders::Reminder reminder, FileUrl file);

    Parts m_parts;
    Services m_services;
    std::unique_ptr<FileMapTable> m_table;
    QString m_search;
    QString m_folder;
    bool m_showsPutBack = false;
    FileMapTable::Column m_sortColumn = FileMapTable::Column::when;
    bool m_ascending = false;
    QSet<QUuid> m_selection;
    std::optional<QUuid> m_anchor;
    QList<QUuid> m_menu;
    QList<FileMapRow> m_all;
    // Every row in the table's order; a filter keeps it, so a keystroke never sorts.
    QList<FileMapRow> m_ordered;
    QList<FileMapRow> m_shown;
    QList<std::pair<QString, int>> m_folders;
    int m_active = 0;
    QHash<FileUrl, KeyDetails> m_details;
    int m_generation = 0;
    qsizetype m_loadedFor = -1;
    bool m_loading = false;
};

} // namespace pellam
