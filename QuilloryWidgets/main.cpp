// quillory-widgets: the Pond and Coming Up widgets on the desktop, drawn from the summary the application writes.
#include "WidgetHost.h"
#include "WidgetShots.h"

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <stdexcept>

Q_IMPORT_QML_PLUGIN(QuilloryWidgetFacePlugin)
Q_IMPORT_QML_PLUGIN(QuilloryWidgetsPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

const QString serviceName = u"com.quillory.app.Widgets"_s;

} // namespace

int main(int argc, char **argv)
{
    // Still faces redrawn once an hour: the software renderer keeps no graphics context or render thread per window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"quillory-widgets"_s);
    QGuiApplication::setDesktopFileName(u"com.quillory.app"_s);
    // Widgets come and go; the program ends when the last one and the gallery are gone.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser line;
    line.setApplicationDescription(u"Shows the Quillory widgets on the desktop."_s);
    line.addHelpOption();
    const QCommandLineOption gallery(u"gallery"_s, u"Open the gallery to add widgets."_s);
    const QCommandLineOption screenshot(u"screenshot"_s, u"Draw the widgets and the gallery into <folder>."_s,
                                        u"folder"_s);
    line.addOptions({gallery, screenshot});
    line.process(application);

    if (line.isSet(screenshot)) {
        try {
            for (const QString &file : pellam::WidgetShots::take(line.value(screenshot)))
                QTextStream(stdout) << file << '\n';
            return 0;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "quillory-widgets: %s\n", error.what());
            return 1;
        }
    }

    // One program shows the widgets: a second start hands its gallery request to it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && !bus.registerService(serviceName)) {
        if (line.isSet(gallery))
            bus.call(QDBusMessage::createMethodCall(serviceName, u"/"_s, serviceName, u"showGallery"_s));
        return 0;
    }

    pellam::WidgetHost host({});
    if (bus.isConnected()) {
        bus.registerObject(u"/"_s, &host, QDBusConnection::ExportScriptableSlots);
        host.followDesktop(bus);
    }
    QObject::connect(&host, &pellam::WidgetHost::emptied, &application, &QCoreApplication::quit);
    host.showPlaced();
    // Nothing placed yet: the gallery, rather than a program that shows nothing.
    if (line.isSet(gallery) || host.placed().isEmpty())
        host.showGallery();
    return application.exec();
}
