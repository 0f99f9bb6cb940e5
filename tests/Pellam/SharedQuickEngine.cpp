#include "SharedQuickEngine.h"

#include "Look/FileIcon.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace pellam::test {

namespace {
QQmlEngine *s_engine = nullptr;
}

QQmlEngine &SharedQuickEngine::get()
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

void SharedQuickEngine::release()
{
    delete s_engine;
    s_engine = nullptr;
}

} // namespace pellam::test
