// Aesthetics of generated photos: the shot a person would keep scores higher, and drawings of screens are utility
// pictures.
#include "Platform/PhotoAesthetics.h"
#include "Support/DrawnFace.h"
#include "Support/PhotoSeries.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace pellam;

namespace {

// Reports a picture that gives no result but lets the test go on. The stand-by score of -9 lies
// outside the range from -1 to 1 that real scores are held to below, so it cannot be mistaken for
// one.
PhotoAesthetics measure(const QImage &picture)
{
    const auto aesthetics = PhotoAesthetics::of(picture);
    EXPECT_TRUE(aesthetics);
    return aesthetics.value_or(PhotoAesthetics{-9, false});
}

// A settings screen: flat panels, a button and lines of text (drawn as dark strokes: no fonts are needed).
QImage screen()
{
    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 246));
    QPainter painter(&image);
    painter.fillRect(0, 0, 800, 40, QColor(225, 225, 225));
    painter.fillRect(0, 40, 200, 460, QColor(236, 236, 236));
    // The widths vary from 40 to 64 pixels at a step of 70, so neighbouring words never touch. The
    // second word of the second line, for example, is 40 + (7 + 13) % 25 = 60 wide.
    for (int line = 0; line < 12; ++line)
        for (int word = 0; word < 5; ++word)
            painter.fillRect(230 + word * 70, 70 + line * 30, 40 + (line * 7 + word * 13) % 25, 10, QColor(30, 30, 30));
    painter.fillRect(600, 440, 120, 32, QColor(40, 110, 230));
    return image;
}

} // namespace

TEST(PhotoAesthetics, TheShotAPersonKeepsScoresHigher)
{
    struct Worse
    {
        const char *name;
        std::function<QImage(const QImage &)> make;
    };
    const std::vector<Worse> worse{
        {"out of focus", [](const QImage &shot) { return test::blurred(shot, 4); }},
        {"noisy", [](const QImage &shot) { return test::noised(shot, 14, 3); }},
        {"too bright", [](const QImage &shot) { return test::exposed(shot, 2.2); }},
        {"too dark", [](const QImage &shot) { return test::exposed(shot, 0.25); }},
    };
    // Each spoiled picture is compared with the very shot it was made from, never with another
    // scene, so the subject and the framing cannot decide the result. The seeds are fixed, and a
    // failure names the one to repeat.
    for (quint32 seed = 1; seed <= 8; ++seed) {
        const QImage shot = test::framed(test::scene(seed), 0.8, 0.5, 0.5);
        const PhotoAesthetics good = measure(shot);
        EXPECT_FALSE(good.utility) << "scene " << seed;
        EXPECT_GE(good.overall, -1.0F);
        EXPECT_LE(good.overall, 1.0F);
        for (const Worse &change : worse) {
            const PhotoAesthetics bad = measure(change.make(shot));
            EXPECT_LT(bad.overall, good.overall) << change.name << " scene " << seed;
            // A bad photo is still a photo: spoiling it lowers the score but must not turn it into
            // a utility picture.
            EXPECT_FALSE(bad.utility) << change.name << " scene " << seed;
        }
    }
}

TEST(PhotoAesthetics, AFaceAsTheSubjectScoresHigher)
{
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QImage portrait = test::framed(test::scene(seed), 0.8, 0.5, 0.5);
        // The copy shares its pixels with the portrait until one of them is painted on, then
        // QImage separates them. Both therefore start from the same scene and differ inside the
        // box alone.
        QImage blank = portrait;
        const QRectF box(180, 80, 120, 150);
        {
            // The inner blocks end each painter before the pictures are measured, so the drawing
            // is complete by then.
            QPainter painter(&portrait);
            painter.setRenderHint(QPainter::Antialiasing);
            test::drawFace(painter, box);
        }
        {
            // The same oval without eyes or mouth is no face.
            QPainter painter(&blank);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(225, 190, 165));
            painter.drawEllipse(box);
        }
        EXPECT_GT(measure(portrait).overall, measure(blank).overall) << "scene " << seed;
    }
}

TEST(PhotoAesthetics, ScreensAndFlatDrawingsAreUtilityPictures)
{
    EXPECT_TRUE(measure(screen()).utility);
    // The verdict has to survive encoding the picture again, which disturbs the flat areas.
    EXPECT_TRUE(measure(test::reencoded(screen(), 85)).utility);
    // A null image gives no result at all, not a low score.
    EXPECT_FALSE(PhotoAesthetics::of(QImage()));
}
