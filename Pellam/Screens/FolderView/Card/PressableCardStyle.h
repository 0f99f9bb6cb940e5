// How far a folder card sinks while pressed. PressableCardStyle.qml applies it with the snap spring.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Pure; main thread (QML).
class CardPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double scale(bool pressed) const { return pressed ? 0.98 : 1.0; }
};

} // namespace pellam
