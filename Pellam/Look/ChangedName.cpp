// Shortening and drawing a three-piece file name.
#include "Look/ChangedName.h"

#include "Foundation/UnicodeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace pellam {

namespace {

const QString ellipsis = QStringLiteral("\u2026");

// The text of `parts` from `first` for `count` clusters.
QString joined(const QStringList &parts, qsizetype first, qsizetype count)
{
    QString text;
    for (qsizetype n = first; n < first + count; ++n)
        text += parts[n];
    return text;
}

} // namespace

ChangedName::ChangedName(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
    // Sets the implicit size from the start, even if no property is ever assigned.
    relayout();
}

// Cuts the middle out of a name that is too wide, finding by binary search how many clusters can
// stay, then works out where the marked part lies in the shortened text. With "abc", "de" and
// "fgh" and room for five clusters the result is "abc…gh".
ChangedName::Shortened ChangedName::shorten(const QString &before, const QString &marked, const QString &after,
                                            const QFont &font, qreal width)
{
    const QString whole = before + marked + after;
    const QFontMetricsF metrics(font);
    Shortened shown{whole, before.size(), marked.size()};
    if (metrics.horizontalAdvance(whole) <= width)
        return shown;
    // Cutting between grapheme clusters keeps a letter with its combining marks, or a joined
    // emoji, in one piece.
    const QStringList clusters = graphemes(whole);
    const auto made = [&](qsizetype kept) {
        // An odd count gives the extra cluster to the head: of 5 kept, 3 lead and 2 trail.
        const qsizetype head = (kept + 1) / 2;
        return joined(clusters, 0, head) + ellipsis + joined(clusters, clusters.size() - kept / 2, kept / 2);
    };
    // The most clusters that fit; none leaves the "…" alone.
    qsizetype low = 0;
    // The whole name is already known not to fit, so at least one cluster has to go.
    qsizetype high = clusters.size() - 1;
    while (low < high) {
        // Rounds up, because with low 4 and high 5 a middle of 4 that fits would leave low
        // unchanged and the loop would never end.
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(made(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Back from clusters to QString positions, which is what the mark range and the text formats
    // count in.
    const qsizetype headLength = joined(clusters, 0, (low + 1) / 2).size();
    const qsizetype tailStart = whole.size() - joined(clusters, clusters.size() - low / 2, low / 2).size();
    const auto isMarked = [&](qsizetype at) { return at >= before.size() && at < before.size() + marked.size(); };
    // Head, "…", tail: the marked characters stay together, with the "…" among them when it took some.
    QList<bool> marks;
    for (qsizetype at = 0; at < headLength; ++at)
        marks.append(isMarked(at));
    // True when the marked range overlaps the removed one, from headLength to tailStart. In
    // "abc…gh" the marked "de" spans 3 to 5 and the removed part 3 to 6, so the "…" carries the
    // mark: markStart 3, markLength 1.
    shown.cutMarked = !marked.isEmpty() && before.size() < tailStart && before.size() + marked.size() > headLength;
    marks.append(shown.cutMarked);
    for (qsizetype at = tailStart; at < whole.size(); ++at)
        marks.append(isMarked(at));
    shown.text = made(low);
    shown.cut = headLength;
    // The marks form one unbroken run, since a marked part reaching into both head and tail also
    // marks the "…" between them. A start and a count therefore describe it fully.
    shown.markStart = marks.indexOf(true) < 0 ? 0 : marks.indexOf(true);
    shown.markLength = marks.count(true);
    return shown;
}

void ChangedName::setBefore(const QString &value)
{
    if (value == m_before)
        return;
    m_before = value;
    emit textChanged();
    relayout();
}

void ChangedName::setMarked(const QString &value)
{
    if (value == m_marked)
        return;
    m_marked = value;
    emit textChanged();
    relayout();
}

void ChangedName::setAfter(const QString &value)
{
    if (value == m_after)
        return;
    m_after = value;
    emit textChanged();
    relayout();
}

// The font, like the three texts, changes what fits and needs a new layout; the colours and the
// strike only need a repaint.
void ChangedName::setFont(const QFont &value)
{
    if (value == m_font)
        return;
    m_font = value;
    emit lookChanged();
    relayout();
}

void ChangedName::setColor(const QColor &value)
{
    if (value == m_color)
        return;
    m_color = value;
    emit lookChanged();
    update();
}

void ChangedName::setMarkColor(const QColor &value)
{
    if (value == m_markColor)
        return;
    m_markColor = value;
    emit lookChanged();
    update();
}

void ChangedName::setStruck(bool value)
{
    if (value == m_struck)
        return;
    m_struck = value;
    emit lookChanged();
    update();
}

void ChangedName::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // relayout sets the implicit size, which can resize the item and lead back here. Moves that
    // keep the size need no new layout.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void ChangedName::relayout()
{
    const QFontMetricsF metrics(m_font);
    // Rounded up so that an item at its implicit width has room for the whole name.
    setImplicitWidth(std::ceil(metrics.horizontalAdvance(m_before + m_marked + m_after)));
    setImplicitHeight(std::ceil(metrics.height()));
    // Before the item has a width it draws whole.
    const qreal room = width() > 0 ? width() : implicitWidth();
    const QString was = m_shown.text;
    m_shown = shorten(m_before, m_marked, m_after, m_font, room);
    if (m_shown.text != was)
        emit shownChanged();
    // Repaints even when the text is the same, since the marked range may have moved within it.
    update();
}

void ChangedName::paint(QPainter *painter)
{
    // Struck on a copy, so m_font stays the font that shorten measures with.
    QFont font = m_font;
    font.setStrikeOut(m_struck);
    QTextLayout layout(m_shown.text, font);
    QTextCharFormat plain;
    plain.setForeground(m_color);
    QList<QTextLayout::FormatRange> formats{{0, int(m_shown.text.size()), plain}};
    // Without a valid mark colour the whole name is drawn in m_color.
    if (m_markColor.isValid() && m_shown.markLength > 0) {
        QTextCharFormat mark;
        mark.setForeground(m_markColor);
        formats.append({int(m_shown.markStart), int(m_shown.markLength), mark});
    }
    layout.setFormats(formats);
    // One line whatever the shaping says: a word past the end is cut off by the item, never wrapped out of sight.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::max(width(), implicitWidth()) + 1);
    layout.endLayout();
    painter->setPen(m_color);
    layout.draw(painter, QPointF(0, (height() - line.height()) / 2));
}

} // namespace pellam
