// The small pictures the falling scenery's particles show: petals, autumn leaves, snowflakes and fireflies.
#pragma once

#include <QImage>
#include <QQuickImageProvider>

namespace pellam {

// Each drawn at two pixels a point (device pixel ratio 2), transparent around; null when it can't be made. Pure; any
// thread.
namespace FallPictures {
constexpr qreal scale = 2;
// 26 × 30 points: a golden ginkgo-shaped petal, deep or pale.
QImage petal(bool deep);
// 22 × 40 points: an autumn leaf in `colour`.
QImage leaf(const QColor &colour);
// 24 × 24 points: a snowflake disc, with a faint rim in the light look only.
QImage snow(bool dark);
// 30 × 30 points: a firefly's glow and core.
QImage firefly(bool dark);
// The picture of a source id ("petal/deep", "petal/pale", "leaf/<index of Leaf::autumn>", "snow/dark",
// "snow/light", "firefly/dark", "firefly/light") centred in a square of its longer side; null for any other id.
QImage squared(const QString &id);
// The address QML gives a particle for `id`.
QString source(const QString &id);
} // namespace FallPictures

// Serves FallPictures::squared to QML as "image://scenery/<id>". Qt Quick calls it on its image threads.
class FallPictureProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "scenery";

    FallPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace pellam
