// Every text and rule the widget views show: the fixed lines, the date of an item, whether it is due soon.
#pragma once

#include "WidgetSnapshot.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// The views read nothing but what they are given: a snapshot reaches them as toVariant() makes it. Stateless apart
// from the locale and time zone the dates are written in (the user's unless a test gives its own); main thread.
class WidgetFaceText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WidgetFaceText(QObject *parent = nullptr);
    // Dates written in `localeName` ("en_GB") and `zone`.
    WidgetFaceText(const QString &localeName, const QTimeZone &zone, QObject *parent = nullptr);

    // An item is due soon when its date lies less than 3 days after `now`, past dates included.
    static constexpr qint64 soonSeconds = 259200;
    static bool isDueSoon(const QDateTime &date, const QDateTime &now);

    // The snapshot as the views take it: "waiting", "sortedToday", "sortedThisWeek" and "comingUp", a list of maps
    // with "title", "date" and, when there is one, "amount".
    static QVariantMap toVariant(const WidgetSnapshot &snapshot);

    Q_INVOKABLE static QString brand();
    Q_INVOKABLE static QString comingUp();
    Q_INVOKABLE static QString emptyText();
    // "file waiting" for exactly 1, else "files waiting".
    Q_INVOKABLE static QString waitingLine(qint64 count);
    // The count followed by " sorted this week".
    Q_INVOKABLE static QString sortedLine(qint64 count);
    Q_INVOKABLE static QString listTitle(const QString &title) { return title.toUpper(); }
    // The serif that stands in for HiraMinProN-W3: Noto Serif CJK JP when installed, else DejaVu Serif, else
    // fontconfig's "serif".
    Q_INVOKABLE static QString serifFamily();
    // Qt's points for a size in the views' points, which are device-independent pixels.
    Q_INVOKABLE static qreal pointSize(qreal size);
    // The first `count` items (all when fewer).
    Q_INVOKABLE static QVariantList leading(const QVariantList &items, int count) { return items.mid(0, count); }

    // The date as day and abbreviated month in the locale ("5 Mar", "Mar 5").
    Q_INVOKABLE QString dayMonth(const QDateTime &date) const;
    // One row per item, in order: "id", "title", "line" (the date, then " · " and the amount when there is one) and
    // "soon", judged against `now`.
    Q_INVOKABLE QVariantList rows(const QVariantList &items, const QDateTime &now) const;

private:
    QString m_locale;
    QTimeZone m_zone;
};

} // namespace pellam
