// An item that shows one ready-made picture stretched over its own rectangle.
#pragma once

#include <QImage>
#include <QQuickItem>

namespace pellam {

// Shows `picture` over the item's bounds; a null picture shows nothing. Made for pictures rendered at the pixel
// scale they are shown at, so nothing is resampled. Main thread; the texture belongs to the scene graph, shared by the
// window's items that show the same picture and released with the last node that draws it.
class PictureItem : public QQuickItem
{
    Q_OBJECT

public:
    explicit PictureItem(QQuickItem *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    QImage m_picture;
    bool m_changed = false;
};

} // namespace pellam
