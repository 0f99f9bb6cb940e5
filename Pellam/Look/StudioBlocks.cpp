// The building blocks' rules.
#include "Look/StudioBlocks.h"

#include "Look/Localized.h"
#include "Look/Palette.h"

#include <QLocale>

#include <algorithm>

namespace pellam {
namespace {

// Works out the colours, measures and texts of titles, cards, pills and seals from their state
// alone, keeping nothing between calls. Colours come from the palette by name for light or dark,
// apart from the seal's own two reds. Cards and plain pills share one rule for their edge, which
// gets stronger when no shadow is drawn. Titles are translated when their shown texts are asked
// for, unless they were built from an already translated template.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor studio(const char *name, bool dark)
{
    return Palette::color(QString::fromLatin1(name), dark);
}

// The edge of a light surface: beside its shadow a faint hairline or a translucent accent; without the shadow the
// edge alone must stand out from the page, so the hairline takes the secondary ink and the accent is drawn solid.
QColor edge(bool accented, qreal accentOpacity, bool shadowDrawn, bool dark)
{
    if (accented)
        return withOpacity(studio("accent", dark), shadowDrawn ? accentOpacity : 1);
    return studio(shadowDrawn ? "cardBorder" : "muted", dark);
}

} // namespace

MixedTitle MixedTitle::around(const QString &templateText, const QString &accent, qreal size)
{
    // The template is translated whole, before the split, so a translation may move the "%@".
    // "Sort %@ now" gives "Sort " and " now"; a text without "%@" gives one piece and an empty
    // `after`.
    const QStringList pieces = localized(templateText).split(QStringLiteral("%@"));
    // The final `true` marks the pieces as translated, so they are not looked up a second time;
    // the `false` before it keeps the accent as it is.
    return {pieces.value(0), accent, pieces.mid(1).join(QString()), size, false, true};
}

QString MixedTitle::shownBefore() const
{
    return translated ? before : localized(before);
}

QString MixedTitle::shownAccent() const
{
    return localizesAccent ? localized(accent) : accent;
}

QString MixedTitle::shownAfter() const
{
    return translated ? after : localized(after);
}

QString capsText(const QString &text)
{
    // Translation comes first because the lookup needs the text in its original case.
    return localized(text).toUpper();
}

CardLook CardLook::of(bool highlighted, bool dark, bool shadowDrawn)
{
    const QColor border = edge(highlighted, 0.55, shadowDrawn, dark);
    if (highlighted)
        return {border, 1.5, studio("shadow", dark), 16, 6};
    return {border, 1, studio("shadow", dark), 9, 3};
}

PillLook PillLook::of(const PillState &state, qreal textScale, bool dark)
{
    PillLook look{};
    // Only the font follows the text scale: a large pill at 1.12 has 14.5 × 1.12 = 16.24 points,
    // while its height stays 40.
    look.fontSize = (state.large ? 14.5 : 13) * textScale;
    look.padding = state.large ? 22 : 16;
    look.height = state.large ? 40 : 32;
    look.label = studio(state.prominent ? "onInk" : "ink", dark);
    look.fill = studio(state.prominent ? "ink" : "card", dark);
    // A prominent pill is filled with ink and gets no visible edge, with or without a shadow.
    if (state.prominent)
        look.border = Qt::transparent;
    else
        look.border = edge(state.hovering, 0.5, state.shadowDrawn, dark);
    look.shadow = studio("shadow", dark);
    // Pressed wins over hovering: a pill pressed under the pointer has radius 2, not 10.
    look.shadowRadius = state.pressed ? 2 : state.hovering ? 10 : 6;
    look.shadowY = state.hovering ? 4 : 2;
    look.opacity = state.enabled ? 1 : 0.45;
    look.scale = state.pressed ? 0.96 : 1;
    // The pill rises only while it can be clicked and is not held down; pressing drops it back to
    // 0.
    look.lift = state.hovering && state.enabled && !state.pressed ? -1 : 0;
    return look;
}

SealLook SealLook::of(const QString &text, qreal size, bool landed, bool dark)
{
    SealLook look{};
    look.color = dark ? QColor::fromRgbF(0.89f, 0.36f, 0.3f) : QColor::fromRgbF(0.78f, 0.2f, 0.16f);
    look.radius = 0.2 * size;
    look.inset = 0.1 * size;
    look.innerRadius = 0.14 * size;
    // The floor of 0.6 takes over below size 12: at size 10 the share would be 0.5.
    look.borderWidth = std::max(0.05 * size, 0.6);
    look.fontSize = 0.56 * size;
    // Before landing the seal is turned further, nearly twice as large and fully transparent, so
    // moving to the landed pose looks like a stamp coming down.
    look.rotation = landed ? -6 : -16;
    look.scale = landed ? 1 : 1.9;
    look.opacity = landed ? 1 : 0;
    // The character 済 is announced as the translated "Done"; any other text serves as its own
    // name.
    look.accessibleName = text == QStringLiteral("済") ? localized(QStringLiteral("Done")) : text;
    return look;
}

QString rollingNumberText(int value)
{
    return QLocale().toString(value);
}

} // namespace pellam
