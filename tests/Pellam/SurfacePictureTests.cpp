// The look's pills, cards and titles on a paper page, drawn by the real Qt Quick's software renderer, which draws no
// shadows or masks: each still shows by itself, judged from the pixels of the pictures, light and dark.
#include "Contrast.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A statically linked QML plugin has to be named in the program. Without this line the linker may
// drop it, and `import Pellam.Look` in the page below would find no module.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tests find items by objectName, so a name changed here has to change there too. The cards
// carry their own named Text as a label, while a pill's label is reached through its contentItem.
constexpr auto page = R"(
import QtQuick
import Pellam.Look

Item {
    width: 480
    height: 400
    StudioCanvas { anchors.fill: parent }
    Column {
        x: 40
        y: 30
        spacing: 22
        MixedTitle { objectName: "title"; before: "Your "; accent: "Papers" }
        Row {
            spacing: 14
            PillButton { objectName: "prominent"; prominent: true; text: "Add Folder…" }
            PillButton { objectName: "plain"; text: "Not Now" }
            PillButton { objectName: "large"; large: true; text: "Take the Lesson" }
        }
        StudioCard {
            objectName: "card"
            width: 300
            height: 70
            Text { objectName: "cardText"; x: 16; y: 16; text: "Papers"; font.pixelSize: 18
                   color: EnvironmentValues.palette.ink }
        }
        StudioCard {
            objectName: "highlightedCard"
            highlighted: true
            width: 300
            height: 70
            Text { objectName: "highlightedCardText"; x: 16; y: 16; text: "Chosen"; font.pixelSize: 18
                   color: EnvironmentValues.palette.ink }
        }
    }
}
)";

class SurfacePictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(page, QUrl(u"qrc:/surfaces-test.qml"_s));
        // create() hands over an object without an owner. It gets one only at setParent below,
        // once the window exists.
        content = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(content) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        // Two parents for two purposes: the QObject parent deletes the content along with the
        // window, and the parent item puts it into the scene that is drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // Switched off before the window shows, so that no picture catches a colour or the title
        // halfway through a change.
        test::environmentOf(content)->setAnimationsOff(true);
        window->resize(int(content->width()), int(content->height()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    // Runs once, after the last test of the suite, when the fixtures and their windows are gone,
    // so no item outlives the engine that made it.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    QQuickItem *find(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // In scene coordinates, the ones the pictures are measured in. An item not found gives an
    // empty rectangle, which the test turns into a failure instead of reading pixels from nowhere.
    QRectF frame(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
    }

    std::unique_ptr<QQuickWindow> window;
    // Only borrowed: the window owns it after SetUp.
    QQuickItem *content = nullptr;
};

TEST_F(SurfacePictureTest, PillsAndCardsShowByThemselvesWhereNoShadowIsDrawn)
{
    // Another graphics backend would draw the shadows as well, and a surface could then pass
    // because of its shadow alone.
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    QList<QImage> pictures;
    test::drawInBothLooks(*window, *test::environmentOf(content), u"surfaces"_s, &pictures);
    // One picture for each look. The loop below counts on light coming first and dark second.
    ASSERT_EQ(pictures.size(), 2);

    const struct
    {
        const char *name;
        // Null for the pills, whose label is looked up as the contentItem property instead.
        const char *label;
    } surfaces[] = {
        {"prominent", nullptr},
        {"plain", nullptr},
        {"large", nullptr},
        {"card", "cardText"},
        {"highlightedCard", "highlightedCardText"},
    };
    for (int look = 0; look < 2; ++look) {
        const QImage &picture = pictures[look];
        for (const auto &each : surfaces) {
            const QString name = QString::fromLatin1(each.name);
            SCOPED_TRACE(name.toStdString() + (look ? " dark" : " light"));
            const QRectF box = frame(name);
            ASSERT_FALSE(box.isEmpty());
            const QQuickItem *label = each.label ? find(QString::fromLatin1(each.label))
                                                 : find(name)->property("contentItem").value<QQuickItem *>();
            ASSERT_TRUE(label);
            const QRectF labelBox = label->mapRectToScene(label->boundingRect());
            // A point of bare surface, left of the label at half height. It lies halfway to the
            // label or, if that is nearer, a quarter of the height in. For a box 70 high with its
            // label 16 from the left, min(35, 16) / 2 = 8 from the edge.
            const QPointF inside(box.left() + std::min(box.height() / 2, labelBox.left() - box.left()) / 2,
                                 box.center().y());
            const test::SurfaceContrast shown = test::surfaceContrast(picture, box, inside, labelBox);
            // The edge has to set the surface off from what lies around it, and the label, being
            // text, has to meet the higher bar against the surface.
            EXPECT_GE(shown.edge, 3.0);
            EXPECT_GE(shown.label, 4.5);
        }
        // The title is inked in at once: its words stand out from the page beside it.
        const QRectF title = frame(u"title"_s);
        // Taken 20 to the right of the title at its middle height, where only the page is drawn.
        // Anything placed there would falsify the measure.
        const QColor paper = test::pixelAt(picture, {title.right() + 20, title.center().y()});
        EXPECT_GE(test::strongestContrast(picture, title, paper), 4.5) << (look ? "dark" : "light");
    }
}

// Lets the shared engine go after its tests, as the suite above does: this one made it again.
class SpinnerPicture : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
};

// A small spinner in the palette's faintest colour, at scale 1 and off the pixel grid, stands out from its card
// wherever its head has turned to, light and dark.
TEST_F(SpinnerPicture, ASmallRingStandsOutAtEveryAngle)
{
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData("import QtQuick\nimport Pellam.Look\n"
                      "Rectangle { width: 40; height: 40; color: EnvironmentValues.palette.card\n"
                      "  DottedRing { objectName: 'ring'; x: 13.3; y: 13.6; width: 13; height: 13; dots: 8\n"
                      "    color: EnvironmentValues.palette.muted } }",
                      QUrl(u"qrc:/spinner-test.qml"_s));
    QQuickWindow window;
    // Declared after the window, so that an assertion leaving the test early still destroys the
    // content before the window.
    std::unique_ptr<QQuickItem> content(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(content) << component.errorString().toStdString();
    content->setParentItem(window.contentItem());
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    QQuickItem *ring = test::firstShownNamed(window.contentItem(), u"ring"_s);
    ASSERT_TRUE(ring);
    const QRectF area = ring->mapRectToScene(ring->boundingRect());
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        test::environmentOf(content.get())->setAppearance(look);
        // Read again after the look is switched, since the colour is bound to the palette and
        // differs between light and dark.
        const QColor card = content->property("color").value<QColor>();
        // A set, so an angle met twice counts once: the loop ends after twelve different angles,
        // however many turns that takes.
        QSet<qreal> angles;
        while (angles.size() < 12) {
            // A new spy for each pass waits for a change still to come. A ring that stands still
            // fails when the patience runs out instead of looping for ever.
            QSignalSpy turned(ring, SIGNAL(angleChanged()));
            ASSERT_TRUE(turned.wait(test::patience()));
            angles.insert(ring->property("angle").toReal());
            const QImage picture = window.grabWindow();
            // At scale 1 a scene coordinate is also a pixel coordinate, so `area` can be used on
            // the picture as it is.
            ASSERT_EQ(picture.devicePixelRatio(), 1.0);
            EXPECT_GE(test::strongestContrast(picture, area, card), 3.0)
                << look.toStdString() << " at " << ring->property("angle").toReal();
        }
    }
    // Let go while the window it is shown in and the engine it came from both still exist.
    content.reset();
}

} // namespace
