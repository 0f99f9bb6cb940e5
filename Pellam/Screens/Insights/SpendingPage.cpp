/*
 * Drives the spending page from one list of payments and the currency picked. Coming on screen, or
 * a change in the model, starts a numbered load, which collects the payments, stores them if they
 * are new and refills the ledger and payee lists. Picking another currency refills from the stored
 * payments without loading. The hero figures and the count are worked out from the same state
 * whenever they are read, so the signal sent after a refill is what tells readers to ask again.
 */
#include "Screens/Insights/SpendingPage.h"

#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/InsightInputs.h"
#include "Model/WatchedFolders.h"

#include "Async/Async.h"
#include "Insights/Wording.h"

#include <QLocale>

namespace pellam {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The loads are built from m_parts because the parameter has been moved from by then. Each load
// gets a cancel token of its own, and its handle replaces the one before.
SpendingPage::SpendingPage(Parts parts, Services services, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_services(std::move(services)),
      m_loads(m_parts.loads, [this](int sequence) {
          CancelToken stop;
          m_task = TaskHandle(stop);
          load(QPointer<SpendingPage>(this), stop, sequence);
      })
{
    // A pause handed in by the caller takes the place of real waiting.
    if (!m_services.pause)
        m_services.pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); };
}

SpendingPage::~SpendingPage() = default;

QVariantMap SpendingPage::texts()
{
    return {{u"eyebrow"_s, u"Spending"_s},
            {u"before"_s, u"Where the money "_s},
            {u"accent"_s, u"went"_s},
            {u"line"_s, u"From the receipts and invoices in your folders, read on this computer. Amounts are as "
                        u"printed; currencies are kept apart, never converted."_s},
            {u"reading"_s, u"Reading receipts and invoices\u2026"_s},
            {u"everyPayment"_s, u"Every payment"_s},
            {u"noneTitle"_s, u"No payments yet"_s},
            {u"noneLine"_s, u"No receipts or invoices with an amount yet. They appear here once Quillory has read "
                            u"some."_s},
            {u"spent"_s, u"Spent this month"_s},
            {u"eachMonth"_s, u"Each month"_s},
            {u"average"_s, u"Average"_s},
            {u"paidMost"_s, u"Paid most to"_s},
            {u"allTime"_s, u"all time"_s},
            {u"currency"_s, u"Currency"_s},
            {u"rowHelp"_s, u"Click to look at it"_s},
            {u"back"_s, u"Insights"_s}};
}

QString SpendingPage::body() const
{
    // Tested first, so the empty list before the first result reads as loading and not as "No
    // payments yet".
    if (m_loading)
        return u"loading"_s;
    return m_payments.isEmpty() ? u"empty"_s : u"payments"_s;
}

QString SpendingPage::chosen() const
{
    // A picked currency stays in force across loads, which do not touch it. Until one is picked,
    // the currency with the most payments is worked out afresh, so it can change with a new
    // result.
    if (m_currency)
        return *m_currency;
    return m_payments.isEmpty() ? QString() : currencies().first();
}

QList<Payment> SpendingPage::shownPayments() const
{
    const QString currency = chosen();
    QList<Payment> shown;
    // Without payments there is no currency to match; the test for an empty one also keeps out
    // payments whose currency is blank.
    for (const Payment &payment : m_payments)
        if (!currency.isEmpty() && payment.currency == currency)
            shown.append(payment);
    return shown;
}

QVariantMap SpendingPage::hero() const
{
    const QString currency = chosen();
    // The clock and calendar are asked on each read, so the twelve months move on without a new
    // load.
    const Spending::Hero figures = Spending::hero(shownPayments(), currency, m_services.now(), m_services.calendar());
    QVariantList columns;
    for (const Spending::Month &month : figures.months)
        columns.append(QVariantMap{{u"date"_s, month.start}, {u"value"_s, month.value}});
    const auto mini = [&](double value, const QString &label) {
        return QVariantMap{{u"value"_s, Insights::money(value, currency)}, {u"label"_s, label}};
    };
    // Stays an invalid variant when last month was 0 and there is nothing to compare with. For
    // spending a rise is not good news, hence the false flag.
    QVariant change;
    if (figures.change)
        change = QVariantMap{
            {u"text"_s, figures.change->text}, {u"direction"_s, figures.change->direction}, {u"upIsGood"_s, false}};
    return {
        {u"figure"_s, Insights::money(figures.thisMonth, currency)},
        {u"change"_s, change},
        {u"minis"_s, QVariantList{mini(figures.lastMonth, u"last month"_s), mini(figures.pastYear, u"past 12 months"_s),
                                  mini(figures.average, u"monthly average"_s)}},
        {u"columns"_s, columns},
        {u"average"_s, figures.average},
        {u"most"_s, figures.most}};
}

