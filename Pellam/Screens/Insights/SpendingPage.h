// The spending page: a year of one currency's payments by month, the ledger of every payment and the payees paid
// most, from the receipts and invoices the application knows.
#pragma once

#include "Look/RowList.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"
#include "Screens/Insights/PageLoads.h"
#include "Screens/Insights/Spending.h"

#include "Insights/Calendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pellam {

class CloserLooks;

// Made by the insights page's view when the spending card is opened, over the model's parts, which outlive it. Main
// thread only. It keeps the payments last shown and the currency picked, kept while it lives even when no payment
// is in it any more; the figures are made from them when read. Its loads hold it by QPointer; a load of an earlier
// identity still finishes, but its result is not shown once a later load's was. Nothing fails here.
class SpendingPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The spending page is made over the application's model")
    // "loading", "empty" or "payments".
    Q_PROPERTY(QString body READ body NOTIFY paymentsChanged)
    // The currencies, most payments first; the picker shows from two on.
    Q_PROPERTY(QStringList currencies READ currencies NOTIFY paymentsChanged)
    // The currency shown ("" for none) and whether the user picked it.
    Q_PROPERTY(QString chosen READ chosen NOTIFY paymentsChanged)
    // {figure, change: {text, direction, upIsGood} or null, minis: [{value, label}], columns: [{date, value}],
    //  average, most}
    Q_PROPERTY(QVariantMap hero READ hero NOTIFY paymentsChanged)
    // The shown payments' count, as the ledger's note.
    Q_PROPERTY(QString count READ count NOTIFY paymentsChanged)
    // Months, newest first: {key, title, total, payments: [{key (the file URL), vendor, name, date, money}]}
    Q_PROPERTY(pellam::RowList *ledger READ ledger CONSTANT)
    // The seven payees paid most: {key, name, payments, money, share, fraction}
    Q_PROPERTY(pellam::RowList *vendors READ vendors CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Parts
    {
        PageLoads::Parts loads;
        CloserLooks &closerLooks;
    };
    struct Services
    {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<Insights::Calendar()> calendar = [] { return Insights::Calendar::user(); };
        Pause pause;
    };

    SpendingPage(Parts parts, Services services, QObject *parent = nullptr);
    ~SpendingPage() override;

    QString body() const;
    QStringList currencies() const { return Spending::currencies(m_payments); }
    QString chosen() const;
    QVariantMap hero() const;
    QString count() const;
    RowList *ledger() { return &m_ledger; }
    RowList *vendors() { return &m_vendors; }
    static QVariantMap texts();
    const QList<Payment> &payments() const { return m_payments; }
    // The payments of the currency shown.
    QList<Payment> shownPayments() const;

    // An amount in the currency shown, as every figure of the page is written.
    Q_INVOKABLE QString money(double value) const;
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void pick(const QString &currency);
    // A click on a ledger row: the viewer on its file, among the files of every payment shown.
    Q_INVOKABLE void click(const QUrl &file);

signals:
    void paymentsChanged();

private:
    static QCoro::Task<> load(QPointer<SpendingPage> page, CancelToken stop, int sequence);
    void fill();

    Parts m_parts;
    Services m_services;
    PageLoads m_loads;
    QList<Payment> m_payments;
    bool m_loading = true;
    std::optional<QString> m_currency;
    RowList m_ledger{{"key", "title", "total", "payments"}};
    RowList m_vendors{{"key", "name", "payments", "money", "share", "fraction"}};
    TaskHandle m_task;
};

} // namespace pellam
