/*
 * Keeps the state of one file tile and paints its thumbnail, cropped to fill a rounded box. A new
 * URL first shows what the thumbnail cache holds, then starts a coroutine that asks the cache
 * again and shows its answer. Both paths end in show(), which signals and repaints only on a real
 * change. A generation counter ties each request to the URL it was made for. Glyph, icon and
 * colours are not stored but worked out from the file at each read.
 */
#include "Look/FileTileLoader.h"

#include "Look/FileIcon.h"
#include "Look/Thumbnails.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>

namespace pellam {
FileTileLoader::FileTileLoader(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setMipmap(true);
}

void FileTileLoader::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // The type icons come from the provider; the first tile of an engine installs it.
    if (QQmlEngine *engine = qmlEngine(this); engine && !engine->imageProvider(QLatin1String(FileIconProvider::name)))
        engine->addImageProvider(QLatin1String(FileIconProvider::name), new FileIconProvider);
}

void FileTileLoader::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    // A URL that is not a local file counts as no file, so the tile is emptied below.
    m_file = url.isLocalFile() ? FileUrl::fromPath(url.toLocalFile()) : FileUrl();
    // Raised for an empty file too, so that a request still running for the previous file can't
    // fill the tile afterwards.
    const quint64 generation = ++m_generation;
    emit urlChanged();
    // The colours follow the glyph, which follows the file.
    emit colorsChanged();
    if (m_file.isEmpty()) {
        show({}, false);
        return;
    }
    Thumbnails &cache = Thumbnails::shared();
    show(cache.cached(m_file), cache.isPlain(m_file));
    // Also a picture held already is confirmed: the file at the path may have changed since it was made.
    load(m_file, generation);
}

// Both arguments are taken by value because the coroutine outlives the call that started it, and
// `m_file` may change while it waits.
QCoro::Task<> FileTileLoader::load(FileUrl file, quint64 generation)
{
    const QPointer<FileTileLoader> self(this);
    QImage picture = co_await Thumbnails::shared().thumbnail(file);
    // The tile may be gone, or show another file by now.
    if (self && m_generation == generation)
        show(picture, Thumbnails::shared().isPlain(file));
}

void FileTileLoader::show(const QImage &thumbnail, bool plain)
{
    // Copies of one image share a cache key, so a confirmed picture causes no repaint; null images
    // compare equal as well.
    if (thumbnail.cacheKey() == m_thumbnail.cacheKey() && plain == m_plain)
        return;
    m_thumbnail = thumbnail;
    m_plain = plain;
    emit loaded();
    update();
}

void FileTileLoader::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
    // No update() is needed, as paint() uses neither colour.
    emit colorsChanged();
}

void FileTileLoader::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

QString FileTileLoader::glyph() const
{
    return Thumbnails::glyph(m_file);
}

QString FileTileLoader::iconSource() const
{
    return m_file.isEmpty() ? QString() : FileIcon::source(m_file);
}

bool FileTileLoader::themedIcon() const
{
    // The first question about an extension may draw its icon, since FileIcon finds the answer by
    // drawing.
    return !m_file.isEmpty() && FileIcon::themed(m_file);
}

QColor FileTileLoader::fill() const
{
    return TileColors::forGlyph(glyph(), m_dark).fill;
}

QColor FileTileLoader::tint() const
{
    return TileColors::forGlyph(glyph(), m_dark).tint;
}

void FileTileLoader::paint(QPainter *painter)
{
    if (m_thumbnail.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setClipPath(clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Fill the square; the overflow is cut off.
    const QSizeF size = QSizeF(m_thumbnail.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // Centring puts half of the overflow on each side: a 400 by 200 picture in a box of 100
    // becomes 200 by 100, drawn from x -50.
    painter->drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), m_thumbnail);
}

} // namespace pellam
