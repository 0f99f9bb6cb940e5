// Making, placing, showing and hiding the panel's window.
#include "Shell/PanelWindow.h"

#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace pellam {

// The braces name no members, so the order here has to be that of MenuBarPanel::Parts.
MenuBarPanel::Parts PanelWindow::panelParts(AppModel &model)
{
    return {
        model.folderPages(), model.watchedFolders(), model.historyKeeping(), model.preferences(),
        model.sortRuns(),    model.navigation(),     model.searchEntry(),    model.undoing(),
    };
}

PanelWindow::PanelWindow(MenuBarPanel &panel, QQmlEngine &engine, QObject *parent)
    : QObject(parent), m_panel(panel), m_window(std::make_unique<QQuickWindow>())
{
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window->setTitle(QStringLiteral("Quillory"));
    // See-through: only the panel's own card and its shadow show.
    QSurfaceFormat format = m_window->format();
    // The format is read when the native window is made, so the alpha channel is asked for before
    // the first show; without it the transparent colour could come out opaque.
    format.setAlphaBufferSize(8);
    m_window->setFormat(format);
    m_window->setColor(Qt::transparent);

    QQmlComponent component(&engine);
    component.setData("import Pellam\nMenuBarPanel {}", QUrl(QStringLiteral("qrc:/pellam-panel-window.qml")));
    // The panel goes in as an initial property, so the item's bindings find it the first time they
    // run.
    m_content = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("panel"), QVariant::fromValue<QObject *>(&panel)}}));
    if (!m_content)
        qFatal("The tray panel can't be made: %s", qPrintable(component.errorString()));
    // Two parents with two jobs: the QObject parent makes the window delete the item, the item
    // parent makes the window draw it.
    m_content->setParent(m_window.get());
    m_content->setParentItem(m_window->contentItem());
    connect(m_content, &QQuickItem::implicitWidthChanged, this, &PanelWindow::fitToContent);
    connect(m_content, &QQuickItem::implicitHeightChanged, this, &PanelWindow::fitToContent);
    fitToContent();

    // Losing the focus counts only after having had it, since a window just shown may be inactive
    // for a moment.
    connect(m_window.get(), &QWindow::activeChanged, this, [this] {
        if (m_window->isActive()) {
            m_wasActive = true;
        } else if (m_wasActive) {
            closeMenu();
            m_leftAt.start();
        }
    });
    connect(m_window.get(), &QWindow::visibleChanged, this, &PanelWindow::openChanged);
    connect(&panel, &MenuBarPanel::closeRequested, this, &PanelWindow::closeMenu);
}

PanelWindow::~PanelWindow() = default;

QRect PanelWindow::place(QSize size, QRect icon, QRect screen)
{
    const QRect inside = screen.adjusted(gap, gap, -gap, -gap);
    // QRect::right() is the last pixel inside, hence the + 1. On a screen of 1920 by 1080 at 0,0 a
    // window 360 wide goes to x 1916 - 360 = 1556, y 4.
    QPoint corner(inside.right() + 1 - size.width(), inside.top());
    if (!icon.isEmpty()) {
        // On that screen an icon of 24 by 24 at 1800,0 puts the window at y 23 + 1 + 4 = 28 and x
        // 1811 - 180 = 1631, which the clamp below brings back to 1556.
        const bool below = icon.center().y() < screen.center().y();
        corner = QPoint(icon.center().x() - size.width() / 2,
                        below ? icon.bottom() + 1 + gap : icon.top() - gap - size.height());
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids. A window larger than the screen therefore starts at the left or top and runs over
    // the far edge.
    corner.setX(std::clamp(corner.x(), inside.left(), std::max(inside.left(), inside.right() + 1 - size.width())));
    corner.setY(std::clamp(corner.y(), inside.top(), std::max(inside.top(), inside.bottom() + 1 - size.height())));
    return QRect(corner, size);
}

void PanelWindow::open(QRect icon)
{
    // New counts can change the panel's size, so they come before the window is placed.
    m_panel.refresh();
    const QScreen *screen = QGuiApplication::screenAt(icon.center());
    if (icon.isEmpty() || !screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), m_window->size());
    m_window->setGeometry(place(m_window->size(), icon, area));
    m_wasActive = false;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    // A window that kept the focus while hidden tells of no change.
    m_wasActive = m_window->isActive();
}

void PanelWindow::toggle(QRect icon)
{
    if (isOpen())
        closeMenu();
    else if (!m_leftAt.isValid() || m_leftAt.elapsed() >= clickSpell.count())
        open(icon);
    // The mark serves one click. A click 120 ms after the focus was lost opens nothing, but the
    // next one opens the panel however soon it comes.
    m_leftAt.invalidate();
}

void PanelWindow::closeMenu()
{
    // Cleared before hiding: otherwise the loss of focus that hiding brings would start
    // `m_leftAt`, and a quick click to reopen would be ignored.
    m_wasActive = false;
    if (m_window->isVisible())
        m_window->hide();
}

bool PanelWindow::isOpen() const
{
    return m_window->isVisible();
}

EnvironmentValues *PanelWindow::environment() const
{
    return qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(m_content, true));
}

void PanelWindow::fitToContent()
{
    // Rounded up so that no part of a pixel is cut off: 359.2 becomes 360.
    m_window->resize(qCeil(m_content->implicitWidth()), qCeil(m_content->implicitHeight()));
    m_content->setSize(m_window->size());
}

} // namespace pellam
