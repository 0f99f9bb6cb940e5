// The File Map's table.
#include "Screens/FileMap/FileMapTable.h"

#include "Look/Localized.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The due date wins over the expiry: with a due date of 3 May and an expiry of 1 June the answer
// is 3 May. Both the Due cell's text and its dueAhead flag go through here, so they speak of the
// same date.
std::optional<QDateTime> dueDate(const KeyDetails &details)
{
    return details.due ? details.due : details.expires;
}

} // namespace

FileMapTable::FileMapTable(Sources sources) : m_sources(std::move(sources)) {}

// No model reset is sent. The difference in length is announced at the end of the table, then the
// whole content is replaced and announced as changed. Going from 5 rows to 3 removes rows 3 and 4;
// going from 3 to 5 inserts rows 3 and 4; equal lengths only change cells.
void FileMapTable::setRows(QList<FileMapRow> rows)
{
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        // The row count has to change between the begin and end calls, so default-made rows stand
        // in here. Their real content comes with the assignment below, and refreshCells then makes
        // the views read again.
        m_rows.resize(after);
        endInsertRows();
    }
    m_rows = std::move(rows);
    refreshCells();
}

void FileMapTable::refreshCells()
{
    // An empty table has no last row to name in the range. No list of roles is passed, which tells
    // views that every role may have changed.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(Column::count) - 1));
}

QString FileMapTable::whenText(const QDateTime &date, const LocalCalendar &calendar)
{
    return calendar.written(date, u"dMMMjmm");
}

QString FileMapTable::dueText(const KeyDetails &details, const LocalCalendar &calendar)
{
    const auto date = dueDate(details);
    return date ? calendar.written(*date, u"yMMMd") : QString();
}

QString FileMapTable::putBackHelp(const FileMapRow &row)
{
    // The two-argument arg() fills both places in one pass, so a folder whose own name holds "%2"
    // is not filled a second time, as it would be by chained calls.
    return localized(u"Put back in \u201C%1\u201D, as \u201C%2\u201D"_s)
        .arg(row.entry.from.parent().fileName(), row.was);
}

QString FileMapTable::title(Column column)
{
    switch (column) {
    case Column::file:
        return localized(u"File"_s);
    case Column::was:
        return localized(u"Was"_s);
    case Column::from:
        return localized(u"From"_s);
    case Column::nowIn:
        return localized(u"Now in"_s);
    case Column::when:
        return localized(u"When"_s);
    case Column::vendor:
        return localized(u"Vendor"_s);
    case Column::amount:
        return localized(u"Amount"_s);
    case Column::due:
        return localized(u"Due"_s);
    case Column::putBack:
    case Column::count:
        break;
    }
    return {};
}

int FileMapTable::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so a valid parent, which is a cell, has
    // none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileMapTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Column::count);
}

// Looks up by the file's current place, not by row id, so rows that share a place share their
// details. Null means nothing is loaded for it. The pointer leads into the hash the source hands
// out, so use it at once and don't keep it across a change to that hash.
const KeyDetails *FileMapTable::detailsOf(const FileMapRow &row) const
{
    const auto found = m_sources.details().constFind(row.current());
    return found == m_sources.details().cend() ? nullptr : &*found;
}

QString FileMapTable::text(const FileMapRow &row, Column column) const
{
    switch (column) {
    case Column::file:
        return row.name;
    case Column::was:
        return row.was == row.name ? u"\u2014"_s : row.was;
    case Column::from:
        return row.from;
    case Column::nowIn:
        return row.entry.undone ? localized(u"put back"_s) : row.nowIn;
    case Column::when:
        return whenText(row.date(), *m_sources.calendar);
    // These three leave the switch for the details lookup below; the other columns return before
    // it and never pay for one.
    case Column::vendor:
    case Column::amount:
    case Column::due:
        break;
    case Column::putBack:
    case Column::count:
        return {};
    }
    const KeyDetails *details = detailsOf(row);
    if (!details)
        return {};
    if (column == Column::due)
        return dueText(*details, *m_sources.calendar);
    return (column == Column::vendor ? details->vendor : details->amount).value_or(QString());
}

// A role only one column shows is worked out for that column alone: a screenful rebinds every cell's roles, and the
// others would pay for a picture address, a hint sentence or a lookup they never show.
QVariant FileMapTable::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FileMapRow &row = m_rows[index.row()];
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case undoneRole:
        return row.entry.undone;
    case tileRole:
        return column == Column::file ? QUrl::fromLocalFile(row.current().path()) : QUrl();
    case selectedRole:
        // Asked by row id rather than position, so the answer follows a row when the order
        // changes. The table keeps no selection itself; views learn of a change through
        // refreshCells.
        return m_sources.selected(row.id());
    case sameNameRole:
        return column == Column::was && row.was == row.name;
    case dueAheadRole: {
        const KeyDetails *details = column == Column::due ? detailsOf(row) : nullptr;
        const auto date = details ? dueDate(*details) : std::nullopt;
        // A date equal to now still counts as ahead: due at 10:00, it is true at 10:00 and false a
        // second later. Without details or a date it is false.
        return date && *date >= m_sources.now();
    }
    case putBackHelpRole:
        return column == Column::putBack ? putBackHelp(row) : QString();
    default:
        return {};
    }
}

QVariant FileMapTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check comes before the cast to Column below.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(Column::count))
        return {};
    return title(Column(section));
}

QHash<int, QByteArray> FileMapTable::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"},     {undoneRole, "undone"},     {tileRole, "tile"},
        {selectedRole, "selected"},       {sameNameRole, "sameName"}, {dueAheadRole, "dueAhead"},
        {putBackHelpRole, "putBackHelp"},
    };
}

} // namespace pellam
