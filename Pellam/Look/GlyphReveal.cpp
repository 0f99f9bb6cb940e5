// Drawing the glyph runs of a text layout one glyph at a time.
#include "Look/GlyphReveal.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace pellam {
namespace {

// One glyph taken out of its run, so that a single index can count through the whole text whatever
// runs the layout made.
struct PlacedGlyph
{
    QGlyphRun run; // the run it belongs to: font and flags
    quint32 index;
    QPointF position;
};

// The glyphs in reading order: line by line, run by run, glyph by glyph.
QList<PlacedGlyph> glyphsOf(QTextLayout &layout)
{
    QList<PlacedGlyph> glyphs;
    for (int line = 0; line < layout.lineCount(); ++line) {
        for (const QGlyphRun &run : layout.lineAt(line).glyphRuns()) {
            const auto indexes = run.glyphIndexes();
            const auto positions = run.positions();
            for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph)
                glyphs.append({run, indexes[glyph], positions[glyph]});
        }
    }
    return glyphs;
}

// Copies the run and cuts it down to one glyph, which keeps the font and flags. The opacity is
// whatever the caller has set on the painter.
void drawGlyph(QPainter &painter, const PlacedGlyph &glyph, QPointF offset)
{
    QGlyphRun single = glyph.run;
    single.setGlyphIndexes({glyph.index});
    single.setPositions({glyph.position});
    painter.drawGlyphRun(offset, single);
}

} // namespace

GlyphReveal::GlyphReveal(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GlyphReveal::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    relayout();
}

void GlyphReveal::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    // `font` shares its notify signal with `text`.
    emit textChanged();
    relayout();
}

void GlyphReveal::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void GlyphReveal::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress, m_progress))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

// Only text and font affect the implicit size, so colour and progress changes skip this and just
// repaint. The size is that of a single line.
void GlyphReveal::relayout()
{
    const QFontMetricsF metrics(m_font);
    setImplicitSize(metrics.horizontalAdvance(m_text), metrics.height());
    update();
}

qreal GlyphReveal::glyphProgress(qreal progress, int index, int count)
{
    // Gives exactly 1 at the end, free of rounding, in step with paint() drawing the whole layout
    // from there on.
    if (progress >= 1)
        return 1;
    // With 10 glyphs at progress 0.5, glyph 0 is complete, glyph 5 is at (0.5 - 0.325) / 0.35 =
    // 0.5 and glyph 9, which starts at 0.585, is still at 0. The lower bound of 1 on the count
    // avoids a division by zero.
    return std::clamp((progress - 0.65 * index / std::max(count, 1)) / 0.35, 0.0, 1.0);
}

void GlyphReveal::paint(QPainter *painter)
{
    QTextLayout layout(m_text, m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF());
    layout.endLayout();
    painter->setPen(m_color);
    // Finished text is drawn in one go, without splitting it into glyphs.
    if (m_progress >= 1) {
        layout.draw(painter, QPointF());
        return;
    }
    const QList<PlacedGlyph> glyphs = glyphsOf(layout);
    for (int index = 0; index < glyphs.size(); ++index) {
        const qreal arrived = glyphProgress(m_progress, index, int(glyphs.size()));
        if (arrived <= 0)
            continue;
        // The blur is drawn as four copies spread by the blur radius, each at a share of the opacity.
        const qreal blur = (1 - arrived) * 4;
        // Starts 4 points below the final place and reaches 0 as the glyph arrives.
        const QPointF settled(0, (1 - arrived) * 4);
        // True once a glyph is more than 0.875 arrived; from then on one sharp copy is enough.
        if (blur < 0.5) {
            painter->setOpacity(arrived);
            drawGlyph(*painter, glyphs[index], settled);
            continue;
        }
        // The copies overlap and add up: at 0.5 arrived each has opacity 0.2, together about 0.59
        // where all four cover, and each sits 1 point off the centre in x and y.
        painter->setOpacity(arrived * 0.4);
        for (QPointF spread : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
            drawGlyph(*painter, glyphs[index], settled + spread * (blur / 2));
    }
}

} // namespace pellam
