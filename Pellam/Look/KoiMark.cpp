// Trimming the koi once per appearance, and drawing and rocking the mark.
#include "Look/KoiMark.h"

#include "Look/AlphaBlur.h"
#include "Look/EnvironmentValues.h"
#include "Look/PondArt.h"
#include "Look/Studio.h"

#include <QEasingCurve>
#include <QPainter>
#include <QQuickWindow>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

#include <cmath>

namespace pellam {
namespace {

// A pixel counts as part of the koi from this alpha on.
constexpr int countedAlpha = 25;
constexpr int margin = 2;
// One way of the swing in milliseconds; restart() runs its animation for twice this, out and back.
constexpr int swingMs = 1900;

// The outline of `picture` drawn at `target` in a canvas of `size`, blurred by `blur` points and filled with `colour`.
QImage shadowOf(const QImage &picture, const QRectF &target, QSize size, qreal scale, qreal blur, const QColor &colour)
{
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // This painter ends with its block, so that none is open on the image while blurAlpha()
        // changes the pixels.
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    blurAlpha(shadow, blur / 2 * scale);
    QPainter painter(&shadow);
    // SourceIn keeps the alpha already in the canvas and takes the colour from the fill, so the
    // blurred koi turns into a shape of one colour. With `colour` at alpha 0.14, a fully covered
    // pixel ends at 0.14 and a half covered one at 0.07.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shadow.rect(), colour);
    return shadow;
}

} // namespace

KoiCut::KoiCut(Frames frames) : m_frames(std::move(frames)) {}

KoiCut &KoiCut::shared()
{
    static KoiCut cut([](bool dark) { return PondArt::koiFrames(PondArt::KoiLook::ogon, dark, 16); });
    return cut;
}

QImage KoiCut::trimmed(bool dark)
{
    if (const auto held = m_cut.find(dark); held != m_cut.end())
        return held->second;
    const QList<QImage> frames = m_frames(dark);
    if (frames.isEmpty())
        return {};
    const QImage &first = frames.constFirst();
    const std::optional<QImage> cut = trim(first);
    if (!cut)
        return first;
    m_cut.emplace(dark, *cut);
    return *cut;
}

std::optional<QImage> KoiCut::trim(const QImage &frame)
{
    // Red, green, blue, alpha in memory, alpha premultiplied, from the top row down.
    const QImage bitmap = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    const int width = bitmap.width();
    const int height = bitmap.height();
    // The bounds start inside out, so the first counted pixel sets all four. When no pixel counts
    // they stay at left = width and right = -1, and the check after the loop returns nothing
    // without a case of its own.
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *row = bitmap.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Alpha is the fourth byte of a pixel in this format: for x = 5 it is byte 23 of the
            // row.
            if (row[4 * x + 3] < countedAlpha)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left >= right || top >= bottom)
        return std::nullopt;
    // The width and height count the margin on both sides even where the left or top one is held inside; the crop
    // then ends at the right or bottom edge.
    const QRect crop =
        QRect(std::max(left - margin, 0), std::max(top - margin, 0), std::min(width, right - left + 1 + 2 * margin),
              std::min(height, bottom - top + 1 + 2 * margin))
            .intersected(bitmap.rect());
    QImage cut = bitmap.copy(crop);
    cut.setDevicePixelRatio(frame.devicePixelRatio());
    return cut;
}

KoiMark::KoiMark(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    // A first size for layouts. `m_environment` is still null here, so dark() answers with the
    // desktop's appearance, and componentComplete() fits the size again.
    fitSize();
}

void KoiMark::setMarkSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    emit sizeChanged();
    fitSize();
    update();
}

void KoiMark::setSwims(bool swims)
{
    if (swims == m_swims)
        return;
    m_swims = swims;
    emit swimsChanged();
    restart();
}

qreal KoiMark::bobAt(qreal progress)
{
    // `way` climbs from 0 to 1 in the first half and falls back in the second, and the sine curve
    // eases it. At 0.25 the result is 0.5, at 0.5 it is 1, and at both 0 and 1 it is 0, so the
    // endless loop repeats without a jump.
    const qreal way = progress < 0.5 ? 2 * progress : 2 - 2 * progress;
    return QEasingCurve(QEasingCurve::InOutSine).valueForProgress(way);
}

void KoiMark::componentComplete()
{
    // The base call comes first because restart() goes no further than the rest position until
    // isComponentComplete() is true.
    QQuickPaintedItem::componentComplete();
    m_environment = qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(this, true));
    connect(m_environment, &EnvironmentValues::changed, this, [this] {
        fitSize();
        restart();
        update();
    });
    connect(Studio::instance(), &Studio::desktopChanged, this, &KoiMark::restart);
    fitSize();
    restart();
}

