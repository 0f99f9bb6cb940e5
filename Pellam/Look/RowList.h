// A list model of small rows of named values for QML to repeat over, kept in step with each new list row by row.
#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Owned by the screen model that fills it; main thread only. Each row is a map from role name to value; the first
// role is the row's key, which tells one row from another between lists. `update` keeps the rows whose key stays
// (their delegates live on), tells the view of those that came, went or moved, and of the changed roles of each kept
// row; an unchanged list tells nothing. A key given twice names two rows, matched in order. Nothing fails here: a
// role a row leaves out reads as no value.
class RowList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are filled by a screen's model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles` in role order from Qt::UserRole + 1, the key first.
    explicit RowList(QByteArrayList roles, QObject *parent = nullptr);

    void update(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString keyOf(const QVariantMap &row) const;
    void removeLeftOut(const QList<QVariantMap> &rows);
    void place(qsizetype at, const QVariantMap &row);
    void refill(qsizetype at, const QVariantMap &row);

    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace pellam
