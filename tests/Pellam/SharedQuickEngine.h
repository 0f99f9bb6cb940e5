// One QML engine for every test of a program: Qt Quick's picture cache is shared by every engine, and a picture one
// engine still loads when it goes would never reach the next.
#pragma once

#include "FileIcon.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace pellam::test {

// Main thread only. Made on first use with the module's import path and the file-icon pictures, drawing with the
// software renderer offscreen (on OpenGL in a virtual X server, where shader effects draw); `release()` after the last
// test (TearDownTestSuite), before the application goes.
class SharedQuickEngine
{
public:
    static QQmlEngine &get()
    {
        if (!s_engine) {
            if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
                QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            s_engine = new QQmlEngine;
            s_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
            s_engine->addImageProvider(QString::fromLatin1(FileIconProvider::name), new FileIconProvider);
        }
        return *s_engine;
    }
    static void release()
    {
        delete s_engine;
        s_engine = nullptr;
    }

private:
    static inline QQmlEngine *s_engine = nullptr;
};

} // namespace pellam::test
