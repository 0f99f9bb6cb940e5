// Making, placing and showing the island's window.
#include "Screens/Island/IslandWindow.h"

#include "Screens/Island/FullScreenProbe.h"
#include "Screens/Island/NotchIsland.h"
#include "Screens/Island/X11Calls.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

#include <xcb/xcb.h>

#include <utility>

namespace pellam {
namespace {

// Null only when the desktop has no screen at all, which `prepare` must allow for.
QScreen *screenUnderPointer()
{
    if (QScreen *under = QGuiApplication::screenAt(QCursor::pos()))
        return under;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

QRect nativeGeometry(const QScreen &screen)
{
    // Under scaling Qt leaves a screen's top left corner in native pixels and divides only its
    // size, so only the size is multiplied back. At ratio 2, a 1920×1080 screen at 3840,0 gives
    // 3840×2160 at 3840,0, which can then equal what X11 reports.
    const QRect logical = screen.geometry();
    return {logical.topLeft(), logical.size() * screen.devicePixelRatio()};
}

} // namespace

IslandWindow::IslandWindow() : m_window(std::make_unique<QQuickWindow>())
{
    // The window starts out letting all input through; `setTakesPointer` lifts that flag while the
    // island wants the pointer.
    m_window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus |
                       Qt::WindowTransparentForInput);
    m_window->setTitle(QStringLiteral("Quillory"));
    // The alpha channel has to be asked for before the native window exists, or the transparent
    // colour may come out opaque.
    QSurfaceFormat format = m_window->format();
    format.setAlphaBufferSize(8);
    m_window->setFormat(format);
    m_window->setColor(Qt::transparent);
    m_window->resize(panelWidth, panelHeight);
}

IslandWindow::~IslandWindow() = default;

void IslandWindow::host(QQmlEngine &engine, NotchIsland &island)
{
    QQmlComponent component(&engine);
    component.setData("import Pellam.Screens.Island\nIslandView {}", QUrl(QStringLiteral("qrc:/island-window.qml")));
    // Qt 6.4 crashes making a component that failed to load.
    if (component.isError())
        qFatal("The notch island can't be made: %s", qPrintable(component.errorString()));
    // The island is handed over as an initial property, so the view's bindings find it from their
    // first evaluation.
    m_view = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("island"), QVariant::fromValue<QObject *>(&island)}}));
    if (!m_view)
        qFatal("The notch island can't be made: %s", qPrintable(component.errorString()));
    // Two parents for two purposes: the QObject parent owns the view, the parent item puts it into
    // the window's scene.
    m_view->setParent(m_window.get());
    m_view->setParentItem(m_window->contentItem());
    // The engine goes before the island does: its view must go first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        m_window->hide();
        // The pointer is null before the view's destructor runs, and from then on `prepare`
        // refuses.
        delete std::exchange(m_view, nullptr);
    });
}

ScreenTop IslandWindow::measure(const QScreen &screen)
{
    if (const auto chosen = ScreenTop::measureSwitch(qEnvironmentVariable("QUILLORY_SCREEN_TOP")))
        return *chosen;
    // The available area starts below a top panel: a screen at 0 whose available area starts at 27
    // gives 27, and one without a panel gives 0 and so takes the 32.
    const int panel = screen.availableGeometry().top() - screen.geometry().top();
    return ScreenTop::measure(screen.geometry().width(), 0, std::nullopt, std::nullopt, panel > 0 ? panel : 32);
}

bool IslandWindow::placeable() const
{
    // A Wayland client can't put a window at a place of its choosing, nor above the others.
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

std::optional<ScreenTop> IslandWindow::prepare()
{
    QScreen *screen = screenUnderPointer();
    // Every refusal comes before the window is touched, so a failed call leaves it where it was.
    if (!m_view || !screen || FullScreenProbe::covers(nativeGeometry(*screen)))
        return std::nullopt;
    const QRect area = screen->geometry();
    // QRect's centre rounds to the left, hence the added 1: a screen 1920 wide at 0 has its centre
    // at 959, so the panel starts at 960 - 380 = 580 and leaves 580 on its right too.
    const QRect place(area.center().x() + 1 - panelWidth / 2, area.top(), panelWidth, panelHeight);
    if (m_window->screen() != screen)
        m_window->setScreen(screen);
    if (m_window->geometry() != place)
        m_window->setGeometry(place);
    m_made = true;
    return measure(*screen);
}

QRectF IslandWindow::frame() const
{
    return m_made ? QRectF(m_window->geometry()) : QRectF();
}

void IslandWindow::orderFront()
{
    if (!m_made)
        return;
    // The X11 properties are written only while the window is off screen, since the window manager
    // reads them as the window is mapped.
    if (!m_window->isVisible()) {
        keepAbove();
        m_window->show();
    }
    m_window->raise();
}

void IslandWindow::orderOut()
{
    m_window->hide();
}

void IslandWindow::setTakesPointer(bool takes)
{
    // The flag means the opposite of `takes`, so equal values are the case that needs a change.
    // Calls that change nothing, as on most pointer moves, leave the window's flags alone.
    if (m_window->flags().testFlag(Qt::WindowTransparentForInput) == takes)
        m_window->setFlag(Qt::WindowTransparentForInput, !takes);
}

bool IslandWindow::covered()
{
    // This asks about the screen the panel is on, whereas `prepare` asks about the one under the
    // pointer.
    const QScreen *screen = m_window->screen();
    return screen && FullScreenProbe::covers(nativeGeometry(*screen));
}

void IslandWindow::setFaded(bool faded, bool instantly)
{
    const qreal target = faded ? 0 : 1;
    // A repeated call with the same target ends here, so polling starts no further animations.
    if (instantly || m_window->opacity() == target) {
        m_window->setOpacity(target);
        return;
    }
    // No start value is given, so the fade begins at the opacity the window has now.
    auto *fade = new QPropertyAnimation(m_window.get(), "opacity", m_window.get());
    fade->setDuration(250);
    fade->setEndValue(target);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Before each mapping: above the others, on every desktop, out of the taskbar and the pager. Qt adds its own states
// to these when it maps the window.
void IslandWindow::keepAbove()
{
    xcb_connection_t *x = X11Calls::connection();
    if (!x)
        return;
    // `winId` creates the native window if there is none yet, so there is something to set
    // properties on before the first show.
    const auto window = std::uint32_t(m_window->winId());
    const std::uint32_t states[] = {X11Calls::atom(x, "_NET_WM_STATE_ABOVE"), X11Calls::atom(x, "_NET_WM_STATE_STICKY"),
                                    X11Calls::atom(x, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    X11Calls::atom(x, "_NET_WM_STATE_SKIP_PAGER")};
    // The 4 is the number of atoms in `states` and has to change along with the array.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, X11Calls::atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 4,
                        states);
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, X11Calls::atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32,
                        1, &everyDesktop);
    // xcb only buffers requests; the flush sends them before `orderFront` goes on to show the
    // window.
    xcb_flush(x);
}

} // namespace pellam
