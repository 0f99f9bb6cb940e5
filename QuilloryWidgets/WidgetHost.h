// The desktop's widget host: a frameless window per placed widget, the gallery that places them, the click that opens
// the application.
#pragma once

#include "Foundation/FileUrl.h"
#include "PlacedWidgets.h"
#include "WidgetTimeline.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>

#include <functional>

namespace pellam {

// Main thread only; owns its QML engine, its windows and the timeline they share. Each placed widget is a frameless
// window kept below the others and out of the taskbar and pager, moved by dragging (its position saved once the move
// settles); a click opens the application, a right-click offers "Remove Widget". The settings file keeps the widgets
// and their places; the autostart entry exists exactly while a widget is placed. Nothing here fails towards the caller:
// a file that can't be written or an application that can't be started leaves one log line.
class WidgetHost : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quillory.app.Widgets")
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QVariantList gallery READ gallery CONSTANT)

public:
    struct Places
    {
        // "widget.json", only ever read.
        FileUrl summary = WidgetSnapshot::file();
        FileUrl config = PlacedWidgets::standardFile();
        FileUrl autostart = PlacedWidgets::standardAutostart();
        // The application's command, looked up on PATH at each click.
        QString application = QStringLiteral("quillory");
        std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc;
    };

    explicit WidgetHost(Places places, QObject *parent = nullptr);
    ~WidgetHost() override;

    // Opens a window for every widget of the settings file.
    void showPlaced();
    const QList<PlacedWidget> &placed() const { return m_placed; }
    // The placed widgets' windows, in the order of placed().
    QList<QQuickWindow *> windows() const;
    QQuickWindow *galleryWindow() const { return m_gallery; }
    WidgetTimeline &timeline() { return m_timeline; }

    // The desktop's colour scheme, followed from the settings portal on `bus` (light until it answers).
    bool dark() const { return m_dark; }
    void followDesktop(const QDBusConnection &bus);
    // One setting as the portal reports it; any other than the colour scheme is ignored.
    void applySetting(const QString &group, const QString &key, const QVariant &value);

    // Per kind: "code", "name", "description" and "families", each with "code", "name", "width", "height" and the
    // "face" of the sample summary.
    QVariantList gallery() const;

    // Places a new widget of the kind and family codes at a free spot and opens its window; nothing for codes that
    // don't name a kind in one of its families.
    Q_INVOKABLE QQuickWindow *place(const QString &kind, const QString &family);
    // Closes the widget's window and forgets it.
    Q_INVOKABLE void remove(QQuickWindow *window);
    // Runs "<application> -- quillory://open", without a shell.
    Q_INVOKABLE void openApplication();

public slots:
    // Opens the gallery, or brings it forward; another start of the program calls it over D-Bus.
    Q_SCRIPTABLE void showGallery();

signals:
    void darkChanged();
    // No widget is placed and the gallery is closed: nothing is left to show.
    void emptied();

private:
    QQuickWindow *open(const PlacedWidget &widget);
    QObject *create(const QString &file, const QVariantMap &properties);
    QVariantMap faceOf(const PlacedWidget &widget) const;
    QPoint freeSpot(QSize size) const;
    void save();
    void refreshFaces();

    Places m_places;
    QQmlEngine m_engine;
    WidgetTimeline m_timeline;
    QList<PlacedWidget> m_placed;
    QList<QQuickWindow *> m_windows;
    QPointer<QQuickWindow> m_gallery;
    QTimer m_moveSettles;
    bool m_dark = false;
};

} // namespace pellam
