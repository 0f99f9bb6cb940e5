// The petal shower: how many particles and how long, where a particle is by the motion law, that every seeded
// particle has faded before the end, when a shower starts and ends on a fake clock, and PNGs of seeded showers
// half-way in every season and both looks.
#include "FakeSceneryClock.h"
#include "GalleryFolder.h"
#include "Look/PetalShower.h"

#include "SharedQuickEngine.h"

#include <QDir>
#include <QPainter>
#include <QQmlComponent>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Checks a particle animation through its static rules, through a live item on a fake clock, and
// through pictures saved for viewing. The rules build on each other: petal() draws a particle from
// a random generator, lengthOf() gives the duration, place() turns particle and elapsed time into
// position and opacity, and draw() and reach() take a whole list. The live item comes from QML and
// must get its clock and seed before setTrigger() starts it; clock.advance() then moves time.
// Generators are seeded with constants so that runs repeat. The plugin import links the QML module
// in, so that `import Pellam` resolves.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Style = PetalShower::Style;

const Season allSeasons[] = {Season::spring, Season::summer, Season::autumn, Season::winter};
const Style allStyles[] = {Style::shower, Style::burst, Style::spill};

std::string named(Style style, Season season)
{
    // Indexed by the enum's integer value, so the names must follow the declaration order of
    // Style, and a new style needs an entry here or the index runs past the end.
    static const char *styles[] = {"shower", "burst", "spill"};
    return std::string(styles[int(style)]) + " " + season.rawValue().toStdString();
}

// Every field set, so that each term of the motion law shows.
AirbornePetal sample()
{
    AirbornePetal petal;
    petal.x = 0.8;
    petal.y = 20;
    petal.size = 10;
    petal.speed = 150;
    petal.push = QPointF(30, -80);
    petal.sway = 20;
    petal.swaySpeed = 2;
    petal.phase = 0.5;
    petal.spin = 1;
    petal.flip = 3;
    petal.delay = 0.1;
    petal.tint = 1;
    return petal;
}

class PetalShowerTest : public testing::Test
{
protected:
    // Runs once, after the last test of this suite, because the tests share one engine.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // A shower made by the QML module inside an item carrying the environment, driven by `clock`, seeded with 7.
    std::unique_ptr<QQuickItem> make(const QString &environment, int count, int trigger = 0)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The environment text lands on the outer Item, so the shower receives it from its parent.
        // Chained arg() calls fill the lowest-numbered marker left, so an environment text with a
        // %1 of its own would shift the later values.
        component.setData(uR"(import QtQuick
import Pellam
Item {
    width: 400; height: 300
    %1
    PetalShower { objectName: "shower"; anchors.fill: parent; style: "shower"; count: %2; trigger: %3 }
})"_s.arg(environment)
                              .arg(count)
                              .arg(trigger)
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only
        // recorded here and callers must check the returned root before touching `shower`.
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (root) {
            shower = root->findChild<PetalShower *>(u"shower"_s);
            // Clock and seed arrive after the QML trigger value has been set, so a test starts its
            // shower with a later setTrigger().
            shower->setClock(clock);
            shower->setSeed(7);
        }
        return root;
    }

    // A member, so it outlives the roots that the test bodies hold, whose showers use it.
    test::FakeSceneryClock clock;
    // Not owned: it points into the root made last and is valid only while that root lives.
    // Another make() moves it to the new shower.
    PetalShower *shower = nullptr;
};

} // namespace

// Quick motion takes half the count, rounded down, but at least three: 7 gives 3, 8 gives 4, and
// even 0 gives 3. At full motion the count is unchanged, so 0 stays 0.
TEST(PetalShowerRules, QuickMotionHalvesTheCountButKeepsThree)
{
    const struct
    {
        int count;
        bool quick;
        int expected;
    } rows[] = {
        {0, true, 3}, {1, true, 3},  {5, true, 3},  {6, true, 3},    {7, true, 3},
        {8, true, 4}, {14, true, 7}, {0, false, 0}, {14, false, 14}, {7, false, 7},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PetalShower::particles(row.count, row.quick), row.expected) << row.count << " " << row.quick;
}

