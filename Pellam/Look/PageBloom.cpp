// Cutting petals once per size, and the tray's picture.
#include "Look/PageBloom.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace pellam {
namespace {

// One lock and one cache for the whole process, made on first use and never destroyed: shapes may be asked for
// their paths on any thread until the very end.
struct PetalCache
{
    QMutex lock;
    QHash<int, QList<QPainterPath>> petals;
};

PetalCache &cache()
{
    static auto *shared = new PetalCache;
    return *shared;
}

QList<QPainterPath> cutOnce(int key)
{
    PetalCache &shared = cache();
    {
        const QMutexLocker locker(&shared.lock);
        const auto found = shared.petals.constFind(key);
        if (found != shared.petals.cend())
            return *found;
    }
    // Cut outside the lock: a racing thread may cut the same key too, and both results are equal.
    QList<QPainterPath> cut = plumPetals(key * 0.5, QPointF(0, 0));
    const QMutexLocker locker(&shared.lock);
    shared.petals.insert(key, cut);
    return cut;
}

QImage drawMenuBar(bool white)
{
    QImage picture(36, 36, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(white ? Qt::white : Qt::black);
    for (const QPainterPath &petal : PageBloom::petalPaths(17.5, QPointF(0.25, 0.25)))
        painter.drawPath(petal);
    return picture;
}

} // namespace

QPainterPath plumStamens(qreal size, QPointF origin)
{
    const QPointF centre = origin + QPointF(0.5 * size, 0.526 * size);
    QPainterPath stamens;
    for (int element = 0; element < 5; ++element) {
        const qreal angle = qDegreesToRadians(-90.0 + 72.0 * element);
        const QPointF dot = centre + 0.07 * size * QPointF(std::cos(angle), std::sin(angle));
        stamens.addEllipse(dot, 0.018 * size, 0.018 * size);
    }
    return stamens;
}

int PageBloom::key(qreal size)
{
    return int(std::lround(2 * size));
}

QList<QPainterPath> PageBloom::petalPaths(qreal size, QPointF origin)
{
    const int sizeKey = key(size);
    if (sizeKey <= 0)
        return QList<QPainterPath>(5);
    QTransform fit;
    fit.translate(origin.x(), origin.y());
    const qreal scale = size / (sizeKey * 0.5);
    fit.scale(scale, scale);
    QList<QPainterPath> petals;
    for (const QPainterPath &petal : cutOnce(sizeKey))
        petals.append(fit.map(petal));
    return petals;
}

int PageBloom::cachedKeys()
{
    PetalCache &shared = cache();
    const QMutexLocker locker(&shared.lock);
    return int(shared.petals.size());
}

const QImage &PageBloom::menuBar(bool white)
{
    static const QImage black = drawMenuBar(false);
    static const QImage whiteMark = drawMenuBar(true);
    return white ? whiteMark : black;
}

QPainterPath PlumPetal::path(const QRectF &in, int index)
{
    return PageBloom::petalPaths(std::min(in.width(), in.height()), in.topLeft()).value(index);
}

QPainterPath PlumStamens::path(const QRectF &in)
{
    return plumStamens(std::min(in.width(), in.height()), in.topLeft());
}

} // namespace pellam
