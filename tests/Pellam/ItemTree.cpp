/*
 * Searches a live Qt Quick scene for tests and waits for its pictures to load. One breadth-first
 * walk over child items serves both the lookup by name and the search for loading images, so each
 * call sees the tree as it is at that moment. Menu actions are reached through the menu bar's
 * properties instead.
 */
#include "ItemTree.h"

#include "Look/EnvironmentValues.h"

#include "Support/Patience.h"

#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtCore/qtestsupport_core.h>

namespace pellam::test {

QList<QQuickItem *> itemsUnder(QQuickItem *top, const std::function<bool(const QQuickItem *)> &matches)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> left{top};
    // Items are taken from the front and their children added at the back, which puts nearer items
    // first. A matching item's children are searched as well.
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
    // An empty list gives a null pointer here.
    return shownNamed(top, name).value(0);
}

QObject *menuAction(const QQuickWindow &window, const QString &title, const QString &text)
{
    const QQmlListReference bar(window.property("menuBar").value<QObject *>(), "menus");
    for (qsizetype index = 0; index < bar.count(); ++index) {
        QObject *menu = bar.at(index);
        if (menu->property("title").toString() != title)
            continue;
        for (int item = 0; item < menu->property("count").toInt(); ++item) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, item));
            // An entry with no action gives null and is passed over.
            auto *found = entry->property("action").value<QObject *>();
            if (found && found->property("text").toString() == text)
                return found;
        }
    }
    return nullptr;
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
        // The tree is walked afresh at each check, so images added during the wait count too.
        return !itemsUnder(top, [](const QQuickItem *item) {
                    return item->inherits("QQuickImageBase") && item->property("status").toInt() == 2;
                }).isEmpty();
    };
    // Running out of time only warns; the calling test goes on.
    if (!QTest::qWaitFor([&] { return !loading(); }, patience()))
        qWarning("Images were still loading after ten seconds");
}

} // namespace pellam::test
