// The rows of a list model as maps.
#include "ModelRows.h"

#include <QAbstractItemModel>

namespace pellam::test {

// Each reader goes through the model's own roleNames, rowCount, index and data, and keeps nothing
// between calls. The list readers build on rowOf, so a change to how one row is read reaches them
// too.
QVariantMap rowOf(const QAbstractItemModel &model, int row)
{
    QVariantMap values;
    if (row < 0 || row >= model.rowCount())
        return values;
    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        values.insert(QString::fromUtf8(role.value()), model.data(model.index(row, 0), role.key()));
    return values;
}

QList<QVariantMap> rowsOf(const QAbstractItemModel &model)
{
    QList<QVariantMap> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(rowOf(model, row));
    return rows;
}

QVariantList column(const QAbstractItemModel &model, const QString &role)
{
    QVariantList values;
    // A role the model doesn't name gives an invalid QVariant, so the list still has one value per
    // row.
    for (const QVariantMap &row : rowsOf(model))
        values.append(row.value(role));
    return values;
}

QStringList rolesTold(const QAbstractItemModel &model, const QList<QVariant> &signal)
{
    QStringList names;
    // Argument 2 of dataChanged is its role list; an empty one, Qt's way to say any role may have
    // changed, gives no names here.
    for (int role : signal.value(2).value<QList<int>>())
        names.append(QString::fromUtf8(model.roleNames().value(role)));
    return names;
}

} // namespace pellam::test
