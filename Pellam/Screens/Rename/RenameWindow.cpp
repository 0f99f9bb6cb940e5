// Making, placing, showing and hiding the rename review's window.
#include "Screens/Rename/RenameWindow.h"

#include "Look/EnvironmentValues.h"
#include "Screens/Rename/RenameReview.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace pellam {

// Builds the window and its QML content once, then shows or hides them as the review comes and
// goes. The closing follow() covers a review already presented.
RenameWindow::RenameWindow(RenameReview &review, QQmlEngine &engine, bool quiet, QObject *parent)
    : QObject(parent), m_review(review), m_quiet(quiet), m_window(std::make_unique<QQuickWindow>())
{
    m_window->setFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    m_window->setTitle(QStringLiteral("Quillory"));
    QQmlComponent component(&engine);
    component.setData("import Pellam.Screens.Rename\nRenameView {}", QUrl(QStringLiteral("qrc:/rename-window.qml")));
    m_content = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("review"), QVariant::fromValue<QObject *>(&review)}}));
    // The pointer is null both when the QML fails to load and when its root isn't a QQuickItem.
    if (!m_content)
        qFatal("The rename review can't be made: %s", qPrintable(component.errorString()));
    // The first parent owns the item and deletes it with the window; the second places it in the
    // scene, without which it wouldn't be drawn.
    m_content->setParent(m_window.get());
    m_content->setParentItem(m_window->contentItem());
    connect(m_window.get(), &QWindow::widthChanged, m_content, [this] { m_content->setWidth(m_window->width()); });
    connect(m_window.get(), &QWindow::heightChanged, m_content, [this] { m_content->setHeight(m_window->height()); });
    connect(&review, &RenameReview::presentedChanged, this, &RenameWindow::follow);
    follow();
}

RenameWindow::~RenameWindow() = default;

QRect RenameWindow::place(QSize size, QRect area)
{
    // A 560 by 450 window on a 1000 by 800 area at the origin goes to left 220 and top 175 - 64 =
    // 111.
    const int left = area.x() + (area.width() - size.width()) / 2;
    const int top = area.y() + (area.height() - size.height()) / 2 - qRound(area.height() * 0.08);
    return {QPoint(left, top), size};
}

EnvironmentValues *RenameWindow::environment() const
{
    return qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(m_content, true));
}

void RenameWindow::follow()
{
    if (!m_review.presented()) {
        m_window->hide();
        return;
    }
    const QSize size = RenameReview::windowSize(m_review.rows()->count());
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer may be on no known screen, and there may be no primary one either; then only the
    // size is set.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        m_window->setGeometry(place(size, screen->availableGeometry()));
    else
        m_window->resize(size);
    // The size handlers run only when the window's size changes, so the content is sized directly
    // too.
    m_content->setSize(size);
    m_window->show();
    m_content->forceActiveFocus();
    // A quiet window is still shown, but it doesn't come forward or take the focus from another
    // one.
    if (m_quiet)
        return;
    m_window->raise();
    m_window->requestActivate();
}

} // namespace pellam
