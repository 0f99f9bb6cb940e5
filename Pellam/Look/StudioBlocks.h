// The rules of the building blocks, apart from their drawing: what a title, label, card, pill, seal and counter
// show and their measures in each state. Pure functions of their inputs; main thread (they read the translations).
#pragma once

#include <QColor>
#include <QString>

namespace pellam {

// A title in two voices: the plain `before` and `after` in the heavy serif, the `accent` in the light serif.
struct MixedTitle
{
    QString before;
    QString accent;
    QString after;
    qreal size = 0;
    bool localizesAccent = true;
    bool translated = false;

    // From a template with one "%@": the pieces are localised here, the accent is data. Without "%@" the accent
    // ends the title; with several, the pieces after the first "%@" are joined and one accent is shown.
    static MixedTitle around(const QString &templateText, const QString &accent, qreal size);

    // The three texts as shown.
    QString shownBefore() const;
    QString shownAccent() const;
    QString shownAfter() const;
    // Point size of the accent: 1.04 times the plain size.
    qreal accentSize() const { return size * 1.04; }
};

// Small capitals: the localised text upper-cased by the default Unicode mapping, whatever the locale.
QString capsText(const QString &text);

struct CardLook
{
    QColor border;
    qreal borderWidth;
    QColor shadow;
    qreal shadowRadius;
    qreal shadowY;

    // `shadowDrawn` is false where the renderer draws no effects (the software renderer): there the border alone
    // parts the card from the page, at 3:1 or more.
    static CardLook of(bool highlighted, bool dark, bool shadowDrawn);
};

struct PillState
{
    bool prominent = false;
    bool large = false;
    bool hovering = false;
    bool pressed = false;
    bool enabled = true;
    // False where the renderer draws no effects (the software renderer): a plain pill's border then parts it from
    // the page on its own, at 3:1 or more.
    bool shadowDrawn = true;
};

struct PillLook
{
    qreal fontSize; // points, already times the text scale
    qreal padding;  // each side
    qreal height;
    QColor label;
    QColor fill;
    QColor border;
    QColor shadow;
    qreal shadowRadius;
    qreal shadowY;
    qreal opacity;
    qreal scale;
    qreal lift; // vertical offset: negative is up

    static PillLook of(const PillState &state, qreal textScale, bool dark);
};

struct SealLook
{
    QColor color;
    qreal radius;
    qreal inset;
    qreal innerRadius;
    qreal borderWidth;
    qreal fontSize;
    // The pose: landed (still or stamped) or before the stamp.
    qreal rotation; // degrees, clockwise
    qreal scale;
    qreal opacity;
    QString accessibleName;

    static SealLook of(const QString &text, qreal size, bool landed, bool dark);
};

// A count as the current locale writes it, with its grouping separators.
QString rollingNumberText(int value);

} // namespace pellam