void KoiMark::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // It starts from rest each time it comes on screen.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        restart();
}

bool KoiMark::dark() const
{
    return m_environment ? m_environment->dark() : Studio::instance()->systemDark();
}

bool KoiMark::rocks() const
{
    // Without an environment, animations count as on. Only restart() reads this, so a change in
    // one of these conditions has to lead there before the swing starts or stops.
    return m_swims && isVisible() && window() && !Studio::instance()->reduceMotion() &&
           !(m_environment && m_environment->animationsOff());
}

void KoiMark::restart()
{
    // The old swing is dropped and the mark put at rest before anything is checked, so it stays
    // still at 0 when rocks() is false and starts from 0 when it is true.
    delete m_rocking;
    m_rocking = nullptr;
    m_bob = 0;
    emit bobChanged();
    update();
    if (!isComponentComplete() || !rocks())
        return;
    m_rocking = new QVariantAnimation(this);
    m_rocking->setStartValue(0.0);
    m_rocking->setEndValue(1.0);
    m_rocking->setDuration(2 * swingMs);
    m_rocking->setLoopCount(-1);
    connect(m_rocking, &QVariantAnimation::valueChanged, this, [this](const QVariant &progress) {
        m_bob = bobAt(progress.toReal());
        emit bobChanged();
        update();
    });
    m_rocking->start();
}

void KoiMark::fitSize()
{
    const QImage picture = KoiCut::shared().trimmed(dark());
    // A trimmed picture of 200 × 100 pixels at 58 points wide is 29 high, which makes the item 70
    // × 41 with 6 points of room on each side. Without a picture only the room is left of the
    // height, 12 points.
    const qreal height = picture.isNull() || picture.width() == 0 ? 0 : m_size * picture.height() / picture.width();
    // Room around the mark for its turn and its shadows.
    setImplicitSize(m_size + 2 * shadowRoom, height + 2 * shadowRoom);
}

const QImage &KoiMark::shaded()
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1;
    const bool darkLook = dark();
    const auto key = std::make_tuple(darkLook, m_size, scale);
    if (m_shadedFor == key)
        return m_shaded;
    m_shadedFor = key;
    const QImage picture = KoiCut::shared().trimmed(darkLook);
    if (picture.isNull() || picture.width() == 0) {
        m_shaded = QImage();
        return m_shaded;
    }
    const QSizeF mark(m_size, m_size * picture.height() / picture.width());
    // The canvas is rounded to whole points and then scaled. A mark of 58 points at scale 2 gets
    // 140 pixels across, with the koi starting at pixel 12.
    const QSize pixels((mark + QSizeF(2 * shadowRoom, 2 * shadowRoom)).toSize() * scale);
    const QRectF target(QPointF(shadowRoom, shadowRoom) * scale, mark * scale);
    m_shaded = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_shaded.fill(Qt::transparent);
    QPainter painter(&m_shaded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The dark painting glows on its own: no shadow there.
    if (!darkLook) {
        // Both shadows are drawn before the koi so that it covers them: a wide, faint one 1.5
        // points down (3 pixels at scale 2), then a tight, stronger one 0.4 points down.
        painter.drawImage(0, 0,
                          shadowOf(picture, target.translated(0, 1.5 * scale), pixels, scale, 3,
                                   QColor::fromRgbF(0.45f, 0.33f, 0.2f, 0.14f)));
        painter.drawImage(
            0, 0,
            shadowOf(picture, target.translated(0, 0.4 * scale), pixels, scale, 0.6, QColor::fromRgbF(0, 0, 0, 0.22f)));
    }
    painter.drawImage(target, picture);
    // Set only after the drawing: a painter opened on an image that has a pixel ratio scales by
    // it, and `target` is in pixels already. paint() then reads the size in points.
    m_shaded.setDevicePixelRatio(scale);
    return m_shaded;
}

void KoiMark::paint(QPainter *painter)
{
    const QImage &picture = shaded();
    if (picture.isNull())
        return;
    const QSizeF drawn = picture.deviceIndependentSize();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    // The origin moves to the item's centre plus the drop, so the koi turns about its own middle.
    // QPainter turns clockwise for positive angles, hence the minus below. Halfway, at bob 0.5,
    // the drop is 0 and the turn 6.5°.
    painter->translate(width() / 2, height() / 2 + dropAt(m_bob));
    painter->rotate(-turnAt(m_bob));
    painter->drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), picture);
}

} // namespace pellam
