// The widget views and the launcher badge drawn by the real Qt Quick, offscreen, into PNGs: `--screenshot DIR` names
// the folder (a temporary one otherwise). The checks look at what the drawn views hold.
#include "Outside/DockBadge.h"
#include "Outside/DockFace.h"
#include "Support/TemporaryHome.h"
#include "WidgetFaceText.h"
#include "WidgetPalette.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// The QML module is linked in statically. This reference keeps its plugin in the program, and
// without it `import QuilloryWidgetFace` in Stage could not be resolved.
Q_IMPORT_QML_PLUGIN(QuilloryWidgetFacePlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Set once in main before the tests run, and read by both Stage::shoot and the badge test when
// they save a picture.
QString shotFolder;

// One view on its paper in a window of its own, drawn once its scene is ready.
class Stage
{
public:
    // Takes the QML type name of the view, so one Stage serves for PondFace and DueList alike. A
    // QML error is fatal rather than a failed check, since nothing after it could run.
    Stage(const QString &view, QSize size, bool dark, const QVariantMap &properties)
    {
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&m_engine);
        // The alias lets C++ reach the inner view through the root. The margins leave 16 pixels of
        // bare paper on each side, which the colour check in the pond test relies on.
        component.setData(u"import QtQuick\nimport QuilloryWidgetFace\n"
                          u"WidgetPaper { property alias view: view\n %1 { id: view; anchors.fill: parent;"
                          u" anchors.margins: 16 } }"_s.arg(view)
                              .toUtf8(),
                          QUrl(u"qrc:/shots/Stage.qml"_s));
        if (!component.isReady())
            qFatal("%d %s", int(component.status()), qPrintable(component.errorString()));
        // The paper gets its scheme while it is being created. A root that isn't a QQuickItem
        // casts to null and is caught just below.
        m_root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties({{u"dark"_s, dark}})));
        if (!m_root) {
            qFatal("%s", qPrintable(component.errorString()));
            return;
        }
        m_view = m_root->property("view").value<QQuickItem *>();
        // The view has a `dark` of its own, set apart from the paper's, so the two must be given
        // the same value.
        m_view->setProperty("dark", dark);
        for (auto property = properties.begin(); property != properties.end(); ++property)
            m_view->setProperty(property.key().toUtf8().constData(), property.value());
        m_window.resize(size);
        m_root->setSize(size);
        // This makes the item part of the window's scene, without which it would not be drawn. It
        // is the visual parent only: m_root still owns the item.
        m_root->setParentItem(m_window.contentItem());
        m_window.show();
    }

    QQuickItem *view() const { return m_view; }
    // Searches the object tree below the view by objectName, and gives null when no item has that
    // name.
    QQuickItem *child(const char *name) const { return m_view->findChild<QQuickItem *>(QLatin1String(name)); }

    // Returns the drawn image as well, so a test can look at its pixels. A picture that can't be
    // saved fails the test but doesn't stop it.
    QImage shoot(const QString &name)
    {
        const QImage image = m_window.grabWindow();
        EXPECT_TRUE(image.save(QDir(shotFolder).filePath(name))) << name.toStdString();
        return image;
    }

private:
    // The order matters: members are destroyed from the last to the first, so the item goes before
    // the window that shows it and the engine that made it.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem *m_view = nullptr;
};

// Makes up to eight items, as many as there are titles; a larger count would index past the list.
// Item n is due 2 + 4n days from now, so the first three fall after 2, 6 and 10 days.
QVariantList items(int count)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList titles = {u"Pay MSEDCL"_s,          u"Pay Figma"_s,       u"Renew passport"_s, u"Pay Acme"_s,
                                u"Renew car insurance"_s, u"Pay Studio rent"_s, u"Renew domain"_s,   u"Pay Water"_s};
    QVariantList list;
    for (int n = 0; n < count; ++n) {
        QVariantMap item{{u"title"_s, titles[n]}, {u"date"_s, now.addDays(2 + 4 * n)}};
        // Bills alone carry an amount: "Pay Acme" is n = 3 and gets $180.00, while the renewals
        // have none.
        if (titles[n].startsWith(u"Pay"_s))
            item.insert(u"amount"_s, u"$%1.00"_s.arg(45 * (n + 1)));
        list.append(item);
    }
    return list;
}

QVariantMap snapshot(qint64 waiting, int itemCount)
{
    QVariantMap map =
        WidgetFaceText::toVariant(WidgetSnapshot{.waiting = waiting, .sortedToday = 7, .sortedThisWeek = 34});
    // The list goes in as ready-made variants, in place of what the empty comingUp of the snapshot
    // would give.
    map.insert(u"comingUp"_s, items(itemCount));
    return map;
}

int rowsOf(QQuickItem *list)
{
    return list->property("rows").toList().size();
}

} // namespace

