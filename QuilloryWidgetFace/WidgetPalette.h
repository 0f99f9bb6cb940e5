// The widgets' colours, each a light and a dark value, and their paper.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Pure and stateless: any thread may call the functions; QML reads them through the singleton.
class WidgetPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Tone { PaperTop, PaperBottom, Ink, Muted, Bronze, Amber, Gold, Vermilion };
    Q_ENUM(Tone)

    // The colour of 0xRRGGBB `dark` in the dark scheme, else of `light`, fully opaque.
    static QColor color(quint32 light, quint32 dark, bool darkScheme);
    Q_INVOKABLE static QColor tone(Tone tone, bool darkScheme);
    // From paper top at the top edge of `height` to paper bottom at its bottom edge.
    static QLinearGradient paper(bool darkScheme, qreal height);
};

} // namespace pellam
