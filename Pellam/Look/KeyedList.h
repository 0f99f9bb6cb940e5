// A list of keys QML repeats over, changed row by row so that the rows that stay keep their delegates.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Owned by the screen model that shows it; main thread only. Keys are unique. `set` never resets the model while its
// keys stay unique: it removes the keys gone, moves the keys that changed place and inserts the new ones, so a view
// makes delegates only for new keys. The role "key" answers a row's key. Nothing here fails.
class KeyedList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A keyed list belongs to the screen model that shows it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const QStringList &keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    // Makes the list `keys`, in that order, row by row; a list with a key twice replaces the whole list.
    void set(const QStringList &keys);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void removeGone(const QStringList &keys);
    void placeInOrder(const QStringList &keys);

    QStringList m_keys;
};

} // namespace pellam
