// The keepsakes' palette of six colours and their blossom mark.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

// The colours are sRGB constants made once when the library loads; any thread may read them. blossom() draws on the
// caller's painter, on the caller's thread.
namespace pellam::Ink {

extern const QColor paper;     // backgrounds of film frames and journal pages
extern const QColor sumi;      // titles, headings, rules and the route line
extern const QColor plum;      // subtitles, date lines, route day labels
extern const QColor rose;      // the route's rings and stop dots
extern const QColor muted;     // small print
extern const QColor vermilion; // the route's day markers

extern const QColor petal; // the blossom's own two colours
extern const QColor heart;

// Where the blossom's circles lie: five petals of diameter r, centred 0.6 r from the centre at 90°, 162°, 234°,
// 306° and 18° (anticlockwise as seen, in a painter whose y grows downwards), and a heart of diameter 0.44 r.
struct Blossom
{
    QList<QRectF> petals;
    QRectF heart;
};
Blossom blossomShape(QPointF centre, qreal radius);

// Paints the mark at `centre` under the painter's current opacity, clip and transform; leaves the brush at the
// heart's colour and no pen.
void blossom(QPainter &painter, QPointF centre, qreal radius);

} // namespace pellam::Ink
