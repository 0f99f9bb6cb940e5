// What the benchmarks that draw with the real Qt Quick share: a throw-away home, one QML engine, the time of one
// frame and the main that sets the offscreen software renderer up.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace pellam::bench {

// Made on first use and kept for the process: every data location of the run lies in it.
inline QTemporaryDir &home()
{
    static QTemporaryDir made;
    return made;
}

// One engine for the process, importing the application's module.
inline QQmlEngine &engine()
{
    static QQmlEngine *made = [] {
        auto *shared = new QQmlEngine;
        shared->addImportPath(QStringLiteral("qrc:/qt/qml"));
        return shared;
    }();
    return *made;
}

// Milliseconds from `change` to the window's next frame on screen; what lands meanwhile lands between frames.
inline double timedFrame(QQuickWindow &window, const std::function<void()> &change)
{
    bool swapped = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    change();
    window.update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs events until `done` holds, for at most ten seconds.
inline void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!done())
        std::fprintf(stderr, "gave up waiting after 10 s\n");
}

// `made` by `component`, placed in `window` of `size` and shown; a page that could not be made ends the run with the
// engine's errors.
inline QQuickItem *shownIn(QQuickWindow &window, QObject *made, const QQmlComponent &component, QSize size)
{
    auto *content = qobject_cast<QQuickItem *>(made);
    if (!content) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    content->setParent(&window);
    content->setParentItem(window.contentItem());
    window.resize(size);
    window.show();
    return content;
}

// Before the application of a benchmark that draws on OpenGL (under Xvfb, Mesa's llvmpipe): data locations in
// `home()`, frames drawn as soon as asked for and all on this thread (the threaded loop announces its frames from the
// render thread, which leaves this one waiting for an event that never comes once nothing moves), and a frame's time
// its work, not a wait for the display's beat. False, with a line on how to run it, without a display.
inline bool prepareOpenGl(const char *program)
{
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home().path()).filePath(QString::fromLatin1(variable)).toUtf8());
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "needs a display with OpenGL, for example: xvfb-run -a -s '-screen 0 1920x1080x24' %s\n",
                     program);
        return false;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    return true;
}

// The main: data locations in `home()`, frames drawn as soon as asked for (not on the idle timer's beat), offscreen
// unless a platform is set, the software renderer.
inline int quickBenchMain(int argc, char **argv)
{
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home().path()).filePath(QString::fromLatin1(variable)).toUtf8());
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pellam::bench
