// A file name drawn on one line in three pieces, the middle one marked in its own colour, shortened in the middle.
#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Draws `before`, `marked` and `after` as one text through a QTextLayout: `marked` in `markColor` (in `color` when
// that is invalid), the rest in `color`, all struck through when `struck`. When the text is wider than the item,
// grapheme clusters are taken out of its middle for one "…", which takes the mark colour when a marked character went.
// Takes no clicks. Main thread.
class ChangedName : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString before READ before WRITE setBefore NOTIFY textChanged)
    Q_PROPERTY(QString marked READ marked WRITE setMarked NOTIFY textChanged)
    Q_PROPERTY(QString after READ after WRITE setAfter NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY lookChanged)
    Q_PROPERTY(bool struck READ struck WRITE setStruck NOTIFY lookChanged)
    // The text drawn at the item's width, "…" and all.
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)

public:
    explicit ChangedName(QQuickItem *parent = nullptr);

    // The text to draw and where its marked piece lies in it.
    struct Shortened
    {
        QString text;
        qsizetype markStart = 0;
        qsizetype markLength = 0;
        // With a cut: where the "…" stands, and whether it stands for marked characters.
        qsizetype cut = -1;
        bool cutMarked = false;
    };
    // The three pieces within `width` at `font`: the whole text when it fits, else as many grapheme clusters as fit
    // around one "…", one more kept at the start than at the end. Pure.
    static Shortened shorten(const QString &before, const QString &marked, const QString &after, const QFont &font,
                             qreal width);

    QString before() const { return m_before; }
    void setBefore(const QString &value);
    QString marked() const { return m_marked; }
    void setMarked(const QString &value);
    QString after() const { return m_after; }
    void setAfter(const QString &value);
    QFont font() const { return m_font; }
    void setFont(const QFont &value);
    QColor color() const { return m_color; }
    void setColor(const QColor &value);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor &value);
    bool struck() const { return m_struck; }
    void setStruck(bool value);
    QString shown() const { return m_shown.text; }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void lookChanged();
    void shownChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Works out the shown text and the implicit size again, and redraws.
    void relayout();

    QString m_before;
    QString m_marked;
    QString m_after;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_markColor;
    bool m_struck = false;
    Shortened m_shown;
};

} // namespace pellam
