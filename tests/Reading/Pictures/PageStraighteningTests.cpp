// Pages photographed in perspective: their outline found, the outline judged, and the page straightened upright.
#include "Reading/Pictures/PageStraightening.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <gtest/gtest.h>

using namespace pellam;

namespace {

// The page as printed: white, with a black heading bar across its top and a grey box at its lower left, so that a
// page turned or mirrored shows.
const QSizeF pageSize(420, 600);
const QRectF headingBar(40, 40, 340, 60);
const QRectF cornerBox(40, 480, 100, 80);

// A photo of `size` in which the page lies on a dark table with its corners at `corners` (top left, top right,
// bottom right, bottom left, in pixels).
QImage photoOfPage(const QSize &size, const QPolygonF &corners, const QColor &table = QColor(50, 45, 40))
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(table);
    QTransform perspective;
    const QPolygonF page(QRectF(QPointF(0, 0), pageSize));
    EXPECT_TRUE(QTransform::quadToQuad(page.first(4), corners, perspective));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(perspective);
    painter.fillRect(QRectF(QPointF(0, 0), pageSize), Qt::white);
    painter.fillRect(headingBar, Qt::black);
    painter.fillRect(cornerBox, QColor(128, 128, 128));
    return photo;
}

// The brightness of the straightened page at a point given in the printed page's own units.
int greyAt(const QImage &page, const QPointF &onPaper)
{
    const int x = int(onPaper.x() / pageSize.width() * page.width());
    const int y = int(onPaper.y() / pageSize.height() * page.height());
    return qGray(page.pixel(x, y));
}

PageOutline::Outline outline(double confidence, double width, double height)
{
    return {{0.1, 0.1}, {0.1 + width, 0.1}, {0.1 + width, 0.1 + height}, {0.1, 0.1 + height}, confidence};
}

} // namespace

TEST(PageStraightening, OutlinesTakenForPages)
{
    const struct
    {
        const char *what;
        PageOutline::Outline outline;
        bool accepted;
    } rows[] = {
        {"sure, covering half", outline(0.9, 0.5, 1.0), true},
        {"confidence 0.6 exactly", outline(0.6, 0.5, 1.0), false},
        {"confidence just above 0.6", outline(0.61, 0.5, 1.0), true},
        {"a scan covering 95 %", outline(0.9, 0.95, 1.0), false},
        {"92 % exactly", outline(0.9, 0.92, 1.0), false},
        {"12 % exactly", outline(0.9, 0.12, 1.0), false},
        {"just over 12 %", outline(0.9, 0.121, 1.0), true},
        {"a speck", outline(0.99, 0.1, 0.1), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PageStraightening::accepts(row.outline), row.accepted);
    }
    // The area is the upright box around a slanted outline, not the outline's own.
    const PageOutline::Outline slanted{{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}, 0.9};
    EXPECT_DOUBLE_EQ(slanted.boxArea(), 1.0);
    EXPECT_FALSE(PageStraightening::accepts(slanted));
}

TEST(PageStraightening, FindsThePageOutline)
{
    const QPolygonF corners{QPointF(300, 120), QPointF(700, 160), QPointF(760, 700), QPointF(240, 660)};
    const QSize size(1000, 800);
    const std::optional<PageOutline::Outline> found = PageOutline::find(photoOfPage(size, corners));
    ASSERT_TRUE(found.has_value());
    const QPointF expected[] = {corners[0], corners[1], corners[2], corners[3]};
    const QPointF seen[] = {found->topLeft, found->topRight, found->bottomRight, found->bottomLeft};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(seen[corner].x(), expected[corner].x() / size.width(), 0.015) << corner;
        EXPECT_NEAR(seen[corner].y(), expected[corner].y() / size.height(), 0.015) << corner;
    }
    EXPECT_GT(found->confidence, 0.8);
    EXPECT_LE(found->confidence, 1.0);
}

TEST(PageStraightening, StraightensAPagePhotographedInPerspective)
{
    const struct
    {
        const char *what;
        QSize size;
        QPolygonF corners;
        QColor table = QColor(50, 45, 40);
    } rows[] = {
        {"leaning back", {1000, 800}, {QPointF(300, 120), QPointF(700, 160), QPointF(760, 700), QPointF(240, 660)}},
        {"turned a little", {1200, 900}, {QPointF(420, 80), QPointF(820, 150), QPointF(730, 820), QPointF(300, 740)}},
        {"in a large photo",
         {2400, 1800},
         {QPointF(800, 400), QPointF(1500, 430), QPointF(1560, 1400), QPointF(760, 1350)}},
        {"on a light table",
         {1000, 800},
         {QPointF(300, 120), QPointF(700, 160), QPointF(760, 700), QPointF(240, 660)},
         QColor(175, 170, 165)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<Eyes::Shown> shown = PageStraightening::page(photoOfPage(row.size, row.corners, row.table));
        ASSERT_TRUE(shown.has_value());
        const QImage &page = shown->image;
        ASSERT_GT(page.width(), 100);
        ASSERT_GT(page.height(), 100);
        // Upright and unmirrored: the heading bar runs across the top, the grey box sits at the lower left, and the
        // rest, corners included, is paper, not table.
        for (const double x : {60.0, 210.0, 360.0})
            EXPECT_LT(greyAt(page, {x, 70}), 60) << x;
        EXPECT_NEAR(greyAt(page, {90, 520}), 128, 30);
        EXPECT_GT(greyAt(page, {330, 520}), 200);
        EXPECT_GT(greyAt(page, {210, 300}), 200);
        for (const QPointF &corner : {QPointF(12, 12), QPointF(408, 12), QPointF(408, 588), QPointF(12, 588)})
            EXPECT_GT(greyAt(page, corner), 200) << corner.x() << "," << corner.y();
    }
}

TEST(PageStraightening, NoPageWhereNoneIsPlain)
{
    QImage table(800, 600, QImage::Format_RGB32);
    table.fill(QColor(50, 45, 40));
    const QSize size(1000, 800);
    const struct
    {
        const char *what;
        QImage picture;
    } rows[] = {
        {"an empty table", table},
        {"no picture", QImage()},
        {"a scan: the page fills the picture",
         photoOfPage(size, {QPointF(5, 5), QPointF(995, 5), QPointF(995, 795), QPointF(5, 795)})},
        {"a detail: a card far too small",
         photoOfPage(size, {QPointF(480, 380), QPointF(540, 380), QPointF(540, 460), QPointF(480, 460)})},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(PageStraightening::page(row.picture).has_value());
    }
}

TEST(PageStraightening, DegenerateOutlineGivesNoPicture)
{
    QImage photo(200, 200, QImage::Format_RGB32);
    photo.fill(Qt::white);
    const PageOutline::Outline point{{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, 1.0};
    EXPECT_TRUE(PageOutline::straightened(photo, point).isNull());
    EXPECT_TRUE(PageOutline::straightened(QImage(), outline(0.9, 0.5, 0.5)).isNull());
}
