// Test main for tests that draw text into pictures: a GUI application for the fonts, with every data location moved
// into a temporary folder.
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    // Tesseract's OpenMP runtime reads its thread limit only when it is loaded: start again with it, so that
    // readings on several threads don't crowd each other out.
    if (qgetenv("OMP_THREAD_LIMIT") != "1") {
        qputenv("OMP_THREAD_LIMIT", "1");
        ::execv("/proc/self/exe", argv);
    }
    QTemporaryDir home;
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (home.path() + u'/' + QString::fromLatin1(variable)).toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    // Started by hand the program lacks the tests' environment; no test needs a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Tasks stopped with their owners resume through the event loop to end: let them, so none is left waiting.
    QCoreApplication::sendPostedEvents();
    return result;
}
