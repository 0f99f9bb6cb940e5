// A Qt Quick window holding one rectangle, drawn as the widgets program draws: the widgets benchmark's baseline of
// resident memory.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { visible: true; width: 170; height: 170; flags: Qt.FramelessWindowHint | Qt.Tool\n"
                    "  Rectangle { anchors.fill: parent; color: \"#F6F2EA\" } }");
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
