// The gallery's test runner: the look kit's QML module, the tests in Gallery/, and the folder the pictures go to.
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

class GallerySetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // Nothing a test does may reach the real home.
        for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, QDir(m_home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QString folder = qEnvironmentVariable("PELLAM_GALLERY_DIR");
        if (folder.isEmpty())
            folder = m_home.filePath(QStringLiteral("gallery"));
        QDir().mkpath(folder);
        engine->rootContext()->setContextProperty(QStringLiteral("galleryFolder"), folder);
    }

private:
    QTemporaryDir m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(Gallery, GallerySetup)

#include "GalleryTests.moc"
