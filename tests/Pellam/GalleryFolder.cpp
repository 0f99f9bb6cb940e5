/*
 * Finds or makes the folder for test pictures, and grabs a window in each look once a frame has
 * been swapped after the change.
 */
#include "GalleryFolder.h"

#include "Look/EnvironmentValues.h"
#include "Support/Patience.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace pellam::test {

QString galleryFolder()
{
    QString folder = qEnvironmentVariable("PELLAM_GALLERY_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(PELLAM_TEST_GALLERY);
    QDir().mkpath(folder);
    return folder;
}

void drawInBothLooks(QQuickWindow &window, EnvironmentValues &environment, const QString &stem, QList<QImage> *pictures)
{
    for (const QString &look : {QStringLiteral("light"), QStringLiteral("dark")}) {
        environment.setAppearance(look);
        bool drawn = false;
        const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        window.update();
        const QDeadlineTimer deadline(patience());
        // Each wait ends after at most 50 ms, so the deadline is looked at even when no event
        // comes.
        while (!drawn && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The lambda writes to this pass's `drawn`, so it is disconnected before the ASSERT below
        // can return and end that variable's life.
        QObject::disconnect(connection);
        const QString file = stem + u'-' + look + QStringLiteral(".png");
        ASSERT_TRUE(drawn) << "no frame for " << file.toStdString();
        const QImage picture = window.grabWindow();
        EXPECT_FALSE(picture.isNull()) << file.toStdString();
        EXPECT_TRUE(picture.save(QDir(galleryFolder()).filePath(file))) << file.toStdString();
        if (pictures)
            pictures->append(picture);
    }
}

} // namespace pellam::test
