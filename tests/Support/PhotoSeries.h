// Generated photos for the tests and benchmarks of photo looks: scenes drawn from a seed, and the changes a shot
// goes through (cropped, noised, re-encoded, blurred, the camera moved a little).
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace pellam::test {

// A scene of its own for every seed: a sky and ground in two gradients, a dozen coloured shapes and a fine grain,
// larger than the part a shot shows, so that a moved camera sees more of the same scene.
inline QImage scene(quint32 seed, QSize size = QSize(640, 480))
{
    QRandomGenerator random(seed);
    const auto colour = [&random] {
        return QColor::fromHsv(random.bounded(360), 60 + random.bounded(190), 60 + random.bounded(190));
    };
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int horizon = size.height() * (30 + random.bounded(40)) / 100;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, colour());
    sky.setColorAt(1, colour());
    painter.fillRect(0, 0, size.width(), horizon, sky);
    QLinearGradient ground(0, horizon, size.width(), size.height());
    ground.setColorAt(0, colour());
    ground.setColorAt(1, colour());
    painter.fillRect(0, horizon, size.width(), size.height() - horizon, ground);
    painter.setPen(Qt::NoPen);
    for (int shape = 0, shapes = 8 + random.bounded(8); shape < shapes; ++shape) {
        painter.setBrush(colour());
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        const double reach = size.width() * (0.04 + random.bounded(0.16));
        if (random.bounded(2) == 0) {
            painter.drawEllipse(centre, reach, reach * (0.4 + random.bounded(1.0)));
        } else {
            QPolygonF polygon;
            for (int corner = 0, corners = 3 + random.bounded(4); corner < corners; ++corner) {
                const double angle = 2 * M_PI * corner / corners + random.bounded(0.5);
                polygon << centre + QPointF(std::cos(angle), std::sin(angle)) * reach * (0.6 + random.bounded(0.6));
            }
            painter.drawPolygon(polygon);
        }
    }
    painter.end();
    // Grain, as every sensor leaves.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(9)) - 4;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                           std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    return image;
}

// The part of `image` a camera sees: `share` of its width and height, from the fractions `left` and `top` of the
// room left over, scaled to `size`.
inline QImage framed(const QImage &image, double share, double left, double top, QSize size = QSize(480, 360))
{
    const int width = int(image.width() * share);
    const int height = int(image.height() * share);
    const QRect part(int((image.width() - width) * left), int((image.height() - height) * top), width, height);
    return image.copy(part).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The shot with noise of deviation `deviation` added to every channel.
inline QImage noised(QImage image, double deviation, quint32 seed)
{
    QRandomGenerator random(seed);
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A sum of uniform draws comes close to Gaussian noise.
            double sum = 0;
            for (int draw = 0; draw < 4; ++draw)
                sum += random.generateDouble() - 0.5;
            const int noise = int(std::lround(sum * deviation * std::sqrt(3.0)));
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + noise, 0, 255), std::clamp(qGreen(pixel) + noise, 0, 255),
                           std::clamp(qBlue(pixel) + noise, 0, 255));
        }
    }
    return image;
}

// The shot written as JPEG of `quality` and read back.
inline QImage reencoded(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return QImage::fromData(bytes, "JPEG");
}

// The shot out of focus: scaled down by `factor` and back up.
inline QImage blurred(const QImage &image, int factor)
{
    return image.scaled(image.size() / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The shot with every channel multiplied by `gain` (over 1: brighter, under 1: darker).
inline QImage exposed(QImage image, double gain)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgb(std::min(int(qRed(pixel) * gain), 255), std::min(int(qGreen(pixel) * gain), 255),
                           std::min(int(qBlue(pixel) * gain), 255));
        }
    }
    return image;
}

} // namespace pellam::test
