// What the falling scenery emits for a season, appearance and size: where its emitter lies and its kinds of particle.
#pragma once

#include "Look/Seasons.h"

#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// One kind of particle, as the emitter makes it: rates per second, times in seconds, speeds in points per second,
// accelerations in points per second squared, angles in radians (y down, clockwise positive). A missing picture
// leaves its particles invisible.
struct FallCell
{
    QString picture;    // FallPictures id
    QSizeF pictureSize; // points
    double birthRate = 0;
    double lifetime = 0;
    double lifetimeRange = 0;
    double velocity = 0;
    double velocityRange = 0;
    double longitude = 0;
    double emissionRange = 0;
    QPointF acceleration;
    double spin = 0;
    double spinRange = 0;
    double scale = 1;
    double scaleRange = 0;
    double alphaSpeed = 0;

    static FallCell falling(const QString &picture, QSizeF size, double rate, double spin);
    static FallCell snow(bool dark, bool small);
    static FallCell firefly(bool dark);
};

struct FallSetup
{
    bool surface = false; // a filled rectangle, else a line across `size`
    QPointF position;     // centre
    QSizeF size;
    QList<FallCell> cells;

    static FallSetup of(Season season, bool dark, QSizeF area);
};

// FallSetup for QML: set `width`, `height`, `season` and `dark`; `key` changes when what is built would change (the
// season, appearance and whole-point size), and `cells` then holds one map per kind of particle with the emitter's
// `shape` and `area`. Nothing is built while the width is 0. The first scene of an engine installs the pictures'
// provider in it. Main thread.
class FallScene : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(qreal width MEMBER m_width WRITE setWidth NOTIFY inputChanged)
    Q_PROPERTY(qreal height MEMBER m_height WRITE setHeight NOTIFY inputChanged)
    Q_PROPERTY(QString season MEMBER m_season WRITE setSeason NOTIFY inputChanged)
    Q_PROPERTY(bool dark MEMBER m_dark WRITE setDark NOTIFY inputChanged)
    Q_PROPERTY(QString key READ key NOTIFY built)
    // "line" or "rectangle".
    Q_PROPERTY(QString shape READ shape NOTIFY built)
    // The emitter's rectangle in the item (a line is 1 point high).
    Q_PROPERTY(QRectF area READ area NOTIFY built)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY built)
    // No season has more kinds of particle than this.
    Q_PROPERTY(int mostCells READ mostCellsOf CONSTANT)

public:
    using QObject::QObject;

    static constexpr int mostCells = 4;
    int mostCellsOf() const { return mostCells; }

    void setWidth(qreal width);
    void setHeight(qreal height);
    void setSeason(const QString &season);
    void setDark(bool dark);

    const QString &key() const { return m_key; }
    QString shape() const { return m_setup.surface ? QStringLiteral("rectangle") : QStringLiteral("line"); }
    QRectF area() const;
    QVariantList cells() const;

    void classBegin() override;
    void componentComplete() override {}

signals:
    void inputChanged();
    void built();

private:
    void build();

    qreal m_width = 0;
    qreal m_height = 0;
    QString m_season = QStringLiteral("spring");
    bool m_dark = false;
    QString m_key;
    FallSetup m_setup;
};

} // namespace pellam
