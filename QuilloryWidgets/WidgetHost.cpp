// Opening, placing, moving and removing the widgets' windows.
#include "WidgetHost.h"

#include "WidgetsLogging.h"

#include "Platform/LoginItem.h"
#include "Platform/SettingsPortal.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Space kept around the widgets a new one is put among.
constexpr int margin = 24;
// Vertical space freeSpot() leaves between a widget in the right-hand column and the new one below
// it; the margin above is for the edges of the screen.
constexpr int gap = 16;

} // namespace

// The timeline is built from m_places, so m_places has to stay declared before m_timeline. The
// timeline's constructor already reads the first entry, which is why faceOf() has one to show
// before any window is opened.
WidgetHost::WidgetHost(Places places, QObject *parent)
    : QObject(parent), m_places(std::move(places)), m_timeline(Provider(m_places.summary), m_places.now)
{
    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    connect(&m_timeline, &WidgetTimeline::entryChanged, this, &WidgetHost::refreshFaces);
    // A drag moves the window in many steps: the place is written once it rests.
    m_moveSettles.setSingleShot(true);
    m_moveSettles.setInterval(500);
    connect(&m_moveSettles, &QTimer::timeout, this, &WidgetHost::save);
}

// A move the window system has made but not told yet still counts.
WidgetHost::~WidgetHost()
{
    bool moved = m_moveSettles.isActive();
    // m_placed[n] and m_windows[n] are the same widget throughout this class, so both lists must
    // be changed together and in the same order.
    for (qsizetype n = 0; n < m_windows.size(); ++n) {
        moved = moved || m_placed[n].position != m_windows[n]->position();
        m_placed[n].position = m_windows[n]->position();
    }
    if (moved)
        save();
    // The windows have no parent and are marked as C++ owned, so nobody else deletes them. It
    // happens here in the body, while m_engine, which made them, still exists.
    qDeleteAll(m_windows);
    delete m_gallery;
}

void WidgetHost::showPlaced()
{
    // Appends without clearing the lists, so a second call would open every widget twice.
    for (const PlacedWidget &widget : PlacedWidgets::read(m_places.config)) {
        m_placed.append(widget);
        m_windows.append(open(widget));
    }
}

QList<QQuickWindow *> WidgetHost::windows() const
{
    return m_windows;
}

void WidgetHost::followDesktop(const QDBusConnection &bus)
{
    auto *portal = new SettingsPortal(bus, this);
    // Connected before follow(), so that the first answer isn't missed.
    connect(portal, &SettingsPortal::setting, this, &WidgetHost::applySetting);
    portal->follow(SettingsPortal::appearanceGroup, SettingsPortal::colorSchemeKey);
}

void WidgetHost::applySetting(const QString &group, const QString &key, const QVariant &value)
{
    if (group != SettingsPortal::appearanceGroup || key != SettingsPortal::colorSchemeKey)
        return;
    const bool dark = SettingsPortal::isDarkScheme(value);
    if (dark == m_dark)
        return;
    // Stored as well as handed out: open() gives m_dark to windows made later, while the loop
    // reaches those already open.
    m_dark = dark;
    for (QQuickWindow *window : std::as_const(m_windows))
        window->setProperty("dark", dark);
    emit darkChanged();
}

QVariantList WidgetHost::gallery() const
{
    // With preview set, the provider gives the sample and doesn't read the summary file.
    const WidgetSnapshot sample = Provider(m_places.summary).snapshot(true, m_places.now()).snapshot;
    QVariantList kinds;
    for (const WidgetKinds::Description &kind : WidgetKinds::all()) {
        QVariantList families;
        for (const WidgetFamily family : kind.families) {
            const QSize size = WidgetKinds::size(family);
            families.append(QVariantMap{{u"code"_s, WidgetKinds::code(family)},
                                        {u"name"_s, WidgetKinds::familyName(family)},
                                        {u"width"_s, size.width()},
                                        {u"height"_s, size.height()},
                                        {u"face"_s, WidgetKinds::face(kind.kind, family, sample)}});
        }
        kinds.append(QVariantMap{{u"code"_s, kind.code},
                                 {u"name"_s, kind.displayName},
                                 {u"description"_s, kind.description},
                                 {u"families"_s, families}});
    }
    return kinds;
}

QQuickWindow *WidgetHost::place(const QString &kind, const QString &family)
{
    const auto placedKind = WidgetKinds::kind(kind);
    const auto placedFamily = WidgetKinds::family(family);
    // Both codes may be known and still not go together: "pond" with "large" is refused, as the
    // pond comes in small and medium. Nothing has been changed at this point.
    if (!placedKind || !placedFamily || !WidgetKinds::of(*placedKind).families.contains(*placedFamily))
        return nullptr;
    // The spot is chosen before the widget joins m_placed, so it isn't counted as its own
    // neighbour.
    const PlacedWidget widget{*placedKind, *placedFamily, freeSpot(WidgetKinds::size(*placedFamily))};
    m_placed.append(widget);
    m_windows.append(open(widget));
    save();
    // Only the step from no widget to one writes the autostart entry; remove() takes it away at
    // the step back to none. A failure is logged and the widget stays placed.
    if (m_placed.size() == 1) {
        try {
            LoginItem::write(m_places.autostart, tr("Quillory Widgets"), u"quillory-widgets"_s);
        } catch (const std::exception &error) {
            qCWarning(logWidgetsProgram) << "No autostart entry for the widgets:" << error.what();
        }
    }
    return m_windows.back();
}

