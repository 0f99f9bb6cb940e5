#include "ItemTree.h"

#include "Look/EnvironmentValues.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace pellam::test {

QList<QQuickItem *> itemsUnder(QQuickItem *top, const std::function<bool(const QQuickItem *)> &matches)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> left{top};
    while (!left.isEmpty()) {
        QQuickItem *item = left.takeFirst();
        if (matches(item))
            found.append(item);
        left.append(item->childItems());
    }
    return found;
}

QList<QQuickItem *> shownNamed(QQuickItem *top, const QString &name)
{
    return itemsUnder(top, [&](const QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
}

QQuickItem *firstShownNamed(QQuickItem *top, const QString &name)
{
    return shownNamed(top, name).value(0);
}

EnvironmentValues *environmentOf(QObject *item)
{
    return qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(item, true));
}

} // namespace pellam::test
