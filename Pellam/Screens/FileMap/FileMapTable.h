// The File Map's table: one row per shown change, one column per detail, for the page's TableView.
#pragma once

#include "Model/FileMap.h"

#include "Platform/LocalCalendar.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

// Made and owned by the File Map page; main thread only. It holds copies of the rows shown and reads the page's
// details and selection through what it is given, which outlive it.
//
// Roles: display (the cell's text), undone, tile (the file's current place), selected, sameName (was equals name),
// dueAhead (the due date is not past), putBackHelp.
class FileMapTable : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The table belongs to the file map page")

public:
    enum class Column { file, was, from, nowIn, when, vendor, amount, due, putBack, count };
    Q_ENUM(Column)
    // The file's picture, the name left unchanged, the due date ahead and the put-back hint are given in the one
    // column that shows each (file, was, due, put back); elsewhere they are empty or false.
    enum Role { undoneRole = Qt::UserRole + 1, tileRole, selectedRole, sameNameRole, dueAheadRole, putBackHelpRole };

    struct Sources
    {
        std::function<const QHash<FileUrl, KeyDetails> &()> details;
        std::function<bool(const QUuid &row)> selected;
        std::function<QDateTime()> now;
        const LocalCalendar *calendar;
    };

    explicit FileMapTable(Sources sources);

    // The rows shown, in order: the table starts over.
    void setRows(QList<FileMapRow> rows);
    const QList<FileMapRow> &rows() const { return m_rows; }
    // The details or the selection changed: every row may look different.
    void refreshCells();

    // The cell texts, pure: the When column's (day, month and time, no year) and the Due column's (the due date, else
    // the expiry, as an abbreviated date; empty without either).
    static QString whenText(const QDateTime &date, const LocalCalendar &calendar);
    static QString dueText(const KeyDetails &details, const LocalCalendar &calendar);
    // "Put back in “Downloads”, as “scan.pdf”".
    static QString putBackHelp(const FileMapRow &row);
    static QString title(Column column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString text(const FileMapRow &row, Column column) const;
    const KeyDetails *detailsOf(const FileMapRow &row) const;

    Sources m_sources;
    QList<FileMapRow> m_rows;
};

} // namespace pellam
