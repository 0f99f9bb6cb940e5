// The gallery's test runner: the look kit's QML module, the tests in Gallery/, and the folder the pictures go to.
#include "Look/Studio.h"
#include "Look/Symbols.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

// Pictures of single items, cut from a grab of their window at their place in it.
class GalleryCamera : public QObject
{
    Q_OBJECT

public:
    explicit GalleryCamera(QString folder) : m_folder(std::move(folder)) {}

    // Saves the item's picture as `name` in the gallery folder.
    Q_INVOKABLE bool save(QQuickItem *item, const QString &name) const
    {
        return picture(item).save(QDir(m_folder).filePath(name));
    }

    // The colour of the item's pixel at (x, y) in its own points.
    Q_INVOKABLE QColor pixel(QQuickItem *item, int x, int y) const
    {
        const QImage shot = picture(item);
        const qreal ratio = shot.devicePixelRatio();
        return shot.pixelColor(int(x * ratio), int(y * ratio));
    }

    // Draws the symbol into an image as file tiles do, saves it as `name` and counts its inked pixels; -1 when no
    // image comes.
    Q_INVOKABLE int saveSymbol(const QString &symbol, int pixels, const QColor &tint, const QString &name) const
    {
        const QImage image = pellam::Symbols::image(symbol, pixels, tint);
        if (image.isNull() || !image.save(QDir(m_folder).filePath(name)))
            return -1;
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        }
        return inked;
    }

private:
    static QImage picture(QQuickItem *item)
    {
        const QImage window = item->window()->grabWindow();
        const qreal ratio = window.devicePixelRatio();
        const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QImage shot = window.copy(QRectF(place.topLeft() * ratio, place.size() * ratio).toRect());
        shot.setDevicePixelRatio(ratio);
        return shot;
    }

    QString m_folder;
};

// Stands in for the desktop's settings portal: its settings reach the look kit as the portal's signal would.
class FakePortal : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void send(const QString &group, const QString &key, const QVariant &value) const
    {
        pellam::Studio::instance()->desktop().apply(group, key, value);
    }
};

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
        m_camera = std::make_unique<GalleryCamera>(folder);
        engine->rootContext()->setContextProperty(QStringLiteral("camera"), m_camera.get());
        engine->rootContext()->setContextProperty(QStringLiteral("portal"), &m_portal);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<GalleryCamera> m_camera;
    FakePortal m_portal;
};

QUICK_TEST_MAIN_WITH_SETUP(Gallery, GallerySetup)

#include "GalleryTests.moc"
