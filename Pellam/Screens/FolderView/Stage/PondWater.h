// The still water a pond leaves once every file has gone: the pond's painted water alone.
#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class EnvironmentValues;
class PictureItem;

// Shows the pond's water over its own rectangle in its EnvironmentValues' appearance, drawn at the window's pixel
// scale (2 without a window). Takes no clicks. Main thread. A plain item to QML: the picture is a child it owns.
class PondWater : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PondWater(QQuickItem *parent = nullptr);

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void paint();

    PictureItem *m_picture;
    EnvironmentValues *m_environment = nullptr;
};

} // namespace pellam