QString SpendingPage::count() const
{
    return QLocale().toString(shownPayments().size());
}

void SpendingPage::fill()
{
    // Both lists are built from this one selection, so their totals cover the same payments. They
    // are updated before the signal goes out, so whoever reads on it finds the new rows.
    const QList<Payment> shown = shownPayments();
    const QString currency = chosen();
    QList<QVariantMap> months;
    for (const Spending::LedgerMonth &month : Spending::ledger(shown, m_services.calendar())) {
        QVariantList payments;
        // The key is the file as a local URL, the form that click() turns back into a path.
        for (const Payment &payment : month.payments)
            payments.append(QVariantMap{{u"key"_s, QUrl::fromLocalFile(payment.file.path())},
                                        {u"vendor"_s, payment.vendor},
                                        {u"name"_s, payment.name},
                                        {u"date"_s, QLocale().toString(payment.date.toLocalTime().date(), u"d MMM"_s)},
                                        {u"money"_s, Insights::money(payment.value, payment.currency)}});
        months.append({{u"key"_s, month.start},
                       {u"title"_s, QLocale().toString(month.start.toLocalTime().date(), u"MMMM yyyy"_s)},
                       {u"total"_s, Insights::money(month.total, currency)},
                       {u"payments"_s, payments}});
    }
    m_ledger.update(months);
    QList<QVariantMap> vendors;
    // Names can serve as keys because the payees were grouped by them, which leaves no duplicates.
    for (const Spending::Vendor &vendor : Spending::vendors(shown))
        vendors.append({{u"key"_s, vendor.name},
                        {u"name"_s, vendor.name},
                        {u"payments"_s, vendor.count == 1 ? u"1 payment"_s : u"%1 payments"_s.arg(vendor.count)},
                        {u"money"_s, Insights::money(vendor.total, currency)},
                        {u"share"_s, Insights::percent(vendor.share)},
                        {u"fraction"_s, vendor.fraction}});
    m_vendors.update(vendors);
    emit paymentsChanged();
}

QString SpendingPage::money(double value) const
{
    return Insights::money(value, chosen());
}

void SpendingPage::appeared()
{
    m_loads.appeared();
}

void SpendingPage::pick(const QString &currency)
{
    // Before the first pick the optional is empty and equals no currency, so choosing the one
    // already shown by default still stores it and holds it for later loads.
    if (m_currency == currency)
        return;
    m_currency = currency;
    fill();
}

void SpendingPage::click(const QUrl &file)
{
    // The viewer gets the files of the whole chosen currency, newest first, not just those of the
    // month clicked in.
    QList<FileUrl> among;
    for (const Payment &payment : shownPayments())
        among.append(payment.file);
    m_parts.closerLooks.preview(FileUrl::fromPath(file.toLocalFile()), among);
}

QCoro::Task<> SpendingPage::load(QPointer<SpendingPage> page, CancelToken stop, int sequence)
{
    // The first load goes ahead at once. With payments already on screen a reload waits a second
    // first, and the page can be destroyed meanwhile, so the pointer is tested before its next
    // use.
    if (!page->m_payments.isEmpty())
        co_await page->m_services.pause(1s, stop);
    if (!page)
        co_return;
    // Taken as references to the model's parts, which outlive the page, so the reading below can
    // go on without touching the page.
    InsightInputs &inputs = page->m_parts.loads.inputs;
    const FolderPages &pages = page->m_parts.loads.folderPages;
    const WatchedFolders &watched = page->m_parts.loads.watchedFolders;
    // A copy of the names as they stand now, handed by value to the collecting coroutine.
    // Unchanged names are left out, and those files fall back to their own name there.
    QHash<QString, QString> proposed;
    for (const FileUrl &folder : watched.folders())
        for (const Proposal &proposal : pages.states().value(folder).proposals)
            if (proposal.newName != proposal.original().fileName())
                proposed.insert(proposal.original().path(), proposal.newName);
    const QList<Payment> payments = co_await Spending::collect({
        .items = [&inputs] { return inputs.searchableItems(); },
        .proposedNames = [proposed] { return proposed; },
        .details = [&inputs](FileUrl file) { return inputs.details(std::move(file)); },
        .billingNames = [&inputs] { return inputs.billingNames(); },
    });
    // The null test must come first. Asking shows() also records this load as the newest shown: if
    // load 2 finishes before load 1, the result of 1 is dropped here.
    if (!page || !page->m_loads.shows(sequence))
        co_return;
    // An equal result leaves the lists and their rows alone. The first result has to pass even
    // when it is empty, or the page would stay in its loading state.
    if (payments == page->m_payments && !page->m_loading)
        co_return;
    // Both fields are set before fill(), which reads the payments and then emits the signal on
    // which the body is read again.
    page->m_payments = payments;
    page->m_loading = false;
    page->fill();
}

} // namespace pellam
