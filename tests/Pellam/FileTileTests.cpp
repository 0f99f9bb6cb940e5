// File tiles drawn by the real Qt Quick on the offscreen platform: what the first frame shows, how a loaded picture
// arrives, and PNGs of every kind of tile, light and dark.
#include "Contrast.h"
#include "GalleryFolder.h"
#include "Look/FileIcon.h"
#include "Look/Palette.h"
#include "Look/Thumbnails.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/PhotoSeries.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include "SharedQuickEngine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Draws FileTile items in offscreen windows over the shared thumbnail cache and judges them by
// their properties and by the pixels of a grabbed frame. The fixture writes one file for each kind
// of tile: a photo, a PDF with text, an empty PDF, a table and a type nobody knows. cache() must
// run before a tile asks for a picture, because it installs the generator the expectations rely
// on. A test often awaits thumbnails first, so that its tiles find them ready, then calls show()
// with QML text. Windows go only after their images have stopped loading.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The own thumbnailer, except that comma-separated files come back as an empty page, as a page renderer would give.
class PageForTables : public ThumbnailGenerator
{
public:
    void generate(const FileUrl &url, int side, std::function<void(QImage)> done) override
    {
        // The white page is answered at once, within the call, and is three quarters as wide as it
        // is high: a side of 80 gives 60 by 80. The return keeps done from being called twice.
        // Other files go to the own thumbnailer, which takes done over.
        if (url.pathExtension() == u"csv"_s) {
            QImage page(side * 3 / 4, side, QImage::Format_RGB32);
            page.fill(Qt::white);
            done(page);
            return;
        }
        m_own.generate(url, side, std::move(done));
    }

private:
    OwnThumbnailer m_own{2, {}, QString()};
};

Thumbnails &cache()
{
    // A static local is initialised once, so the generator is installed on the first call and
    // stays for later tests. It has to happen before shared() is handed out below.
    static const bool installed = [] {
        Thumbnails::useGenerator(std::make_shared<PageForTables>());
        return true;
    }();
    Q_UNUSED(installed);
    return Thumbnails::shared();
}

class FileTileTest : public testing::Test
{
protected:
    FileTileTest()
    {
        // Called only for its effect: the generator is in place before a test makes its tiles.
        cache();
        photo = FileUrl::fromPath(folder.write(u"photo.jpg"_s));
        test::scene(7, QSize(1200, 800)).save(photo.path(), "JPEG");
        page = FileUrl::fromPath(folder.write(u"letter.pdf"_s, test::samplePdf({test::textPage(u"Dear"_s, 40)})));
        // A page with nothing on it, which the tile is expected to draw as plain, unlike the
        // letter above.
        blankPage = FileUrl::fromPath(folder.write(u"blank.pdf"_s, test::samplePdf({test::PdfPage{}})));
        table = FileUrl::fromPath(folder.write(u"sales.csv"_s, "day,amount\n"));
        unknown = FileUrl::fromPath(folder.write(u"notes.qqqzz"_s, "?"));
    }

