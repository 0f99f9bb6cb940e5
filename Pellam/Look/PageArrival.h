// How far a page has arrived, as what it draws: a page rises 10 points, sharpens and fades in; still, it only fades.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made in QML around a page; `shown` runs from 0 to 1 under whatever animation the caller uses, and `still` is on
// with reduced motion or animations off. Main thread; nothing fails (`shown` is taken as given).
class PageArrival : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    // Downwards, in points.
    Q_PROPERTY(qreal offset READ offset NOTIFY changed)
    // The blur radius, in points.
    Q_PROPERTY(qreal blur READ blur NOTIFY changed)

public:
    using QObject::QObject;

    qreal shown() const { return m_shown; }
    void setShown(qreal value);
    bool still() const { return m_still; }
    void setStill(bool value);
    qreal opacity() const { return m_shown; }
    qreal offset() const { return m_still ? 0 : (1 - m_shown) * 10; }
    qreal blur() const { return m_still ? 0 : (1 - m_shown) * 5; }

signals:
    void changed();

private:
    qreal m_shown = 1;
    bool m_still = false;
};

} // namespace pellam
