// Test main: an event loop for coroutine tests, and every data location moved into a temporary folder.
#include "Support/SettledEnd.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Nothing a test does may reach the real home: point every location at a throw-away folder first.
    QTemporaryDir home;
    pellam::test::moveHomeInto(home);

    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pellam::test::settleBackgroundWork();
    return result;
}
