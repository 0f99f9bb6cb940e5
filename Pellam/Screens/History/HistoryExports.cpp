// The History page's exports.
#include "Screens/History/HistoryExports.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"

#include "Async/Async.h"
#include "Exports/ReceiptExport.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackMaker.h"
#include "Platform/FileWriting.h"

#include <QPointer>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

using TaxPack::Period;

// Made from what the history was when the user chose the place; reported only while the history's keeper stands.
QCoro::Task<> packTask(QPointer<HistoryKeeping> keeper, HistoryExports::Sources sources, Period period)
{
    // The coroutine holds its own copies of the parameters, because the caller has long returned
    // by the time the user answers.
    const auto place =
        co_await sources.saver->chooseSave({HistoryExports::packMessage(period), HistoryExports::packFileName(period),
                                            localized(u"Zip archives (*.zip)"_s)});
    // No place means there is nothing to write. The keeper is a QPointer, so it reads null if the
    // keeper was destroyed during the wait.
    if (!place || !keeper)
        co_return;
    // Taken after the wait, so entries filed while the user was choosing are included. The pool
    // thread then works on this list and never touches the keeper.
    QList<HistoryEntry> snapshot = keeper->history();
    try {
        co_await onPool(
            [snapshot = std::move(snapshot), period, place] { return TaxPack::make(snapshot, period, *place); });
    } catch (const std::exception &error) {
        // The work on the pool was another wait, so the keeper is checked again before anything is
        // told.
        if (keeper)
            sources.tell(localized(u"Quillory couldn\u2019t make the tax pack: "_s) + QString::fromUtf8(error.what()));
        co_return;
    }
    if (keeper)
        sources.showItem(QUrl::fromLocalFile(place->path()));
}

QCoro::Task<> receiptsTask(QPointer<HistoryKeeping> keeper, HistoryExports::Sources sources)
{
    const auto place = co_await sources.saver->chooseSave(
        {localized(u"Every invoice and receipt Quillory has filed, with its date and total."_s),
         HistoryExports::receiptsFileName(sources.now()), localized(u"Spreadsheets (*.csv)"_s)});
    if (!place || !keeper)
        co_return;
    // Nothing is awaited from here on, so the one check of the keeper above holds to the end,
    // unlike in packTask.
    const QString text = ReceiptExport::csv(keeper->history(), {FileCategory::invoice, FileCategory::receipt});
    try {
        FileWriting::writeAtomically(*place, text.toUtf8());
    } catch (const std::exception &error) {
        sources.tell(QString::fromUtf8(error.what()));
        co_return;
    }
    sources.showItem(QUrl::fromLocalFile(place->path()));
}

} // namespace

HistoryExports::HistoryExports(Sources sources, QObject *parent) : QObject(parent), m_sources(std::move(sources))
{
    // Passes the keeper's signal on, since the menu and its enabled state are computed from the
    // history at each call.
    connect(&m_sources.historyKeeping, &HistoryKeeping::historyChanged, this, &HistoryExports::historyChanged);
}

QList<HistoryExports::Item> HistoryExports::menu(const QList<HistoryEntry> &history, const QDateTime &now)
{
    // Builds the months first, then the financial years, then the calendar years. Items without a
    // period divide the groups.
    QList<Item> items;
    // 0 is the month of now and 1 the month before it; a month without entries for a pack gets no
    // item.
    for (int ago : {0, 1}) {
        const Period month = Period::monthAgo(ago, now);
        if (!TaxPack::entries(history, month).isEmpty())
            items.append(Item{localized(u"Receipts for "_s) + month.title() + u"\u2026"_s, month});
    }
    items.append(Item{});
    const QList<qint64> financial = TaxPack::financialYears(history);
    const QList<qint64> calendar = TaxPack::years(history);
    for (qint64 year : financial)
        items.append(
            {localized(u"Tax Pack "_s) + Period::financial(year).title() + u"\u2026"_s, Period::financial(year)});
    // This divider is needed only between two groups that both have items.
    if (!financial.isEmpty() && !calendar.isEmpty())
        items.append(Item{});
    for (qint64 year : calendar)
        items.append(
            {localized(u"Tax Pack "_s) + Period::calendar(year).title() + u"\u2026"_s, Period::calendar(year)});
    return items;
}

QString HistoryExports::packFileName(const Period &period)
{
    return period.packName() + u".zip"_s;
}

