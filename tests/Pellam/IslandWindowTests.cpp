// The notch island's window in a virtual X server: above a normal window, never taking the focus, asking to be on
// every desktop and out of the taskbar, letting the pointer through but over the open island; and the island's
// pictures in its stages over no notch, a notch and a capsule, light and dark.
#include "GalleryFolder.h"
#include "SharedQuickEngine.h"

#include "Model/AppModel.h"
#include "Screens/Island/IslandWindow.h"
#include "Screens/Island/NotchShape.h"
#include "Screens/Island/X11Calls.h"
#include "Shell/DesktopIsland.h"
#include "Shell/IslandShots.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

// Refers to the statically linked QML plugin by name, so the linker keeps it and the engine can
// find its types at run time.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The windows under the root, lowest first.
QList<std::uint32_t> stacking(xcb_connection_t *x)
{
    // The error pointer is null, so a failed query shows up only as a null reply, which becomes an
    // empty list. The server lists children from the bottom of the stack to the top, and that
    // order is kept.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, X11Calls::root(x)), nullptr);
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree);
    // The children lie inside the reply's own memory, so they are copied out before the reply is
    // freed.
    QList<std::uint32_t> windows(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return windows;
}

class IslandWindowTest : public ::testing::Test
{
protected:
    IslandWindowTest()
    {
        island.island->attach(DesktopIsland::parts(*model));
        island.window->host(test::SharedQuickEngine::get(), *island.island);
    }
    // The engine is shared by all tests of the suite, so it is released once after the last of
    // them, when no fixture's window uses it any longer.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void movePointer(QPoint where) const
    {
        xcb_connection_t *x = X11Calls::connection();
        // With no source window the warp happens wherever the pointer is, and with the root as
        // destination the coordinates count from the root's corner. The flush is needed because
        // xcb buffers requests.
        xcb_warp_pointer(x, XCB_NONE, X11Calls::root(x), 0, 0, 0, 0, std::int16_t(where.x()), std::int16_t(where.y()));
        xcb_flush(x);
    }

    // The order of these members matters: the model takes its profile path from the folder, and
    // the island is attached to parts of the model. Destruction runs in reverse, so the island
    // goes first and the folder last.
    test::TempFolder home;
    std::unique_ptr<AppModel> model = std::make_unique<AppModel>(AppModel::Services::test(home.filePath(u"profile"_s)));
    DesktopIsland island;
};

} // namespace

TEST_F(IslandWindowTest, StaysAboveWithoutTakingTheFocusAndLetsThePointerThrough)
{
    ASSERT_TRUE(island.island->available());
    QQuickWindow other;
    // Covers x from 100 to 1000 at the top of the screen and so overlaps the panel, which makes
    // the stacking check below meaningful.
    other.setGeometry(100, 0, 900, 600);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    // Parks the pointer over the other window, below the panel's bottom edge at 230.
    movePointer({500, 500});
    island.island->working(2);
    QQuickWindow &panel = *island.window->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(QGuiApplication::focusWindow(), &other);
    EXPECT_TRUE(other.isActive());
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowTransparentForInput));
    // Centred on x = 640: half of 760 is 380, so the panel runs from 260 to 1020 along the top
    // edge.
    EXPECT_EQ(panel.geometry(), QRect(640 - 380, 0, 760, 230));

    xcb_connection_t *x = X11Calls::connection();
    const QList<std::uint32_t> order = stacking(x);
    ASSERT_TRUE(order.contains(std::uint32_t(panel.winId())));
    // The list runs from lowest to highest, so a larger index means nearer the viewer.
    EXPECT_GT(order.indexOf(std::uint32_t(panel.winId())), order.indexOf(std::uint32_t(other.winId())));
    // An absent property becomes an empty list, so each missing state below is reported by name.
    const auto states =
        X11Calls::property32(x, std::uint32_t(panel.winId()), X11Calls::atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM)
            .value_or(QList<std::uint32_t>());
    for (const char *state :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(X11Calls::atom(x, state))) << state;
    // All bits set is the window manager convention for a window on every desktop.
    EXPECT_EQ(
        X11Calls::property32(x, std::uint32_t(panel.winId()), X11Calls::atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL),
        QList<std::uint32_t>{0xFFFFFFFF});

    // Open, the island takes the pointer only while it is over it.
    HistoryEntry entry{.id = QUuid::createUuid(),
                       .batch = QUuid::createUuid(),
                       .date = QDateTime::currentDateTimeUtc(),
                       .from = FileUrl::fromPath(home.filePath(u"scan.pdf"_s)),
                       .to = FileUrl::fromPath(home.filePath(u"Finance/Bill.pdf"_s))};
    island.island->working(0);
    island.island->show({{entry, FileCategory::invoice}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.island->speaking(); }, test::patience()));
    // The open rectangle goes unconverted to a warp in root coordinates, so it has to be in screen
    // coordinates too. It is read only once the island is speaking.
    movePointer(island.island->openRect().center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.island->hovering(); }, test::patience()));
    EXPECT_FALSE(panel.flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(QGuiApplication::focusWindow(), &other);
    // At y = 600 the pointer is far below the panel, so hovering ends and the panel must let input
    // through again.
    movePointer({500, 600});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !island.island->hovering(); }, test::patience()));
    EXPECT_TRUE(panel.flags().testFlag(Qt::WindowTransparentForInput));
    island.island->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !island.island->presenting(); }, test::patience()));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(IslandWindowTest, ANoNotchScreenMeasuresItsTopPanel)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const ScreenTop top = IslandWindow::measure(*screen);
    EXPECT_EQ(top.kind, ScreenTop::Kind::none);
    EXPECT_EQ(top.width, 150);
    EXPECT_EQ(top.height, 32);
    // The three measurements share the top's 150 by 32 and differ only in their last two flags.
    // With both off the width is 242, 92 more than the top's; the first flag alone brings the
    // height to 0, and the second alone gives 612 by 98.
    const NotchShape working = NotchShape::measure(top.width, top.height, false, false, 0, false, false);
    EXPECT_EQ(working.width, 242);
    EXPECT_EQ(NotchShape::measure(top.width, top.height, false, false, 0, true, false).height, 0);
    const NotchShape open = NotchShape::measure(top.width, top.height, false, false, 0, false, true);
    EXPECT_EQ(QSizeF(open.width, open.height), QSizeF(612, 98));
}

TEST_F(IslandWindowTest, DrawsEveryStageOverEachScreenTop)
{
    const QDir folder(test::galleryFolder());
    const QStringList written = IslandShots::take(*model, test::SharedQuickEngine::get(), folder);
    // Three screen tops, six stages and two looks make 36 pictures.
    EXPECT_EQ(written.size(), 3 * 6 * 2);
    // A file that is missing or can't be decoded loads as a null image of width 0, so this checks
    // each picture on disk and not just its path.
    for (const QString &file : written)
        EXPECT_GT(QImage(file).width(), 0) << file.toStdString();
}
