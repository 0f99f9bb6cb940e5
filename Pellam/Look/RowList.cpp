// The row list and how it follows a new list.
#include "Look/RowList.h"

#include <QHash>

namespace pellam {

RowList::RowList(QByteArrayList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
    Q_ASSERT(!m_roles.isEmpty());
}

// Keeping the rows in step, `update`:
// 1. Rows whose key the new list holds fewer times than the old one are removed, runs at a time, the last run first.
//    After this no key is held more often than the new list wants it.
// 2. Each position of the new list in order: the row there has its key (it keeps its place), or a row further down
//    has it (moved up), or none does (a new row goes in). The kept row then takes the new values, telling the
//    changed roles. The rows above the position at hand match the new list, so when the walk ends the lists match.
void RowList::update(const QList<QVariantMap> &rows)
{
    const qsizetype before = m_rows.size();
    removeLeftOut(rows);
    for (qsizetype at = 0; at < rows.size(); ++at)
        place(at, rows[at]);
    if (m_rows.size() != before)
        emit countChanged();
}

void RowList::removeLeftOut(const QList<QVariantMap> &rows)
{
    QHash<QString, qsizetype> wanted;
    for (const QVariantMap &row : rows)
        ++wanted[keyOf(row)];
    QList<bool> kept(m_rows.size());
    for (qsizetype index = 0; index < m_rows.size(); ++index)
        kept[index] = wanted[keyOf(m_rows[index])]-- > 0;
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (kept[last])
            continue;
        qsizetype first = last;
        while (first > 0 && !kept[first - 1])
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void RowList::place(qsizetype at, const QVariantMap &row)
{
    const QString key = keyOf(row);
    qsizetype found = at;
    while (found < m_rows.size() && keyOf(m_rows[found]) != key)
        ++found;
    if (found == m_rows.size()) {
        beginInsertRows({}, int(at), int(at));
        m_rows.insert(at, row);
        endInsertRows();
        return;
    }
    if (found != at) {
        beginMoveRows({}, int(found), int(found), {}, int(at));
        m_rows.move(found, at);
        endMoveRows();
    }
    refill(at, row);
}

void RowList::refill(qsizetype at, const QVariantMap &row)
{
    QList<int> changed;
    for (qsizetype role = 0; role < m_roles.size(); ++role) {
        const QString name = QString::fromLatin1(m_roles[role]);
        if (m_rows[at].value(name) != row.value(name))
            changed.append(Qt::UserRole + 1 + int(role));
    }
    if (changed.isEmpty())
        return;
    m_rows[at] = row;
    emit dataChanged(index(int(at)), index(int(at)), changed);
}

QString RowList::keyOf(const QVariantMap &row) const
{
    return row.value(QString::fromLatin1(m_roles.first())).toString();
}

int RowList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowList::data(const QModelIndex &index, int role) const
{
    const qsizetype named = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || named < 0 || named >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromLatin1(m_roles[named]));
}

QHash<int, QByteArray> RowList::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype role = 0; role < m_roles.size(); ++role)
        names.insert(Qt::UserRole + 1 + int(role), m_roles[role]);
    return names;
}

} // namespace pellam
