#include "SharedQuickEngine.h"

#include "Look/FileIcon.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickTextureFactory>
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
        // Qt Quick loads its scene graph's backend on first use, unguarded: its picture reader's thread and a window
        // made at the same time can both come first, and the window then goes without the backend chosen above. The
        // first use is here, before any picture is read.
        delete QQuickTextureFactory::textureFactoryForImage(QImage(1, 1, QImage::Format_ARGB32));
        s_engine = new QQmlEngine;
        s_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        s_engine->addImageProvider(QString::fromLatin1(FileIconProvider::name), new FileIconProvider);
    }
    return *s_engine;
}

void SharedQuickEngine::release()
{
    // Items whose deletion a view deferred (its delegates) still hold their pictures and bindings into the engine.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete s_engine;
    s_engine = nullptr;
    // The software scene graph deletes the texture of a picture no window shows only as it syncs its next frame, and
    // not when its last window goes: drop the cached pictures, then sync one frame, lest they outlive the application.
    if (QQuickWindow::sceneGraphBackend() == QStringLiteral("software")) {
        QQuickWindow window;
        window.releaseResources();
        window.grabWindow();
    }
}

} // namespace pellam::test
