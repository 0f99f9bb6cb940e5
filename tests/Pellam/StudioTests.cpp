// The palette, springs, typefaces, display settings, interface texts and symbols of the look kit.
#include "Insights/InsightKind.h"
#include "Look/DesktopSettings.h"
#include "Look/DisplaySettings.h"
#include "Look/Localized.h"
#include "Look/Palette.h"
#include "Look/Spring.h"
#include "Look/Studio.h"
#include "Look/Symbols.h"
#include "Look/Typefaces.h"
#include "Platform/SettingsPortal.h"

#include <QCoreApplication>
#include <QDBusVariant>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace pellam;

namespace {

// Holds the look kit's tables and small rules to values written out here: colours, springs, text
// scales, raw names, font families and symbol glyphs. hex() drops the opacity, so the palette
// tests check alpha on its own. The colour, spring and category tables are compared by size first,
// so something added to the kit fails until it has a row. Desktop settings are fed by hand through
// apply(). The text cache is watched through a translator that counts what reaches it, and its
// size is compared with an earlier reading.
QString hex(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace

TEST(Palette, LightAndDarkPairs)
{
    const struct
    {
        const char *name;
        const char *light;
        const char *dark;
    } rows[] = {
        {"canvasTop", "#F6F2EA", "#1C1A17"},  {"canvasBottom", "#F1EBDF", "#191714"},
        {"glow", "#EFE2CC", "#2B261E"},       {"ink", "#2A2723", "#EEE8DC"},
        {"serif", "#94602A", "#E2B47A"},      {"accent", "#A9692E", "#D6A15E"},
        {"accentText", "#8E561F", "#D6A15E"}, {"petalTip", "#EED39A", "#E9C27A"},
        {"petalBase", "#B27A2C", "#8A5A22"},  {"muted", "#6E675A", "#B5AC9C"},
        {"card", "#FBF9F4", "#26231F"},       {"onInk", "#FBF9F4", "#1C1A17"},
        {"cardBorder", "#E4DCCB", "#393530"}, {"shadow", "#3A2A16", "#000000"},
        {"done", "#186A45", "#6BCF95"},       {"vermilion", "#C8332A", "#E35D4E"},
        {"slot", "#EDE6D7", "#2D2924"},
    };
    ASSERT_EQ(Palette::colors().size(), std::size(rows));
    for (const auto &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(hex(Palette::color(name, false)), QLatin1StringView(row.light));
        EXPECT_EQ(hex(Palette::color(name, true)), QLatin1StringView(row.dark));
        EXPECT_EQ(Palette::resolved(true).value(name).value<QColor>(), Palette::color(name, true));
        EXPECT_NEAR(Palette::color(name, false).alphaF(), name == u"shadow" ? 0.07 : 1.0, 0.001);
    }
    // An unknown name gives an invalid colour rather than a fallback that could pass for a real
    // one.
    EXPECT_FALSE(Palette::color(u"nothing", false).isValid());
}

TEST(Palette, UsesTheLowTwentyFourBitsOnly)
{
    // The top bytes, FF and 7F, must not leak into the channels: the light value reads 2A, 27, 23
    // as 42, 39, 35 and is fully opaque.
    const ColorPair ink{0xFF2A2723, 0x7FEEE8DC};
    const QColor light = ink.resolved(false);
    EXPECT_EQ(light.red(), 42);
    EXPECT_EQ(light.green(), 39);
    EXPECT_EQ(light.blue(), 35);
    EXPECT_EQ(light.alpha(), 255);
    const QColor dark = ink.resolved(true);
    EXPECT_EQ(dark.red(), 238);
    EXPECT_EQ(dark.green(), 232);
    EXPECT_EQ(dark.blue(), 220);
}

TEST(Palette, ShadowIsSeventhOpacity)
{
    const QColor dark = Palette::color(u"shadow", true);
    EXPECT_EQ(hex(dark), "#000000");
    // An alpha kept in eight bits still passes: 0.07 rounds to 18 / 255 = 0.0706, within the 0.001
    // allowed.
    EXPECT_NEAR(dark.alphaF(), 0.07, 0.001);
    const QColor light = Palette::color(u"shadow", false);
    EXPECT_EQ(hex(light), "#3A2A16");
    EXPECT_NEAR(light.alphaF(), 0.07, 0.001);
}

TEST(Springs, FollowTheDampedOscillator)
{
    const struct
    {
        const char *name;
        double response;
        double damping;
    } rows[] = {{"settle", 0.55, 0.84}, {"snap", 0.32, 0.78},  {"float", 0.48, 0.86}, {"gentle", 0.45, 0.92},
                {"pageIn", 0.46, 0.92}, {"bloom", 0.62, 0.74}, {"bounce", 0.36, 0.6}};
    // The order counts as well as the names: a curve is made from its index, and the overshoot
    // check at the end takes bounce by its place, 6.
    const auto springs = Springs::all();
    ASSERT_EQ(springs.size(), std::size(rows));
    for (int index = 0; index < int(std::size(rows)); ++index) {
        SCOPED_TRACE(rows[index].name);
        EXPECT_STREQ(springs[index].name, rows[index].name);
        // The response is the period of the undamped swing in seconds, so snap at 0.32 turns at
        // about 19.6 radians a second. The damping has to stay below 1, or the damped frequency is
        // zero or undefined and the formula below divides by it.
        const double omega = 2 * std::numbers::pi / rows[index].response;
        const double zeta = rows[index].damping;
        const double damped = omega * std::sqrt(1 - zeta * zeta);
        const SpringCurve curve(index, nullptr);
        const double seconds = curve.duration() / 1000.0;
        for (int step = 0; step < 20; ++step) {
            const double progress = step / 20.0;
            const double t = progress * seconds;
            // Position of a spring let go at rest from 0 towards 1. The sine term makes the
            // starting speed zero, and the decaying factor brings the swing down to the target.
            const double expected =
                1 - std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
            EXPECT_NEAR(curve.easing().valueForProgress(progress), expected, 0.002) << "at step " << step;
        }
        // The formula only nears 1, so the curve has to close the last gap itself; otherwise an
        // animation would stop slightly off its end value.
        EXPECT_EQ(curve.easing().valueForProgress(1.0), 1.0);
        // The animation ends once the swing stays within a thousandth of the target.
        EXPECT_LT(std::exp(-zeta * omega * seconds) / std::sqrt(1 - zeta * zeta), 0.0015);
    }
    // An under-damped spring overshoots: the stamp of the seal bounces.
    EXPECT_GT(Springs::all()[6].spring.position(0.2), 1.0);
}

TEST(Studio, TextScaleOfTheStoredTextSize)
{
    EXPECT_DOUBLE_EQ(Studio::textScaleFor(u"small"), 0.92);
    EXPECT_DOUBLE_EQ(Studio::textScaleFor(u"standard"), 1.0);
    EXPECT_DOUBLE_EQ(Studio::textScaleFor(u"large"), 1.12);
    EXPECT_DOUBLE_EQ(Studio::textScaleFor(u"huge"), 1.0);
    EXPECT_EQ(Studio::instance()->springs().keys().size(), 7);
}

TEST(DisplaySettings, RawValuesAreTheCaseNames)
{
    EXPECT_EQ(Motion::allCases().size(), 3u);
    EXPECT_EQ(Motion(Motion::full).rawValue(), "full");
    EXPECT_EQ(Motion::fromRawValue(u"quick"), Motion::quick);
    EXPECT_EQ(Motion::fromRawValue(u"off"), Motion::off);
    // Matching is case-sensitive, and a name that fits no case gives no value rather than a
    // default.
    EXPECT_FALSE(Motion::fromRawValue(u"Quick").has_value());
    EXPECT_EQ(Appearance::allCases()[0], Appearance::system);
    EXPECT_EQ(Appearance(Appearance::dark).rawValue(), "dark");
    EXPECT_EQ(Appearance::fromRawValue(u"light"), Appearance::light);
    EXPECT_FALSE(Appearance::fromRawValue(u"").has_value());
}

TEST(DesktopSettings, ReadsTheColourSchemeAndAnimationSwitch)
{
    DesktopSettings settings;
    // Nothing answers in a test: light, animations on.
    EXPECT_FALSE(settings.prefersDark());
    EXPECT_TRUE(settings.animationsEnabled());
    int changes = 0;
    QObject::connect(&settings, &DesktopSettings::changed, [&changes] { ++changes; });
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    // The value comes once wrapped in a QDBusVariant and once as a bare number, and both forms
    // have to be understood. 1 means dark; 2 and 0 do not.
    settings.apply(appearance, QStringLiteral("color-scheme"), QVariant::fromValue(QDBusVariant(uint(1))));
    EXPECT_TRUE(settings.prefersDark());
    settings.apply(appearance, QStringLiteral("color-scheme"), uint(2));
    EXPECT_FALSE(settings.prefersDark());
    settings.apply(gnome, QStringLiteral("enable-animations"), false);
    EXPECT_FALSE(settings.animationsEnabled());
    // A text that is no switch value puts the animations back on after they were off, which is one
    // more change.
    settings.apply(gnome, QStringLiteral("enable-animations"), QStringLiteral("nonsense"));
    EXPECT_TRUE(settings.animationsEnabled());
    settings.apply(gnome, QStringLiteral("font-name"), QStringLiteral("Cantarell 11"));
    // Dark on, dark off, animations off and animations on make four; the font name is not followed
    // here and adds none.
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(SettingsPortal::isDarkScheme(uint(0)));
    EXPECT_FALSE(SettingsPortal::isDarkScheme(QStringLiteral("dark")));
}

namespace {

// Counts the look-ups that reach the translations; translates one text.
class CountingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        ++lookups;
        if (QByteArrayView(context) == "Quillory" && QByteArrayView(source) == "Today")
            return QStringLiteral("Heute");
        // A null string tells Qt that this translator has no such text, so the source text is
        // shown in the end.
        return {};
    }
    // A QTranslator with no loaded file calls itself empty, and Qt sends no language change for an
    // empty one when it is installed.
    bool isEmpty() const override { return false; }
    mutable int lookups = 0;
};

} // namespace

