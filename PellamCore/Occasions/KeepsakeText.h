// Single lines of keepsake text in the house faces, placed by their baseline.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;
class QPaintDevice;

// Stateless; any thread that may paint (a GUI application must exist for the fonts).
namespace pellam::KeepsakeText {

// How a line looks: the house face by PostScript name, its size in the device's points (a pixel of a film frame, a
// point of a PDF page), its colour and the extra space between letters.
struct Style
{
    const char *face;
    qreal size;
    QColor colour;
    qreal kern = 0;
};

QFont font(const Style &style, const QPaintDevice *device);
qreal width(const QString &text, const Style &style, const QPaintDevice *device);

// Draws `text` as one line with its baseline starting at `start`.
void draw(QPainter &painter, const QString &text, const Style &style, QPointF start);
// Draws `text` as one line centred on `middleX`, or ending at `endX`.
void centred(QPainter &painter, const QString &text, const Style &style, qreal middleX, qreal baseline);
void ending(QPainter &painter, const QString &text, const Style &style, qreal endX, qreal baseline);

} // namespace pellam::KeepsakeText
