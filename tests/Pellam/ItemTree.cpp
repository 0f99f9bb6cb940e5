#include "ItemTree.h"

#include "Look/EnvironmentValues.h"

#include "Support/Patience.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtCore/qtestsupport_core.h>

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

void waitForImages(QQuickItem *top)
{
    // From the window's root, so that popups' images count too.
    while (top->parentItem())
        top = top->parentItem();
    // The status of an Image or AnimatedImage: 2 is Loading.
    const auto loading = [top] {
        return !itemsUnder(top, [](const QQuickItem *item) {
                    return item->inherits("QQuickImageBase") && item->property("status").toInt() == 2;
                }).isEmpty();
    };
    if (!QTest::qWaitFor([&] { return !loading(); }, patience()))
        qWarning("Images were still loading after ten seconds");
}

} // namespace pellam::test
