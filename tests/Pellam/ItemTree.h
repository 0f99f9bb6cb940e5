// Finding the items of a drawn QML scene: through the item tree, since the items a repeater or a list makes have no
// object parent. Main thread only.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace pellam {
class EnvironmentValues;
}

namespace pellam::test {

// `top` and every item under it that `matches`, nearest first (breadth first).
QList<QQuickItem *> itemsUnder(QQuickItem *top, const std::function<bool(const QQuickItem *)> &matches);
// The visible items named `name` under `top`, nearest first.
QList<QQuickItem *> shownNamed(QQuickItem *top, const QString &name);
// The nearest of them, or none.
QQuickItem *firstShownNamed(QQuickItem *top, const QString &name);
// The action of the item `text` in the menu titled `title` of `window`'s menu bar, or none.
QObject *menuAction(const QQuickWindow &window, const QString &title, const QString &text);
// The window values attached to `item`, made when it has none yet.
EnvironmentValues *environmentOf(QObject *item);
// Runs events until no image of `top`'s window (popups too) is still loading, for at most ten seconds: an image read on
// Qt's loader thread when the program ends is left half-made.
void waitForImages(QQuickItem *top);

} // namespace pellam::test
