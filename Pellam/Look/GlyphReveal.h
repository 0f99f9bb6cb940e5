// Text that appears glyph by glyph: each glyph fades in, sharpens and settles from 4 points below.
#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Draws `text` verbatim at `progress` (0…1), the value an animation drives (RevealText does). Main thread.
class GlyphReveal : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)

public:
    explicit GlyphReveal(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    void paint(QPainter *painter) override;

    // How far glyph `index` of `count` has arrived at `progress`: it starts at 0.65 × index / count and is complete
    // 0.35 later; everything is complete from 1 on. Pure.
    static qreal glyphProgress(qreal progress, int index, int count);

signals:
    void textChanged();
    void colorChanged();
    void progressChanged();

private:
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_progress = 0;
};

} // namespace pellam
