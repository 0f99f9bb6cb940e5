// Reading a list model as its view does: each row a map from role name to value. Main thread only.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

class QAbstractItemModel;

namespace pellam::test {

// The row `row` of `model`'s top level, every role by its name; empty for a row that isn't there.
QVariantMap rowOf(const QAbstractItemModel &model, int row);
QList<QVariantMap> rowsOf(const QAbstractItemModel &model);
// The value of `role` in each row, in order.
QVariantList column(const QAbstractItemModel &model, const QString &role);
// The names of the roles a dataChanged signal told of, from a QSignalSpy's record of it.
QStringList rolesTold(const QAbstractItemModel &model, const QList<QVariant> &signal);

} // namespace pellam::test
