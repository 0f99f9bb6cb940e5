// Fonts are sized against the device's resolution so that a size means one unit of the device.
#include "Occasions/KeepsakeText.h"

#include "Foundation/FaceNames.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace pellam::KeepsakeText {

QFont font(const Style &style, const QPaintDevice *device)
{
    QFont result;
    if (const auto face = FaceNames::face(QString::fromLatin1(style.face))) {
        result = QFont(face->family);
        result.setWeight(face->weight);
    }
    result.setPointSizeF(style.size * 72.0 / device->logicalDpiY());
    result.setKerning(true);
    // Shaped CJK faces swap in digit glyphs the PDF's text map can't name; plain Latin lines need no shaping.
    result.setStyleStrategy(QFont::PreferNoShaping);
    result.setLetterSpacing(QFont::AbsoluteSpacing, style.kern);
    return result;
}

qreal width(const QString &text, const Style &style, const QPaintDevice *device)
{
    return QFontMetricsF(font(style, device), device).horizontalAdvance(text);
}

void draw(QPainter &painter, const QString &text, const Style &style, QPointF start)
{
    painter.setFont(font(style, painter.device()));
    painter.setPen(style.colour);
    painter.drawText(start, text);
}

void centred(QPainter &painter, const QString &text, const Style &style, qreal middleX, qreal baseline)
{
    draw(painter, text, style, {middleX - width(text, style, painter.device()) / 2, baseline});
}

void ending(QPainter &painter, const QString &text, const Style &style, qreal endX, qreal baseline)
{
    draw(painter, text, style, {endX - width(text, style, painter.device()), baseline});
}

} // namespace pellam::KeepsakeText