TEST(PetalShowerRules, LengthsFollowStyleSeasonAndSpeed)
{
    // The season stretches a shower: autumn's 5.29 is 4.6 × 1.15, and winter's quick 3.78 is 2.8 ×
    // 1.35.
    const struct
    {
        Style style;
        Season season;
        bool quick;
        double expected;
    } rows[] = {
        {Style::shower, Season::autumn, false, 5.29}, {Style::shower, Season::winter, true, 3.78},
        {Style::shower, Season::spring, false, 4.6},  {Style::shower, Season::summer, true, 2.8},
        {Style::burst, Season::winter, false, 1.0},   {Style::spill, Season::autumn, true, 1.8},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(named(row.style, row.season));
        EXPECT_NEAR(PetalShower::lengthOf(row.style, row.season, row.quick), row.expected, 1e-9);
    }
}

TEST(PetalShowerRules, PlacesAParticleByTheMotionLaw)
{
    const struct
    {
        Style style;
        Season season;
        double elapsed;
        QPointF at;
        double opacity;
    } rows[] = {
        {Style::shower, Season::spring, 1.1, {301.969443, 178.000000}, 1.000000},
        {Style::shower, Season::summer, 1.1, {125.534209, 127.931666}, 1.000000},
        {Style::shower, Season::autumn, 1.1, {307.954164, 130.600000}, 1.000000},
        {Style::shower, Season::winter, 1.1, {317.575554, 86.360000}, 1.000000},
        {Style::burst, Season::spring, 0.4, {224.073309, 139.635570}, 0.666667},
        {Style::burst, Season::summer, 0.4, {224.073309, 127.935570}, 0.666667},
        {Style::burst, Season::autumn, 0.4, {232.985382, 137.745570}, 0.666667},
        {Style::burst, Season::winter, 0.4, {220.508479, 135.981570}, 0.666667},
        {Style::spill, Season::spring, 0.6, {354.949900, 40.000000}, 0.615385},
        {Style::spill, Season::summer, 0.6, {354.949900, 40.000000}, 0.615385},
        {Style::spill, Season::autumn, 0.6, {364.924850, 28.000000}, 0.615385},
        {Style::spill, Season::winter, 0.6, {350.959920, 16.800000}, 0.615385},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(named(row.style, row.season));
        const double length = PetalShower::lengthOf(row.style, row.season, false);
        const auto placed = PetalShower::place(sample(), row.elapsed, length, row.style, row.season, {400, 300});
        // The expected numbers are rounded to six decimals, so the comparison allows a little more
        // than that rounding.
        EXPECT_NEAR(placed.at.x(), row.at.x(), 1e-5);
        EXPECT_NEAR(placed.at.y(), row.at.y(), 1e-5);
        EXPECT_NEAR(placed.opacity, row.opacity, 1e-5);
    }
    // Not yet due at its delay; a shower particle fades out over the bottom 18 % of the area.
    EXPECT_EQ(PetalShower::place(sample(), 0.1, 4.6, Style::shower, Season::spring, {400, 300}).opacity, 0);
    // The spring row above has the particle 158 below its start after one second of flight. A
    // second more at that rate takes it past the bottom edge at 300, where nothing may show.
    EXPECT_EQ(PetalShower::place(sample(), 2.1, 4.6, Style::shower, Season::spring, {400, 300}).opacity, 0);
}

TEST(PetalShowerRules, EverySeededParticleHasFadedBeforeTheLength)
{
    // One generator runs through all the loops, so each combination gets different particles;
    // adding a style or season changes those that follow.
    std::mt19937 random(7);
    for (const Style style : allStyles) {
        for (const bool quick : {false, true}) {
            for (const Season season : allSeasons) {
                SCOPED_TRACE(named(style, season) + (quick ? " quick" : ""));
                // The same `quick` must go to lengthOf() and petal(), since the particles have to
                // fit the length they are checked against.
                const double length = PetalShower::lengthOf(style, season, quick);
                for (int i = 0; i < 200; ++i) {
                    const AirbornePetal petal = PetalShower::petal(style, quick, random);
                    ASSERT_GE(petal.tint, 0);
                    ASSERT_LE(petal.tint, 3);
                    // Elapsed time equals the length: the last moment of the shower, when a
                    // particle still visible would vanish abruptly.
                    const auto placed = PetalShower::place(petal, length, length, style, season, {400, 300});
                    ASSERT_LE(placed.opacity, 0.01) << i;
                }
            }
        }
    }
    // Summer bursts rise instead of falling.
    AirbornePetal still = sample();
    // Without push and sway, only the season's rise or fall decides on which side of 150, half the
    // area's height, the particle ends up.
    still.push = QPointF(0, 0);
    still.sway = 0;
    EXPECT_LT(PetalShower::place(still, 0.6, 1, Style::burst, Season::summer, {400, 300}).at.y(), 150);
    EXPECT_GT(PetalShower::place(still, 0.6, 1, Style::burst, Season::spring, {400, 300}).at.y(), 150);
}

