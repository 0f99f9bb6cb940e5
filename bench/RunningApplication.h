// `quillory` started over an empty test profile on a bus of the benchmark's own, for benchmarks that talk to a
// running application. Built into the benchmarks that name QUILLORY_PROGRAM.
#pragma once

#include "Support/PrivateBus.h"

#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

// Owned by the benchmark, on its main thread. Returns once the application owns its bus name; ends the benchmark when
// it hasn't within 20 s. Ends the application when it goes.
struct RunningApplication
{
    pellam::test::PrivateBus bus;
    QTemporaryDir profile;
    // What a second process needs to reach this application: its bus and its profile.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess application;

    RunningApplication()
    {
        using namespace Qt::Literals::StringLiterals;
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QDBusConnection watching = bus.connect(u"watching"_s);
        QDBusServiceWatcher watcher(u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, [] { qFatal("the application did not start"); });
        application.setProcessEnvironment(environment);
        application.start(QStringLiteral(QUILLORY_PROGRAM), {u"--at-login"_s});
        loop.exec();
    }
    ~RunningApplication()
    {
        application.terminate();
        application.waitForFinished();
    }
    RunningApplication(const RunningApplication &) = delete;
    RunningApplication &operator=(const RunningApplication &) = delete;
};