TEST(Localized, LooksUpEachTextOnceAndNeverTheEmptyText)
{
    CountingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Read after the translator is installed, so the counts below start from whatever the cache
    // holds at that moment.
    const qsizetype before = LocalizedCache::size();
    EXPECT_EQ(localized(QString()), QString());
    EXPECT_EQ(translator.lookups, 0);
    EXPECT_EQ(LocalizedCache::size(), before);

    EXPECT_EQ(localized(QStringLiteral("Today")), "Heute");
    EXPECT_EQ(localized(QStringLiteral("Today")), "Heute");
    EXPECT_EQ(translator.lookups, 1);
    // A text without a translation is shown as it is, and cached all the same.
    EXPECT_EQ(localized(QStringLiteral("Sorted just now")), "Sorted just now");
    EXPECT_EQ(localized(QStringLiteral("Sorted just now")), "Sorted just now");
    EXPECT_EQ(translator.lookups, 2);
    // The empty text and the repeated calls add nothing; one entry for each of the two texts is
    // left.
    EXPECT_EQ(LocalizedCache::size(), before + 2);
    QCoreApplication::removeTranslator(&translator);
}

TEST(Localized, NamesTheLinuxCounterparts)
{
    EXPECT_EQ(localized(QStringLiteral("Show in Finder")), "Show in File Manager");
    EXPECT_EQ(localized(QStringLiteral("Apple Intelligence")), "the local language model");
    EXPECT_EQ(localized(QStringLiteral("Mac")), "computer");
    EXPECT_EQ(localized(QStringLiteral("\u2318")), "Ctrl");
    // Only a whole text is exchanged: the same words inside a longer one stay as they are.
    EXPECT_EQ(linuxWording(QStringLiteral("Show in Finder later")), "Show in Finder later");
}