    // An item made from QML text, shown in its own window.
    QQuickItem *show(const QByteArray &qml)
    {
        QQmlComponent component(&engine());
        component.setData("import QtQuick\nimport Pellam\n" + qml, QUrl(u"qrc:/test.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        // An earlier window is destroyed by the assignment below, so its images are waited for
        // first. On the first call there is no window and this returns at once.
        waitForImages();
        window = std::make_unique<QQuickWindow>();
        item->setParent(window.get()); // goes with its window
        window->resize(int(item->width()), int(item->height()));
        // The parent set above only decides who deletes the item; it is drawn because of this
        // visual parent. The window has just been given the item's size, so a grab holds all of
        // it.
        item->setParentItem(window->contentItem());
        window->show();
        return item;
    }

    // The destructor's body runs before the members are destroyed, so the window and the files in
    // the folder are still there while images finish.
    ~FileTileTest() override { waitForImages(); }

    // Pictures still loading are drawn on Qt Quick's reader thread, which must not draw on past the application's
    // end: a window's images are waited for before the window goes.
    void waitForImages()
    {
        if (!window)
            return;
        for (const QQuickItem *item : window->contentItem()->findChildren<QQuickItem *>()) {
            // The class is private to Qt, so it is matched by name. Only the loading status keeps
            // the wait going: an image that failed or has no source does not hold up the end of
            // the test.
            if (item->inherits("QQuickImageBase"))
                EXPECT_TRUE(
                    QTest::qWaitFor([item] { return item->property("status").toInt() != loading; }, test::patience()));
        }
    }

    static QString source(const FileUrl &url) { return QUrl::fromLocalFile(url.path()).toString(); }

    static QQmlEngine &engine() { return test::SharedQuickEngine::get(); }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    static constexpr int loading = 2; // Image.Loading

    test::TempFolder folder;
    std::unique_ptr<QQuickWindow> window;
    FileUrl photo, page, blankPage, table, unknown;
};

// PELLAM_GALLERY_DIR when set, else gallery/ beside the gallery test's pictures in the build folder.

bool near(QColor a, QColor b)
{
    // Each channel may differ by 3 out of 255, so a red of 241 accepts 238 to 244. Alpha is not
    // compared.
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

TEST_F(FileTileTest, KnownFileIsCompleteInItsFirstFrameAndANewOneLoads)
{
    // Brings the photo into the cache before its tile exists, which is why that tile must have its
    // picture as soon as it is shown. The letter is not asked for here.
    ASSERT_FALSE(test::await(cache().thumbnail(photo)).isNull());
    QQuickItem *tiles = show(("Row { property alias known: known; property alias fresh: fresh\n"
                              "FileTile { id: known; size: 60; url: '" +
                              source(photo) + "' }\nFileTile { id: fresh; size: 20; url: '" + source(page) + "' } }")
                                 .toUtf8());
    auto *known = tiles->property("known").value<QQuickItem *>();
    auto *fresh = tiles->property("fresh").value<QQuickItem *>();
    EXPECT_TRUE(known->property("hasThumbnail").toBool());
    // Both radii are a fifth of the tile's size: 60 gives 12 and 20 gives 4.
    EXPECT_EQ(known->property("radius").toDouble(), 12);
    EXPECT_EQ(fresh->property("radius").toDouble(), 4);
    EXPECT_EQ(fresh->property("symbolSize").toDouble(), 9);

    // The letter may have arrived while the window was being shown. Waiting for a signal that has
    // already come would run into the time limit, so the wait is only for a tile still without its
    // picture.
    if (!fresh->property("hasThumbnail").toBool()) {
        // Status 0 is Image.Null, an image without a source. Loading or ready will both do here.
        EXPECT_EQ(fresh->property("iconStatus").toInt() == 0, false) << "the type icon shows meanwhile";
        QSignalSpy changed(fresh, SIGNAL(hasThumbnailChanged()));
        ASSERT_TRUE(changed.wait(test::patience()));
    }
    EXPECT_TRUE(fresh->property("hasThumbnail").toBool());
    EXPECT_FALSE(fresh->property("plain").toBool());

    // A photo replaced at its path: the tile shows the held picture first, then the new one.
    const QString next = folder.filePath(u"next.jpg"_s);
    ASSERT_TRUE(test::scene(8, QSize(600, 400)).save(next, "JPEG"));
    // The new picture is written in full under another name and then moved, so the old path never
    // holds half a file.
    ASSERT_TRUE(QFile::remove(photo.path()) && QFile::rename(next, photo.path()));
    // Setting the same address again would be no change, so it is cleared first. The spy is made
    // after that, and the clearing is not counted.
    known->setProperty("url", QUrl());
    QSignalSpy shown(known, SIGNAL(hasThumbnailChanged()));
    known->setProperty("url", QUrl::fromLocalFile(photo.path()));
    EXPECT_TRUE(known->property("hasThumbnail").toBool());
    // The property is already true, so its value cannot tell when the new picture arrives. The
    // number of signals can.
    while (shown.size() < 2)
        ASSERT_TRUE(shown.wait(test::patience()));
    EXPECT_TRUE(known->property("hasThumbnail").toBool());

    // Given another file, the tile loads that one.
    QSignalSpy plain(fresh, SIGNAL(plainChanged()));
    fresh->setProperty("url", QUrl::fromLocalFile(blankPage.path()));
    while (!fresh->property("plain").toBool())
        ASSERT_TRUE(plain.wait(test::patience()));
    EXPECT_TRUE(fresh->property("plain").toBool());
}

TEST_F(FileTileTest, DrawsEveryKindOfTileLightAndDark)
{
    // Fetched ahead so that the tiles below find their pictures in the cache. The results are not
    // checked, as the unknown file is expected to have none.
    for (const FileUrl &url : {photo, page, blankPage, table, unknown})
        test::await(cache().thumbnail(url));
    FileIcon::image(unknown, 256);
    const QList<FileUrl> files{photo, page, blankPage, table, unknown};
    QByteArray rows;
    for (const char *look : {"light", "dark"}) {
        // Five tiles of 80 with four gaps of 16, placed at 8, end at 472 of the 480 width, and 8 +
        // 80 + 8 fills the height of 96. The appearance is set on the rectangle, so it covers the
        // row of tiles inside it.
        rows += QByteArray("Rectangle { width: 480; height: 96; color: EnvironmentValues.palette.canvasTop; "
                           "EnvironmentValues.appearance: '") +
                look + "'; Row { x: 8; y: 8; spacing: 16\n";
        for (const FileUrl &url : files)
            rows += "FileTile { size: 80; url: '" + source(url).toUtf8() + "' }\n";
        rows += "} }\n";
    }
    QQuickItem *board = show("Column { width: 480; height: 192\n" + rows + "}");
    const QList<QQuickItem *> tiles = board->findChildren<QQuickItem *>().toList();
    QList<QQuickItem *> fileTiles;
    for (QQuickItem *item : tiles) {
        // Only the tiles have an iconStatus, which sorts them out from the rows and the items
        // inside them. They come in the order they were written: 0 to 4 light, 5 to 9 dark.
        if (item->property("iconStatus").isValid())
            fileTiles.append(item);
    }
    ASSERT_EQ(fileTiles.size(), 10);
    for (QQuickItem *tile : fileTiles) {
        // 1 is ready and 3 is an error, and both are final. A tile in another state is waited for
        // until its status changes.
        if (tile->property("iconStatus").toInt() != 1 && tile->property("iconStatus").toInt() != 3) {
            QSignalSpy ready(tile, SIGNAL(iconStatusChanged()));
            ASSERT_TRUE(ready.wait(test::patience()));
        }
    }
    // Made before update(), so the swap it catches cannot be missed and the grab follows a frame
    // drawn after the icons settled.
    QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
    window->update();
    ASSERT_TRUE(drawn.wait(test::patience()));
    const QImage shot = window->grabWindow();
    const QString folder = test::galleryFolder();
    const QStringList names{u"photo"_s, u"pdf-page"_s, u"plain-pdf"_s, u"plain-csv"_s, u"unknown"_s};
    for (int i = 0; i < fileTiles.size(); ++i) {
        QQuickItem *tile = fileTiles.at(i);
        const QRectF place = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
        // Scene coordinates are used as pixels of the grab, which holds while one unit is one
        // pixel.
        const QImage picture = shot.copy(place.toRect());
        // The names repeat every five tiles in the order of files: tile 7 is the third of the dark
        // row and becomes "file-tile-plain-pdf-dark.png".
        const QString name = u"file-tile-%1-%2.png"_s.arg(names.at(i % 5), i < 5 ? u"light"_s : u"dark"_s);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name))) << name.toStdString();
    }
    // The plain tiles take their kind's fill, light and dark; a picture tile shows the picture.
    const auto colorAt = [&](int index) {
        // A point near the left edge, halfway down, where the rounded corners do not reach. For
        // tile 2 it is the pixel at 206, 48: 8 + 2 × 96 + 6 across and 8 + 40 down.
        const QRectF place = fileTiles.at(index)->mapRectToScene(QRectF(6, 40, 1, 1));
        return shot.pixelColor(place.topLeft().toPoint());
    };
    // 2 and 3 are the empty PDF and the table in the light row, 7 and 8 the same two in the dark
    // one.
    EXPECT_TRUE(near(colorAt(2), QColor(0xF1E8D8)));
    EXPECT_TRUE(near(colorAt(3), QColor(0xE6EFE7)));
    EXPECT_TRUE(near(colorAt(7), QColor(0x2E2820)));
    EXPECT_TRUE(near(colorAt(8), QColor(0x24302A)));
    EXPECT_TRUE(fileTiles.at(0)->property("hasThumbnail").toBool());
    EXPECT_FALSE(fileTiles.at(4)->property("hasThumbnail").toBool());
}

