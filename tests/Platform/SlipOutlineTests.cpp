// The slip found on a scanned page, and none on a page of print or a blank one.
#include "Platform/SlipOutline.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// An A4 page at 150 dpi, its ground of the given shade with the scanner's noise.
QImage page(int ground)
{
    QImage made(1240, 1754, QImage::Format_Grayscale8);
    made.fill(ground);
    // A fixed seed gives the same noise on each run, so a result near a threshold can't change
    // between runs.
    std::mt19937 noise(7);
    std::uniform_int_distribution<int> jitter(-4, 4);
    for (int y = 0; y < made.height(); ++y) {
        // Written row by row because QImage may pad its rows to a multiple of four bytes.
        uchar *row = made.scanLine(y);
        for (int x = 0; x < made.width(); ++x)
            row[x] = uchar(std::clamp(ground + jitter(noise), 0, 255));
    }
    return made;
}

// Rows of words, as print looks from afar: dark bars of a line's height, with blank rows between sections.
void print(QImage &picture, QRect area, int lineHeight, int paper = -1)
{
    // A negative `paper` leaves the ground as it is, so only the words show where the slip lies;
    // otherwise the area is filled with that shade first.
    QPainter painter(&picture);
    if (paper >= 0)
        painter.fillRect(area, QColor(paper, paper, paper));
    // Seeded from the area's position: the words differ between areas but not between runs.
    std::mt19937 words(area.x() + area.y());
    std::uniform_int_distribution<int> length(2, 9);
    const int letter = lineHeight * 3 / 4;
    // Bars and the space between them are equally high. For a line height of 10 the rows are 20
    // apart, and a skipped seventh row leaves 30 blank.
    for (int y = area.top() + lineHeight, row = 0; y + lineHeight < area.bottom(); y += lineHeight * 2, ++row) {
        if (row % 7 == 6)
            continue;
        // The last word starts more than ten letters from the right edge and is at most nine long,
        // so a margin of one letter stays free.
        for (int x = area.left() + letter; x < area.right() - letter * 10;) {
            const int width = length(words) * letter;
            painter.fillRect(QRect(x, y, std::min(width, area.right() - letter - x), lineHeight), QColor(30, 30, 30));
            x += width + letter;
        }
    }
}

} // namespace

TEST(SlipOutline, FindsTheSlipOnAPageAndNoneOnAPlainOne)
{
    // In pixels of the page that page() makes; the results are fractions of the page and are
    // compared after scaling.
    const QRect slip(420, 260, 330, 900);
    const struct
    {
        const char *what;
        std::function<void(QImage &)> draw;
        int ground;
        bool found;
    } cases[] = {
        {"a till slip on a white page", [&](QImage &p) { print(p, slip, 10); }, 250, true},
        {"a light slip on a grey ground", [&](QImage &p) { print(p, slip, 10, 250); }, 170, true},
        {"a light slip on a grey lid with a white rim, the page turned a hair",
         [&](QImage &p) {
             // Each painter is a temporary that ends with its statement. That matters because an
             // image can be painted on by one painter at a time.
             print(p, slip, 10, 250);
             QPainter(&p).fillRect(QRect(0, 0, p.width(), 14), QColor(250, 250, 250));
             QPainter(&p).fillRect(QRect(p.width() - 12, 0, 12, p.height()), QColor(250, 250, 250));
         },
         170, true},
        {"a slip with a note written beside it",
         [&](QImage &p) {
             // The note must stay outside the result: a box around both areas would be 640 by
             // 1040, over twice the slip's area and beyond the limit checked below.
             print(p, slip, 10);
             print(p, QRect(900, 120, 160, 40), 14);
         },
         250, true},
        {"a letter filling the page", [](QImage &p) { print(p, QRect(120, 140, 1000, 1480), 12); }, 250, false},
        {"a page of two columns",
         [](QImage &p) {
             print(p, QRect(100, 140, 480, 1480), 12);
             print(p, QRect(660, 140, 480, 1480), 12);
         },
         250, false},
        {"a blank page", [](QImage &) {}, 250, false},
    };
    for (const auto &c : cases) {
        // A new page for each case, as the drawing changes it.
        QImage picture = page(c.ground);
        c.draw(picture);
        const std::optional<QRectF> found = SlipOutline::find(picture);
        ASSERT_EQ(found.has_value(), c.found) << c.what;
        if (!found)
            continue;
        const QRectF drawn(double(slip.x()) / picture.width(), double(slip.y()) / picture.height(),
                           double(slip.width()) / picture.width(), double(slip.height()) / picture.height());
        // The slip is shrunk by a hundredth of the page on each side, about 12 pixels across and
        // 17 down, since the first words start 7 pixels in and 10 down and a result may hug the
        // print.
        EXPECT_TRUE(found->contains(drawn.adjusted(0.01, 0.01, -0.01, -0.01))) << c.what;
        // Bounds the result from above; without this, returning the whole page would pass the
        // check before.
        EXPECT_LT(found->width() * found->height(), 1.5 * drawn.width() * drawn.height()) << c.what;
    }
    // A null image has no pixels to search and gives no slip.
    EXPECT_FALSE(SlipOutline::find(QImage()));
}
