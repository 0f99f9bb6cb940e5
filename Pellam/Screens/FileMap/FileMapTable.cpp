// The File Map's table.
#include "Screens/FileMap/FileMapTable.h"

#include "Look/Localized.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

std::optional<QDateTime> dueDate(const KeyDetails &details)
{
    return details.due ? details.due : details.expires;
}

} // namespace

FileMapTable::FileMapTable(Sources sources) : m_sources(std::move(sources)) {}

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
        m_rows.resize(after);
        endInsertRows();
    }
    m_rows = std::move(rows);
    refreshCells();
}

void FileMapTable::refreshCells()
{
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
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileMapTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Column::count);
}

QString FileMapTable::text(const FileMapRow &row, Column column) const
{
    const auto found = m_sources.details().constFind(row.current());
    const KeyDetails *details = found == m_sources.details().cend() ? nullptr : &*found;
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
    case Column::vendor:
        return details ? details->vendor.value_or(QString()) : QString();
    case Column::amount:
        return details ? details->amount.value_or(QString()) : QString();
    case Column::due:
        return details ? dueText(*details, *m_sources.calendar) : QString();
    case Column::putBack:
    case Column::count:
        break;
    }
    return {};
}

QVariant FileMapTable::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FileMapRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, Column(index.column()));
    case undoneRole:
        return row.entry.undone;
    case tileRole:
        return QUrl::fromLocalFile(row.current().path());
    case selectedRole:
        return m_sources.selected(row.id());
    case sameNameRole:
        return row.was == row.name;
    case dueAheadRole: {
        const auto found = m_sources.details().constFind(row.current());
        const auto date = found == m_sources.details().cend() ? std::nullopt : dueDate(*found);
        return date && *date >= m_sources.now();
    }
    case putBackHelpRole:
        return putBackHelp(row);
    default:
        return {};
    }
}

QVariant FileMapTable::headerData(int section, Qt::Orientation orientation, int role) const
{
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
