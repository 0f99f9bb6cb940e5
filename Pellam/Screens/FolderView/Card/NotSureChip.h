// The words of the "Not sure" chip. NotSureChip.qml draws it.
#pragma once

#include "Look/Localized.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Pure; main thread (QML).
class NotSureChipText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    using QObject::QObject;
    QString text() const { return localized(QStringLiteral("Not sure")); }
    QString help() const
    {
        return localized(QStringLiteral(
            "Its words and what Quillory thinks disagree. Check it before sorting. Right-click to say what it is."));
    }
};

} // namespace pellam