TEST(WidgetFaceShots, PondFacesSmallAndWide)
{
    for (const bool dark : {false, true}) {
        const QString scheme = dark ? u"dark"_s : u"light"_s;
        Stage small(u"PondFace"_s, {170, 170}, dark, {{u"snapshot"_s, snapshot(12, 5)}, {u"wide"_s, false}});
        const QImage image = small.shoot(u"pond-small-%1.png"_s.arg(scheme));
        EXPECT_FALSE(small.child("divider")->isVisible());
        EXPECT_FALSE(small.child("dueList")->isVisible());
        EXPECT_EQ(small.child("waitingLine")->property("text").toString(), u"files waiting"_s);
        // Pixel (1, 1) lies in the 16-pixel margin, so it shows the paper's top tone and nothing
        // of the view.
        EXPECT_EQ(image.pixelColor(1, 1), WidgetPalette::tone(WidgetPalette::PaperTop, dark));

        Stage wide(u"PondFace"_s, {364, 170}, dark, {{u"snapshot"_s, snapshot(1, 5)}, {u"wide"_s, true}});
        wide.shoot(u"pond-wide-%1.png"_s.arg(scheme));
        EXPECT_TRUE(wide.child("divider")->isVisible());
        // Five items are given and the wide face keeps three.
        EXPECT_EQ(rowsOf(wide.child("dueList")), 3);
        EXPECT_EQ(wide.child("waitingLine")->property("text").toString(), u"file waiting"_s);
    }
}

TEST(WidgetFaceShots, AWaitingCountTooWideShrinksAndIsCutOnOneLine)
{
    // Fifteen digits can't fit a 170-pixel face even when shrunk, so the text has to be cut as
    // well. The width check below allows one pixel over.
    Stage small(u"PondFace"_s, {170, 170}, false, {{u"snapshot"_s, snapshot(123456789012345, 0)}});
    small.shoot(u"pond-small-long-count.png"_s);
    QQuickItem *count = small.child("waitingCount");
    EXPECT_EQ(count->property("lineCount").toInt(), 1);
    EXPECT_LE(count->property("contentWidth").toReal(), count->width() + 1);
    EXPECT_TRUE(count->property("truncated").toBool());
}

TEST(WidgetFaceShots, DueListsOfNoneThreeAndEight)
{
    for (const bool dark : {false, true}) {
        for (const int count : {0, 3, 8}) {
            // Eight rows get a view 354 high; none and three share the 170 of the medium size.
            Stage list(u"DueList"_s, {338, count == 8 ? 354 : 170}, dark,
                       {{u"items"_s, items(count)}, {u"title"_s, u"Coming up"_s}});
            list.shoot(u"due-list-%1-%2.png"_s.arg(count).arg(dark ? u"dark"_s : u"light"_s));
            EXPECT_EQ(rowsOf(list.view()), count);
            EXPECT_EQ(list.child("emptyText")->isVisible(), count == 0);
        }
    }
}

TEST(WidgetFaceShots, BadgesAtSevenAndAHundred)
{
    // One opaque colour all over, so a pixel that differs from it must come from the badge.
    QImage plain(256, 256, QImage::Format_ARGB32_Premultiplied);
    plain.fill(QColor(0x94602A));
    const QIcon icon(QPixmap::fromImage(plain));
    for (const int count : {7, 100}) {
        const QImage face = DockFace::image(count, icon, 1.0);
        EXPECT_TRUE(face.save(QDir(shotFolder).filePath(u"badge-%1.png"_s.arg(count))));
        EXPECT_EQ(face.size(), QSize(256, 256));
        // The badge covers the icon at the top right corner; the icon shows at the bottom left.
        EXPECT_NE(face.pixelColor(220, 50), QColor(0x94602A));
        EXPECT_EQ(face.pixelColor(20, 230), QColor(0x94602A));
    }
}

TEST(WidgetFaceShots, TheWindowIconCarriesTheBadgeWhileProposalsWait)
{
    QImage plain(64, 64, QImage::Format_ARGB32_Premultiplied);
    plain.fill(QColor(0x94602A));
    const QIcon icon(QPixmap::fromImage(plain));
    QGuiApplication::setWindowIcon(icon);
    // No launcher to tell here: the window icon changes all the same.
    const QDBusConnection nowhere(u"nowhere"_s);

    // The icon was set before this call, so that a count of 0 has a plain icon to go back to.
    // Equal cache keys at the end show that it is the very same icon, not a redrawn copy.
    DockBadge::show(4, nowhere);
    const QImage badged = QGuiApplication::windowIcon().pixmap(128).toImage();
    EXPECT_NE(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_NE(badged.pixelColor(110, 25), QColor(0x94602A));
    DockBadge::show(0, nowhere);
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
}

// The home is moved before the application exists, so nothing Qt looks up at its start touches the
// real one. The software renderer has to be chosen before the first window is made, and it needs
// no graphics card.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    test::moveHomeInto(home);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype flag = arguments.indexOf(u"--screenshot"_s);
    // A `--screenshot` with no folder after it counts as absent. The fallback folder lies in the
    // temporary home and is deleted with it when main ends.
    shotFolder = flag >= 0 && flag + 1 < arguments.size() ? arguments[flag + 1] : home.filePath(u"shots"_s);
    QDir().mkpath(shotFolder);
    return RUN_ALL_TESTS();
}
