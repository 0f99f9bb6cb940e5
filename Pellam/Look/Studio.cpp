// The QML face of the look kit: each member hands over to the C++ rule that decides it.
#include "Look/Studio.h"

#include "Look/ChartScale.h"
#include "Look/Localized.h"
#include "Look/Palette.h"
#include "Look/Seasons.h"
#include "Look/Spring.h"
#include "Look/StudioBlocks.h"
#include "Look/Symbols.h"
#include "Look/Typefaces.h"

#include <QJSEngine>
#include <QLocale>

namespace pellam {

// Gives QML one shared object through which it reaches the look rules written in C++. The
// constructor makes a SpringCurve per named spring, keyed by the spring's name and parented to
// this object, and passes desktop changes on as its own signal. Calls from QML are forwarded to
// the rule that answers them; where a rule returns a struct, its fields are copied into a map
// whose keys are the names QML reads. The text scale is kept here and feeds the pill's font size.
Studio::Studio()
{
    const auto springs = Springs::all();
    for (int index = 0; index < int(springs.size()); ++index)
        m_springs.insert(QString::fromLatin1(springs[index].name), QVariant::fromValue(new SpringCurve(index, this)));
    connect(&m_desktop, &DesktopSettings::changed, this, &Studio::desktopChanged);
}

Studio *Studio::instance()
{
    static Studio *studio = new Studio;
    return studio;
}

Studio *Studio::create(QQmlEngine *, QJSEngine *)
{
    Studio *studio = instance();
    // An engine takes ownership of a singleton it gets from `create` unless told otherwise;
    // without this line the first engine to go would delete the object the others still use.
    QJSEngine::setObjectOwnership(studio, QJSEngine::CppOwnership);
    return studio;
}

void Studio::setTextScale(qreal scale)
{
    // A scale that is equal but for rounding emits nothing, so bindings on `textScale` are not
    // evaluated again for no change.
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    emit textScaleChanged();
}

qreal Studio::textScaleFor(QStringView textSize)
{
    if (textSize == u"small")
        return 0.92;
    if (textSize == u"large")
        return 1.12;
    return 1.0;
}

QString Studio::symbolFamily() const
{
    return QString::fromLatin1(Symbols::fontFamily);
}

QVariantMap Studio::palette(bool dark) const
{
    return Palette::resolved(dark);
}

QFont Studio::font(const QString &postScriptName, qreal pointSize, qreal tracking) const
{
    return Typefaces::font(postScriptName, pointSize, tracking);
}

QString Studio::resolvedSeason(const QString &choice) const
{
    const Season season = Season::fromRawValue(choice).value_or(Season::automatic);
    // Date and region are read at each call and nothing is cached, so the same choice can give
    // another season on a later day.
    return season.resolved(QDateTime::currentDateTime(), Season::currentRegion()).rawValue();
}

QString Studio::localized(const QString &text) const
{
    // The qualifier is needed: inside the class, plain `localized` names this method, which would
    // then call itself without end.
    return pellam::localized(text);
}

QString Studio::glyph(const QString &symbolName) const
{
    return Symbols::glyph(symbolName);
}

QString Studio::categorySymbol(const QString &categoryRawValue) const
{
    const auto category = FileCategory::fromRawValue(categoryRawValue);
    // A raw value that names no category gets the symbol of `other`, so the caller needs no check
    // of its own.
    return symbol(category.value_or(FileCategory::other));
}

// Takes the texts as shown, so translation is settled before QML sees them. The title's size is
// left out of the map, which is why both callers below pass 0 for it.
static QVariantMap titleMap(const MixedTitle &title)
{
    return {{"before", title.shownBefore()}, {"accent", title.shownAccent()}, {"after", title.shownAfter()}};
}

QVariantMap Studio::title(const QString &before, const QString &accent, const QString &after, bool localizesAccent,
                          bool translated) const
{
    return titleMap({before, accent, after, 0, localizesAccent, translated});
}

QVariantMap Studio::titleAround(const QString &templateText, const QString &accent) const
{
    return titleMap(MixedTitle::around(templateText, accent, 0));
}

QString Studio::caps(const QString &text) const
{
    return capsText(text);
}

QVariantMap Studio::card(bool highlighted, bool dark, bool shadowDrawn) const
{
    const CardLook look = CardLook::of(highlighted, dark, shadowDrawn);
    return {{"border", look.border},
            {"borderWidth", look.borderWidth},
            {"shadow", look.shadow},
            {"shadowRadius", look.shadowRadius},
            {"shadowY", look.shadowY}};
}

QVariantMap Studio::pill(bool prominent, bool large, bool hovering, bool pressed, bool enabled, bool dark,
                         bool shadowDrawn) const
{
    // The braces fill PillState by position, so their order must follow its fields. The text scale
    // is read in C++, where a QML binding does not notice it: a binding that should follow a
    // change of scale must also read `Studio.textScale` itself.
    const PillLook look = PillLook::of({prominent, large, hovering, pressed, enabled, shadowDrawn}, m_textScale, dark);
    return {{"fontSize", look.fontSize}, {"padding", look.padding},
            {"height", look.height},     {"label", look.label},
            {"fill", look.fill},         {"border", look.border},
            {"shadow", look.shadow},     {"shadowRadius", look.shadowRadius},
            {"shadowY", look.shadowY},   {"opacity", look.opacity},
            {"scale", look.scale},       {"lift", look.lift}};
}

QVariantMap Studio::seal(const QString &text, qreal size, bool landed, bool dark) const
{
    // `landed` picks one of two fixed poses; the movement between them is not computed here.
    const SealLook look = SealLook::of(text, size, landed, dark);
    return {{"color", look.color},
            {"radius", look.radius},
            {"inset", look.inset},
            {"innerRadius", look.innerRadius},
            {"borderWidth", look.borderWidth},
            {"fontSize", look.fontSize},
            {"rotation", look.rotation},
            {"scale", look.scale},
            {"opacity", look.opacity},
            {"accessibleName", look.accessibleName}};
}

QString Studio::number(int value) const
{
    return rollingNumberText(value);
}

QList<double> Studio::chartTicks(double top) const
{
    return ChartScale::ticks(top);
}

QString Studio::compactNumber(double value) const
{
    // The default locale is handed over by name, such as "de_DE".
    return ChartScale::compact(value, QLocale().name());
}

} // namespace pellam