QString HistoryExports::packMessage(const Period &period)
{
    // The title goes in after the lookup, so the text is looked up with its %1 still in place and
    // a translation can put the title where its grammar wants it.
    return localized(
               u"Copies of %1\u2019s invoices, receipts, statements and tax papers, with a summary: totals, month "
               "by month, and who was paid most. The originals stay where they are."_s)
        .arg(period.title());
}

QString HistoryExports::receiptsFileName(const QDateTime &now)
{
    // The day is the UTC one: at 20:00 on March 1 in a zone five hours behind UTC, the name
    // carries March 2.
    return u"Receipts "_s + now.toUTC().date().toString(Qt::ISODate) + u".csv"_s;
}

// Writes the form that period() reads back, so the two must change together. Spaces separate the
// parts, and the month stays a number, as in "month 2026 3".
QString HistoryExports::key(const Period &period)
{
    switch (period.kind()) {
    case Period::Kind::calendar:
        return u"calendar %1"_s.arg(period.year());
    case Period::Kind::financial:
        return u"financial %1"_s.arg(period.year());
    case Period::Kind::month:
        return u"month %1 %2"_s.arg(period.year()).arg(period.monthNumber());
    }
    // Reached only by a kind outside the cases above; period() refuses the empty key.
    return {};
}

std::optional<Period> HistoryExports::period(const QString &key)
{
    // "month 2026 3" splits into three parts, with the year second in each form. value() gives an
    // empty string for a part that isn't there, so a short or empty key fails the number reading
    // instead of reaching past the list.
    const QStringList parts = key.split(u' ');
    bool yearRead = false;
    const qint64 year = parts.value(1).toLongLong(&yearRead);
    if (!yearRead)
        return std::nullopt;
    // The exact part count refuses keys with anything trailing, such as "calendar 2026 3".
    if (parts.size() == 2 && parts[0] == u"calendar"_s)
        return Period::calendar(year);
    if (parts.size() == 2 && parts[0] == u"financial"_s)
        return Period::financial(year);
    bool monthRead = false;
    const int month = parts.value(2).toInt(&monthRead);
    // The range is checked here, so Period::month gets only 1 to 12 from a key.
    if (parts.size() == 3 && parts[0] == u"month"_s && monthRead && month >= 1 && month <= 12)
        return Period::month(year, month);
    return std::nullopt;
}

QVariantList HistoryExports::packItems() const
{
    QVariantList items;
    for (const Item &item : menu(m_sources.historyKeeping.history(), m_sources.now())) {
        // A divider has no period and so carries an empty key, which makeTaxPack would refuse.
        items.append(QVariantMap{{u"text"_s, item.text}, {u"key"_s, item.period ? key(*item.period) : QString()}});
    }
    return items;
}

bool HistoryExports::packEnabled() const
{
    // Asks for the same calendar years that fill the menu's last group; packHelp picks its wording
    // by this answer.
    return !TaxPack::years(m_sources.historyKeeping.history()).isEmpty();
}

QString HistoryExports::packHelp() const
{
    return packEnabled() ? localized(u"A year\u2019s invoices, receipts, statements and tax papers in one zip, with a "
                                     "spreadsheet and a summary of the totals"_s)
                         : localized(u"Once Quillory has filed invoices or receipts, you can bundle a year\u2019s for "
                                     "your accountant"_s);
}

QVariantMap HistoryExports::texts()
{
    return {
        {u"taxPack"_s, localized(u"Tax Pack"_s)},
        {u"exportReceipts"_s, localized(u"Export Receipts\u2026"_s)},
        {u"receiptsHelp"_s,
         localized(u"Every invoice and receipt Quillory has filed, with its date and total, as a spreadsheet"_s)},
    };
}

void HistoryExports::makeTaxPack(const QString &key)
{
    // The key has been through QML as plain text, so it is parsed anew, and one that doesn't read
    // is logged and dropped.
    const auto chosen = period(key);
    if (!chosen) {
        qCWarning(logModel) << "no tax pack period reads from" << key;
        return;
    }
    // The returned task is not kept: a QCoro task starts at once and runs on after its handle is
    // gone. Errors therefore have to be handled inside packTask, as no one awaits it.
    packTask(&m_sources.historyKeeping, m_sources, *chosen);
}

void HistoryExports::exportReceipts()
{
    // Left to run by itself in the same way.
    receiptsTask(&m_sources.historyKeeping, m_sources);
}

} // namespace pellam
