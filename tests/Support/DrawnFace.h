// A face drawn for the tests of the face finder and of what it adds to a photo.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace pellam::test {

// A plain frontal face as the face cascade knows one: a lit oval with dark brows, eyes, nostrils and mouth.
inline void drawFace(QPainter &painter, const QRectF &box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 190, 165));
    painter.drawEllipse(box);
    const auto part = [&box](double x, double y, double w, double h) {
        return QRectF(box.x() + x * box.width(), box.y() + y * box.height(), w * box.width(), h * box.height());
    };
    painter.setBrush(QColor(60, 40, 30));
    painter.drawRect(part(0.2, 0.28, 0.22, 0.05));
    painter.drawRect(part(0.58, 0.28, 0.22, 0.05));
    painter.drawEllipse(part(0.24, 0.37, 0.16, 0.08));
    painter.drawEllipse(part(0.60, 0.37, 0.16, 0.08));
    painter.setBrush(QColor(170, 130, 110));
    painter.drawRect(part(0.46, 0.42, 0.08, 0.2));
    painter.setBrush(QColor(90, 50, 45));
    painter.drawEllipse(part(0.4, 0.6, 0.08, 0.04));
    painter.drawEllipse(part(0.52, 0.6, 0.08, 0.04));
    painter.drawRoundedRect(part(0.3, 0.72, 0.4, 0.07), 4, 4);
}

} // namespace pellam::test
