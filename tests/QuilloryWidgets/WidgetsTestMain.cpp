// Test main of the widgets program's tests: Qt Quick offscreen with the software renderer, as the program draws, and
// every data location moved into a temporary folder.
#include "Support/SettledEnd.h"
#include "Support/TemporaryHome.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QuilloryWidgetFacePlugin)
Q_IMPORT_QML_PLUGIN(QuilloryWidgetsPlugin)

int main(int argc, char **argv)
{
    QTemporaryDir home;
    pellam::test::moveHomeInto(home);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pellam::test::settleBackgroundWork();
    return result;
}