// A file whose type has no icon in the icon theme (the offscreen platform has no theme at all), a text on disk or a
// screenshot that is gone, shows the generic file picture, light and dark: never an empty square.
TEST_F(FileTileTest, AFileWithoutATypeIconShowsAGenericFilePicture)
{
    const FileUrl notes = FileUrl::fromPath(folder.write(u"notes.txt"_s, "Buy milk.\n"));
    // Only the path is made, no file is written, so this tile stands for a file that is gone.
    const FileUrl gone = FileUrl::fromPath(folder.filePath(u"Screenshot 2026-12-14 at 09.12.png"_s));
    for (const FileUrl &url : {notes, gone})
        test::await(cache().thumbnail(url));
    QByteArray rows;
    for (const char *look : {"light", "dark"}) {
        rows += QByteArray("Row { EnvironmentValues.appearance: '") + look + "'\n";
        for (const FileUrl &url : {notes, gone})
            rows += "FileTile { size: 40; url: '" + source(url).toUtf8() + "' }\n";
        rows += "}\n";
    }
    QQuickItem *board = show("Column { width: 80; height: 80\n" + rows + "}");
    QList<QQuickItem *> tiles;
    for (QQuickItem *item : board->findChildren<QQuickItem *>()) {
        if (item->property("iconStatus").isValid())
            tiles.append(item);
    }
    ASSERT_EQ(tiles.size(), 4);
    for (QQuickItem *tile : tiles)
        ASSERT_TRUE(
            QTest::qWaitFor([tile] { return tile->property("iconStatus").toInt() != loading; }, test::patience()));
    QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
    window->update();
    ASSERT_TRUE(drawn.wait(test::patience()));
    const QImage shot = window->grabWindow();
    for (int i = 0; i < tiles.size(); ++i) {
        QQuickItem *tile = tiles.at(i);
        // Two files in each row: tiles 0 and 1 are light, 2 and 3 dark.
        const bool dark = i >= 2;
        EXPECT_FALSE(tile->property("plain").toBool());
        // The middle 24 by 24 of a tile of 40. Leaving 8 out on each side keeps the tile's edge
        // from passing for a picture.
        const QRectF inner = tile->mapRectToScene(QRectF(8, 8, 24, 24));
        EXPECT_GE(test::strongestContrast(shot, inner, Palette::color(u"canvasBottom", dark)), 3.0)
            << "tile " << i << (dark ? " dark" : " light");
    }
}