// A frame repaints only the particles' reach, so every pixel drawn must lie inside it.
TEST(PetalShowerRules, TheReachHoldsEveryDrawnPixel)
{
    for (const Style style : allStyles) {
        for (const Season season : allSeasons) {
            SCOPED_TRACE(named(style, season));
            std::mt19937 random(3);
            QList<AirbornePetal> petals;
            for (int i = 0; i < 14; ++i)
                petals.append(PetalShower::petal(style, false, random));
            const double length = PetalShower::lengthOf(style, season, false);
            for (const double share : {0.0, 0.1, 0.3, 0.5, 0.8, 1.0}) {
                QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
                // On a transparent ground, any pixel with alpha must come from draw(), faint edges
                // included.
                picture.fill(Qt::transparent);
                QPainter painter(&picture);
                PetalShower::draw(petals, share * length, length, style, season, PetalShower::dayTints(), false,
                                  painter, {400, 300});
                painter.end();
                const QRectF reach = PetalShower::reach(petals, share * length, length, style, season, {400, 300});
                // Grows from a null rectangle to the bounding box of all visible pixels.
                QRect drawn;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x) {
                        if (qAlpha(picture.pixel(x, y)) != 0)
                            drawn |= QRect(x, y, 1, 1);
                    }
                }
                // toAlignedRect() rounds outwards, so a partly covered pixel still counts as
                // inside. The isEmpty() test is needed because QRect::contains() is false for a
                // null rectangle.
                EXPECT_TRUE(reach.toAlignedRect().contains(drawn) || drawn.isEmpty())
                    << share << ": drawn " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                    << drawn.height();
                if (share == 0.0)
                    EXPECT_TRUE(reach.isEmpty());
            }
        }
    }
}

TEST(PetalShowerRules, DarkWinterFlakesHaveNoShade)
{
    QList<AirbornePetal> flakes;
    for (const int tint : {0, 1}) {
        AirbornePetal flake = sample();
        flake.size = 16;
        flake.tint = tint;
        // Puts the two flakes at heights 60 and 120, so that they do not cover each other.
        flake.y = 60 + 60 * tint;
        flakes.append(flake);
    }
    for (const bool dark : {false, true}) {
        QImage picture(400, 300, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // 6.21 is the full winter length, 4.6 × 1.35. Both passes use the night tints, so only the
        // `dark` flag can make a difference.
        PetalShower::draw(flakes, 0.6, 6.21, Style::shower, Season::winter, PetalShower::nightTints(), dark, painter,
                          {400, 300});
        painter.end();
        int shaded = 0;
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = QColor::fromRgba(picture.pixel(x, y));
                drawn += colour.alpha() > 0 ? 1 : 0;
                // A visible pixel counts as shade when its red exceeds its blue by more than 8:
                // red 200 with blue 191 counts, with blue 192 it does not.
                shaded += colour.alpha() > 0 && colour.red() - colour.blue() > 8 ? 1 : 0;
            }
        }
        // Makes sure that flakes were drawn at all; otherwise a blank picture would pass as one
        // without shade.
        EXPECT_GT(drawn, 100);
        EXPECT_EQ(shaded > 0, !dark) << "dark " << dark;
    }
}

