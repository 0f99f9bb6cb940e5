// Row-by-row changes of a list of keys.
#include "Look/KeyedList.h"

#include <QSet>

namespace pellam {

void KeyedList::set(const QStringList &keys)
{
    if (keys == m_keys)
        return;
    const int before = count();
    if (QSet<QString>(keys.cbegin(), keys.cend()).size() != keys.size()) {
        beginResetModel();
        m_keys = keys;
        endResetModel();
    } else {
        removeGone(keys);
        placeInOrder(keys);
    }
    if (count() != before)
        emit countChanged();
}

// From the end, so that the rows still to look at keep their places.
void KeyedList::removeGone(const QStringList &keys)
{
    const QSet<QString> kept(keys.cbegin(), keys.cend());
    for (int row = count() - 1; row >= 0; --row) {
        if (kept.contains(m_keys.at(row)))
            continue;
        beginRemoveRows({}, row, row);
        m_keys.removeAt(row);
        endRemoveRows();
    }
}

// Every key left is in `keys`: row by row, the key that belongs there is moved up from further down or inserted.
void KeyedList::placeInOrder(const QStringList &keys)
{
    for (int row = 0; row < keys.size(); ++row) {
        if (row < count() && m_keys.at(row) == keys.at(row))
            continue;
        const int from = int(m_keys.indexOf(keys.at(row), row));
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, row);
            m_keys.move(from, row);
            endMoveRows();
        } else {
            beginInsertRows({}, row, row);
            m_keys.insert(row, keys.at(row));
            endInsertRows();
        }
    }
}

int KeyedList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != KeyRole)
        return {};
    return m_keys.at(index.row());
}

QHash<int, QByteArray> KeyedList::roleNames() const
{
    return {{KeyRole, "key"}};
}

} // namespace pellam
