// Which buttons the page's notice bar shows, and its words. Notice.qml draws the bar; its text is plain, never rich.
#pragma once

#include "Look/Localized.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Pure; main thread (QML).
class NoticeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString hide READ hide CONSTANT)

public:
    using QObject::QObject;
    // The pill shows only with both a title and an action.
    Q_INVOKABLE bool showsAction(const QString &title, bool hasAction) const { return !title.isEmpty() && hasAction; }
    QString hide() const { return localized(QStringLiteral("Hide this")); }
};

} // namespace pellam
