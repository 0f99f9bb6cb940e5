// The History page's exports: the "Tax Pack" menu of periods and "Export Receipts…", each saved where the user
// chooses and revealed in the file manager once written.
#pragma once

#include "Model/HistoryKeeping.h"
#include "Model/SaveChooser.h"

#include "Exports/TaxPackPeriod.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

// Made by the History page over the model's parts, which outlive it; main thread only. It keeps nothing: the menu is
// read from the history when asked. A pack being made belongs to no page: it goes on when the page goes and ends
// quietly when the history's keeper is gone. Nothing fails towards the caller: a write that fails becomes the message.
//
// `packItems`: the menu's entries in order, each {text, key}; a divider has neither.
class HistoryExports : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The exports are made by the history page")
    Q_PROPERTY(QVariantList packItems READ packItems NOTIFY historyChanged)
    Q_PROPERTY(bool packEnabled READ packEnabled NOTIFY historyChanged)
    Q_PROPERTY(QString packHelp READ packHelp NOTIFY historyChanged)
    // taxPack, exportReceipts, receiptsHelp.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Sources
    {
        HistoryKeeping &historyKeeping;
        std::shared_ptr<SaveChooser> saver;
        std::function<void(const QString &sentence)> tell;
        std::function<void(const QUrl &file)> showItem;
        std::function<QDateTime()> now;
    };

    // One entry of the menu; a divider has no period.
    struct Item
    {
        QString text;
        std::optional<TaxPack::Period> period;
        friend bool operator==(const Item &, const Item &) = default;
    };

    explicit HistoryExports(Sources sources, QObject *parent = nullptr);

    // The rules, pure: any thread.
    // This month's and last month's receipts when they have papers, a divider, the financial years, a divider when
    // both lists have years, the calendar years.
    static QList<Item> menu(const QList<HistoryEntry> &history, const QDateTime &now);
    // "Tax pack 2025.zip", "Receipts April 2025.zip".
    static QString packFileName(const TaxPack::Period &period);
    static QString packMessage(const TaxPack::Period &period);
    // "Receipts " and the GMT day, ".csv".
    static QString receiptsFileName(const QDateTime &now);
    // The menu key of a period, and the period of a key; none for a key that doesn't read.
    static QString key(const TaxPack::Period &period);
    static std::optional<TaxPack::Period> period(const QString &key);

    QVariantList packItems() const;
    bool packEnabled() const;
    QString packHelp() const;
    static QVariantMap texts();

    // Asks where the period's pack goes, then makes it on the pool from the history as it is then.
    Q_INVOKABLE void makeTaxPack(const QString &key);
    // Asks where the receipts go, then writes them.
    Q_INVOKABLE void exportReceipts();

signals:
    void historyChanged();

private:
    Sources m_sources;
};

} // namespace pellam