void WidgetHost::remove(QQuickWindow *window)
{
    // A null window, or one already removed, isn't in the list and is ignored.
    const qsizetype index = m_windows.indexOf(window);
    if (index < 0)
        return;
    m_windows.removeAt(index);
    m_placed.removeAt(index);
    // Deleted from the event loop, since the call can come from the window's own QML, which must
    // be able to return first. Moves it still reports find no index in m_windows and are dropped.
    window->deleteLater();
    save();
    if (!m_placed.isEmpty())
        return;
    try {
        LoginItem::remove(m_places.autostart);
    } catch (const std::exception &error) {
        qCWarning(logWidgetsProgram) << "Autostart entry of the widgets left:" << error.what();
    }
    // While the gallery exists the program still has something to show; its own hiding then emits
    // emptied().
    if (!m_gallery)
        emit emptied();
}

void WidgetHost::openApplication()
{
    // Detached, so the application goes on running when the widgets program ends.
    if (!QProcess::startDetached(m_places.application, {u"--"_s, u"quillory://open"_s}))
        qCWarning(logWidgetsProgram) << "Could not start" << m_places.application;
}

void WidgetHost::showGallery()
{
    // m_gallery is a QPointer and turns null once the window is deleted, so the next call makes a
    // fresh gallery.
    if (!m_gallery) {
        m_gallery = qobject_cast<QQuickWindow *>(create(u"Gallery.qml"_s, {{u"host"_s, QVariant::fromValue(this)}}));
        if (!m_gallery)
            return;
        // The window hides also while it is destroyed, when it is a QQuickWindow no longer: only QWindow is used.
        connect(m_gallery, &QWindow::visibleChanged, this,
                [this, gallery = static_cast<QWindow *>(m_gallery)](bool visible) {
                    if (visible)
                        return;
                    gallery->deleteLater();
                    if (m_placed.isEmpty())
                        emit emptied();
                });
    }
    m_gallery->show();
    m_gallery->raise();
    m_gallery->requestActivate();
}

QQuickWindow *WidgetHost::open(const PlacedWidget &widget)
{
    auto *window =
        qobject_cast<QQuickWindow *>(create(u"WidgetWindow.qml"_s, {{u"host"_s, QVariant::fromValue(this)},
                                                                    {u"kind"_s, WidgetKinds::of(widget.kind).code},
                                                                    {u"face"_s, faceOf(widget)},
                                                                    {u"dark"_s, m_dark}}));
    // Ends the program, so callers get a window and never null.
    if (!window)
        qFatal("The widget window can't be made: the program is built without its QML module");
    window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool);
    window->resize(WidgetKinds::size(widget.family));
    window->setPosition(widget.position);
    const auto moved = [this, window] {
        // Looked up at each move because removing a widget shifts the indexes. During open() the
        // window isn't in the list yet, so placing it doesn't count as a move.
        const qsizetype index = m_windows.indexOf(window);
        if (index >= 0 && m_placed[index].position != window->position()) {
            m_placed[index].position = window->position();
            // Each step starts the 500 ms again: a drag of two seconds is written once, half a
            // second after its last step.
            m_moveSettles.start();
        }
    };
    connect(window, &QWindow::xChanged, this, moved);
    connect(window, &QWindow::yChanged, this, moved);
    window->show();
    return window;
}

QObject *WidgetHost::create(const QString &file, const QVariantMap &properties)
{
    QQmlComponent component(&m_engine, QUrl(u"qrc:/qt/qml/QuilloryWidgets/"_s + file));
    QObject *made = component.createWithInitialProperties(properties);
    if (!made) {
        qCWarning(logWidgetsProgram) << file << component.errorString();
        return nullptr;
    }
    // The windows are the host's, also once QML has been handed one (place() returns it).
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    return made;
}

QVariantMap WidgetHost::faceOf(const PlacedWidget &widget) const
{
    return WidgetKinds::face(widget.kind, widget.family, m_timeline.entry().snapshot);
}

// Down the right edge of the screen, below the lowest widget there; back at the top when the screen is full.
QPoint WidgetHost::freeSpot(QSize size) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // QRect::right() is the last pixel inside, hence the 1. On a 1280 by 800 area a small widget
    // gets x = 1280 - 170 - 24 = 1086.
    const int x = area.right() + 1 - size.width() - margin;
    int y = area.top() + margin;
    for (const PlacedWidget &widget : m_placed) {
        // Only widgets reaching into the new one's column push it down. With a small one at y 24,
        // the next goes to 24 + 170 + 16 = 210, then 396 and 582; a fifth at 768 would end at 938,
        // past the bottom, and starts again at 24, over the first.
        if (widget.position.x() + WidgetKinds::size(widget.family).width() > x)
            y = std::max(y, widget.position.y() + WidgetKinds::size(widget.family).height() + gap);
    }
    if (y + size.height() > area.bottom())
        y = area.top() + margin;
    return {x, y};
}

void WidgetHost::save()
{
    // This write includes any move still waiting for the timer, so a second one isn't needed.
    m_moveSettles.stop();
    PlacedWidgets::write(m_places.config, m_placed);
}

void WidgetHost::refreshFaces()
{
    for (qsizetype n = 0; n < m_windows.size(); ++n)
        m_windows[n]->setProperty("face", faceOf(m_placed[n]));
}

} // namespace pellam
