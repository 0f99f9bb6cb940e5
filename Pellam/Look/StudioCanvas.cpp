// Painting the paper canvas.
#include "Look/StudioCanvas.h"

#include "Look/EnvironmentValues.h"
#include "Look/Palette.h"
#include "Look/Washi.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace pellam {
namespace {

// The tiles are shown at two pixels per point.
constexpr qreal tileScale = 0.5;

// Replaces the colour's alpha rather than multiplying it, so any transparency in the palette
// colour is lost.
QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// `unit` is the centre as a share of the canvas, while `endRadius` is in points and must be above
// 10. On an 800 × 600 canvas {0.82, 0.05} lies at (656, 30).
void glow(QPainter &painter, const QSizeF &size, QPointF unit, qreal endRadius, qreal opacity, bool dark)
{
    const QColor warm = Palette::color(u"glow", dark);
    const QPointF centre(unit.x() * size.width(), unit.y() * size.height());
    QRadialGradient gradient(centre, endRadius);
    // The glow keeps its full opacity for the first 10 points, then falls to nothing at
    // `endRadius`; for 520 that first stop is at about 0.019.
    gradient.setColorAt(10 / endRadius, faded(warm, opacity));
    gradient.setColorAt(1, faded(warm, 0));
    painter.fillRect(QRectF(QPointF(), size), gradient);
}

void tiled(QPainter &painter, const QSizeF &size, const QImage &tile)
{
    painter.save();
    painter.scale(tileScale, tileScale);
    // Dividing the size by the scale makes up for the shrunken painter: 800 points become 1600
    // units, which cover 800 points again.
    painter.drawTiledPixmap(QRectF(0, 0, size.width() / tileScale, size.height() / tileScale),
                            QPixmap::fromImage(tile));
    painter.restore();
}

// The wave scales, only in the lowest 38 % of the canvas, fading in towards the bottom.
void waves(QPainter &painter, const QSizeF &size, qreal pixelRatio, bool dark)
{
    const QImage &tile = Seigaiha::forAppearance(dark);
    if (tile.isNull())
        return;
    // The waves get a layer of their own because the mask below erases whatever it is painted on;
    // used directly on the canvas, it would take the paper with it.
    QImage layer((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(pixelRatio);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    tiled(layerPainter, size, tile);
    QLinearGradient mask(0, 0, 0, size.height());
    mask.setColorAt(0.62, Qt::transparent);
    mask.setColorAt(1, Qt::black);
    // Keeps the waves only as far as the mask is opaque: nothing down to 62 % of the height, half
    // at 81 %, all at the bottom edge.
    layerPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layerPainter.fillRect(QRectF(QPointF(), size), mask);
    layerPainter.end();
    painter.setOpacity(dark ? 0.07 : 0.11);
    painter.drawImage(QPointF(), layer);
    painter.setOpacity(1);
}

void fibres(QPainter &painter, const QSizeF &size, bool dark)
{
    const QImage &tile = WashiPaper::forAppearance(dark);
    if (tile.isNull())
        return;
    painter.setOpacity(dark ? 0.5 : 0.85);
    // Screen can only lighten and Multiply only darken, so the fibres show on dark and on light
    // paper. Both blend with what is already there, so they must be painted last.
    painter.setCompositionMode(dark ? QPainter::CompositionMode_Screen : QPainter::CompositionMode_Multiply);
    tiled(painter, size, tile);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
}

// The top `size` of `paper`, its opacity falling from whole at the top to none at the bottom.
QImage fadingTop(const QImage &paper, const QSizeF &size, qreal pixelRatio)
{
    // The size is turned into pixels because `copy` counts in pixels; the painting below is in
    // points again through the device pixel ratio.
    QImage strip = paper.copy(QRect(QPoint(), (size * pixelRatio).toSize()));
    strip.setDevicePixelRatio(pixelRatio);
    QPainter painter(&strip);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QLinearGradient fade(0, 0, 0, size.height());
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(QPointF(), size), fade);
    return strip;
}

} // namespace

StudioCanvas::StudioCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void StudioCanvas::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // The `true` creates the attached object if the item has none yet. Until this has run
    // `m_environment` is null and `paint` draws nothing.
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, [this] { update(); });
}

QImage StudioCanvas::render(const QSizeF &size, bool dark, qreal pixelRatio)
{
    QImage image((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // An empty size or a failed allocation gives a null image, which cannot be painted on; it is
    // returned as it is.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient paper(0, 0, 0, size.height());
    paper.setColorAt(0, Palette::color(u"canvasTop", dark));
    paper.setColorAt(1, Palette::color(u"canvasBottom", dark));
    painter.fillRect(QRectF(QPointF(), size), paper);
    glow(painter, size, {0.82, 0.05}, 520, 0.85, dark);
    glow(painter, size, {0.05, 0.9}, 460, 0.45, dark);
    waves(painter, size, pixelRatio, dark);
    fibres(painter, size, dark);
    return image;
}

void StudioCanvas::setPaperSize(const QSizeF &size)
{
    if (size == m_paperSize)
        return;
    m_paperSize = size;
    emit paperSizeChanged();
    update();
}

void StudioCanvas::paint(QPainter *painter)
{
    // While the canvas is drawn behind, the cache is left alone, so it can be reused if drawing
    // resumes unchanged.
    if (!m_environment || m_environment->canvasDrawnBehind() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const bool dark = m_environment->dark();
    // An unset `paperSize` is invalid, which makes the item a whole canvas of its own size.
    const bool strip = m_paperSize.isValid() && !m_paperSize.isEmpty();
    // A strip still renders the full paper first, so that its gradient and glows match the canvas
    // beneath it.
    const QSizeF paper = strip ? m_paperSize : size();
    // Rendering is costly, so the image is kept until appearance, paper or pixel size differs. An
    // 800 × 600 item moved from ratio 1 to 2 needs 1600 × 1200 pixels and is drawn anew.
    if (m_cache.isNull() || m_cacheDark != dark || m_cachePaper != paper ||
        m_cache.size() != (size() * ratio).toSize()) {
        m_cache = render(paper, dark, ratio);
        // The cache then holds only the faded strip, in the item's pixel size, which is what the
        // size check above compares.
        if (strip)
            m_cache = fadingTop(m_cache, size(), ratio);
        m_cacheDark = dark;
        m_cachePaper = paper;
    }
    painter->drawImage(QPointF(), m_cache);
}

} // namespace pellam
