// Test main for tests that draw text into pictures: a GUI application for the fonts, with every data location moved
// into a temporary folder.
#include "Support/SettledEnd.h"
#include "Support/TemporaryHome.h"

#include <QGuiApplication>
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
    pellam::test::moveHomeInto(home);

    // Started by hand the program lacks the tests' environment; no test needs a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pellam::test::settleBackgroundWork();
    return result;
}
