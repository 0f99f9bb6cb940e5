// A picture whose turn and flip show in where its red quarter lands, for tests of decoding and orientation.
#pragma once

#include <QImage>
#include <QPainter>

namespace pellam::test {

// Top left quarter red, the rest blue.
inline QImage marked(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    return image;
}

inline bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

} // namespace pellam::test