TEST_F(PetalShowerTest, TheFirstValueAndStillMotionStartNothing)
{
    // Created with trigger 5: the value a shower is born with is not a change, so it starts
    // nothing.
    const auto first = make(u""_s, 14, 5);
    ASSERT_TRUE(first);
    EXPECT_FALSE(shower->running());
    EXPECT_EQ(clock.pending(), 0);
    const auto still = make(u"EnvironmentValues.animationsOff: true"_s, 14);
    ASSERT_TRUE(still);
    shower->setTrigger(1);
    EXPECT_FALSE(shower->running());
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(PetalShowerTest, AShowerEndsAfterItsLengthOnItsClock)
{
    const struct
    {
        QString environment;
        int count;
        qsizetype particles;
        double length;
    } rows[] = {
        {u""_s, 14, 14, 4.6},
        {u"EnvironmentValues.season: \"autumn\""_s, 14, 14, 5.29},
        {u"EnvironmentValues.season: \"winter\"; EnvironmentValues.quickAnimations: true"_s, 14, 7, 3.78},
        {u"EnvironmentValues.quickAnimations: true"_s, 0, 3, 2.8},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.environment.toStdString());
        const auto root = make(row.environment, row.count);
        ASSERT_TRUE(root);
        shower->setTrigger(1);
        ASSERT_TRUE(shower->running());
        EXPECT_EQ(shower->petals().size(), row.particles);
        EXPECT_NEAR(shower->length(), row.length, 1e-9);
        // Stops just short of the end and then covers the rest: for 4.6 the shower still runs at
        // 4.59 and is over at 4.6.
        clock.advance(row.length - 0.01);
        EXPECT_TRUE(shower->running());
        clock.advance(0.01);
        EXPECT_FALSE(shower->running());
    }
    // No particles at full motion: nothing runs and nothing waits.
    const auto empty = make(u""_s, 0);
    ASSERT_TRUE(empty);
    // Compared with the number before the trigger, not with zero, so entries left by the rows
    // above do not matter.
    const qsizetype waiting = clock.pending();
    shower->setTrigger(1);
    EXPECT_FALSE(shower->running());
    EXPECT_EQ(clock.pending(), waiting);
}

TEST_F(PetalShowerTest, ANewTriggerReplacesARunningShower)
{
    const auto root = make(u""_s, 14);
    ASSERT_TRUE(root);
    shower->setTrigger(1);
    // Copied, because the second trigger replaces the list it comes from.
    const AirbornePetal firstOfOld = shower->petals().first();
    clock.advance(2);
    shower->setTrigger(2);
    ASSERT_TRUE(shower->running());
    EXPECT_NE(shower->petals().first().phase, firstOfOld.phase);
    // The first shower's end passes and leaves the new one in the air until its own end.
    clock.advance(2.6);
    EXPECT_TRUE(shower->running());
    EXPECT_EQ(shower->petals().size(), 14);
    // The second shower began at 2 and lasts 4.6, so it ends at 6.6, which is 2 + 2.6 + 2.
    clock.advance(2);
    EXPECT_FALSE(shower->running());
}

TEST(PetalShowerGallery, DrawsSeededShowersHalfWayInEverySeasonAndLook)
{
    const QDir gallery(test::galleryFolder());
    for (const Style style : allStyles) {
        for (const Season season : allSeasons) {
            // Restarted for each style and season, and the petals are shared by both looks, so a
            // light and a dark picture show the same particles.
            std::mt19937 random(11);
            QList<AirbornePetal> petals;
            for (int i = 0; i < 14; ++i)
                petals.append(PetalShower::petal(style, false, random));
            const double length = PetalShower::lengthOf(style, season, false);
            for (const bool dark : {false, true}) {
                QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
                // 800 × 600 pixels at ratio 2 give the 400 × 300 logical area passed to draw().
                picture.setDevicePixelRatio(2);
                picture.fill(dark ? QColor(0x26, 0x23, 0x1f) : QColor(0xf6, 0xf1, 0xe7));
                QPainter painter(&picture);
                PetalShower::draw(petals, length / 2, length, style, season,
                                  dark ? PetalShower::nightTints() : PetalShower::dayTints(), dark, painter,
                                  {400, 300});
                painter.end();
                // named() puts a space between style and season, which the last step turns into a
                // hyphen, as in petal-shower-spring-dark.png.
                const QString file = u"petal-%1-%2.png"_s.arg(QString::fromStdString(named(style, season)))
                                         .arg(dark ? u"dark"_s : u"light"_s)
                                         .replace(u' ', u'-');
                EXPECT_TRUE(picture.save(gallery.filePath(file)));
            }
        }
    }
}
