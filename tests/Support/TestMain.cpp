// Test main: an event loop for coroutine tests, and every data location moved into a temporary folder.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Nothing a test does may reach the real home: point every location at a throw-away folder first.
    QTemporaryDir home;
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QByteArray path = (home.path() + u'/' + QString::fromLatin1(variable)).toUtf8();
        qputenv(variable, path);
    }
    QStandardPaths::setTestModeEnabled(true);

    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Tasks stopped with their owners resume through the event loop to end: let them, so none is left waiting.
    QCoreApplication::sendPostedEvents();
    return result;
}
