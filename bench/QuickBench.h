// What the benchmarks that draw with the real Qt Quick share: a throw-away home, one QML engine, the time of one
// frame and the main that sets the offscreen software renderer up.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