TEST(Typefaces, MapsThePostScriptNames)
{
    EXPECT_EQ(Typefaces::family(u"HiraMinProN-W3"), "Noto Serif CJK JP");
    EXPECT_EQ(Typefaces::family(u"HiraMinProN-W6"), "Noto Serif CJK JP");
    EXPECT_EQ(Typefaces::family(u"HiraginoSans-W4"), "Noto Sans CJK JP");
    EXPECT_EQ(Typefaces::family(u"HiraginoSans-W5"), "Noto Sans CJK JP");
    EXPECT_EQ(Typefaces::family(u"HiraginoSans-W6"), "Noto Sans CJK JP");
    EXPECT_EQ(Typefaces::family(u"Helvetica"), QString());
}

TEST(Symbols, EveryCategoryHasAGlyph)
{
    const struct
    {
        FileCategory category;
        const char *symbol;
        char32_t codePoint;
    } rows[] = {
        {FileCategory::invoice, "dollarsign.circle.fill", 0xF041},
        {FileCategory::receipt, "dollarsign.circle.fill", 0xF041},
        {FileCategory::bankStatement, "building.columns.fill", 0xE84F},
        {FileCategory::taxDocument, "percent", 0xEB58},
        {FileCategory::contract, "signature", 0xE746},
        {FileCategory::idDocument, "person.text.rectangle.fill", 0xEA67},
        {FileCategory::ticket, "airplane", 0xE539},
        {FileCategory::resume, "person.crop.square.fill", 0xE851},
        {FileCategory::studyMaterial, "graduationcap.fill", 0xE80C},
        {FileCategory::document, "doc.text.fill", 0xE873},
        {FileCategory::screenshot, "camera.viewfinder", 0xE3B4},
        {FileCategory::photo, "photo.fill", 0xE410},
        {FileCategory::graphic, "paintpalette.fill", 0xE40A},
        {FileCategory::spreadsheet, "tablecells.fill", 0xE265},
        {FileCategory::presentation, "rectangle.on.rectangle.angled.fill", 0xE41B},
        {FileCategory::ebook, "book.fill", 0xEA19},
        {FileCategory::installer, "shippingbox.fill", 0xE1A1},
        {FileCategory::archive, "archivebox.fill", 0xE149},
        {FileCategory::audio, "waveform", 0xE1B8},
        {FileCategory::video, "play.rectangle.fill", 0xF06A},
        {FileCategory::code, "chevron.left.forwardslash.chevron.right", 0xE86F},
        {FileCategory::other, "doc.fill", 0xE24D},
    };
    // Compared with the enum's own count, so a category added there fails here until it has a row.
    ASSERT_EQ(std::size(rows), size_t(FileCategory::count));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.symbol);
        EXPECT_EQ(symbol(row.category), QLatin1StringView(row.symbol));
        EXPECT_EQ(Symbols::glyph(symbol(row.category)), QString::fromUcs4(&row.codePoint, 1));
    }
    EXPECT_EQ(Symbols::glyph(u"folder.fill"), QString(QChar(0xE2C7)));
    // An unknown symbol gives an empty text rather than some other glyph, which lets the next test
    // take emptiness as the sign of a missing one.
    EXPECT_EQ(Symbols::glyph(u"no.such.symbol"), QString());
    EXPECT_EQ(Studio::instance()->categorySymbol(QStringLiteral("ticket")), "airplane");
}

TEST(Symbols, EveryInsightKindHasAGlyph)
{
    for (const InsightKind kind : InsightKind::allCases())
        EXPECT_FALSE(Symbols::glyph(kind.symbol()).isEmpty()) << kind.symbol().toStdString();
}
