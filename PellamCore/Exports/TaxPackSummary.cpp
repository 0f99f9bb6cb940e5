// Summary tables from the papers' amount texts, read through the receipts export's split.
#include "Exports/TaxPackSummary.h"

#include "Exports/CsvText.h"
#include "Exports/MonthText.h"
#include "Exports/ReceiptExport.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackPeriod.h"

#include <QDate>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

namespace {

// An amount that reads as a number, with its currency text.
struct Value
{
    double number = 0;
    QString currency;
};

// A paper has a value only when the split finds number text. An empty amount or one without a
// number gives nothing, so callers leave the paper out of their sums instead of adding a zero.
std::optional<Value> valueOf(const HistoryEntry &entry)
{
    const ReceiptExport::Amount amount = ReceiptExport::split(entry.amount.value_or(QString()));
    if (amount.number.isEmpty())
        return std::nullopt;
    return Value{amount.number.toDouble(), amount.currency};
}

// Amounts without a currency need a key of their own in Sums, and money() recognises exactly this
// "?" to print the sum bare. Change both together.
QString sumKey(const QString &currency)
{
    return currency.isEmpty() ? u"?"_s : currency;
}

bool isSpending(const HistoryEntry &entry)
{
    return entry.category == FileCategory::invoice || entry.category == FileCategory::receipt;
}

// Takes the words up to the first stop word, compared in lower case: "Acme Hosting Invoice 42"
// gives "Acme Hosting". Without a stop word the whole description is the payee; one that starts
// with a stop word gives an empty name, which payees() skips.
QString payeeOf(const HistoryEntry &entry)
{
    static const QSet<QString> stopWords{u"invoice"_s, u"receipt"_s, u"bill"_s, u"order"_s,  u"statement"_s,
                                         u"tax"_s,     u"payment"_s, u"trip"_s, u"booking"_s};
    QStringList words;
    for (const QString &word : ReceiptExport::description(entry).split(u' ', Qt::SkipEmptyParts)) {
        if (stopWords.contains(word.toLower()))
            break;
        words.append(word);
    }
    return words.join(u' ');
}

QString monthLabel(const QString &key)
{
    const std::optional<qint64> year = yearOf(key);
    const std::optional<int> month = monthOf(key);
    if (year && month && *month >= 1 && *month <= 12)
        return MonthText::abbreviated(*year, *month);
    const QDate today = QDate::currentDate();
    return MonthText::abbreviated(today.year(), today.month());
}

QString noteOn(const PackedPaper &paper)
{
    // The notes are independent, so one paper can carry several; a paper packed whole gets an
    // empty text.
    QStringList notes;
    if (paper.inPack.isEmpty())
        notes.append(u"Left out: a link to another file"_s);
    if (paper.linksLeftOut > 0)
        notes.append(paper.linksLeftOut == 1 ? u"1 link inside left out"_s
                                             : u"%1 links inside left out"_s.arg(paper.linksLeftOut));
    if (paper.namesMadeSafe > 0)
        notes.append(paper.namesMadeSafe == 1
                         ? u"1 name inside renamed: it was not UTF-8"_s
                         : u"%1 names inside renamed: they were not UTF-8"_s.arg(paper.namesMadeSafe));
    return notes.join(u"; "_s);
}

} // namespace

QList<Total> totals(const QList<HistoryEntry> &papers)
{
    QList<Total> result;
    // The outer loop runs over the kinds, so the rows follow the order of kinds() whatever order
    // the papers come in.
    for (const FileCategory kind : kinds()) {
        Total total{kind, 0, {}};
        for (const HistoryEntry &paper : papers) {
            if (paper.category != kind)
                continue;
            // Counted before the amount is looked at, so a paper without a readable amount still
            // shows in the count.
            ++total.count;
            if (const std::optional<Value> value = valueOf(paper))
                total.sums[sumKey(value->currency)] += value->number;
        }
        if (total.count > 0)
            result.append(total);
    }
    return result;
}

QString money(const Sums &sums)
{
    QStringList parts;
    // QMap iterates in key order, which gives the currencies in text order: {"$": 3, "€": 12.5}
    // reads "$3.00 + €12.50" in English.
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum)
        parts.append((sum.key() == u"?"_s ? QString() : sum.key()) + QLocale().toString(sum.value(), 'f', 2));
    return parts.join(u" + "_s);
}

QList<MonthRow> months(const QList<HistoryEntry> &papers)
{
    // The most frequent currency; of equally frequent ones the first in text order.
    QMap<QString, qint64> frequency;
    for (const HistoryEntry &paper : papers) {
        if (!isSpending(paper))
            continue;
        const QString currency = ReceiptExport::split(paper.amount.value_or(QString())).currency;
        if (!currency.isEmpty())
            ++frequency[currency];
    }
    // firstKey() below needs a map that is not empty.
    if (frequency.isEmpty())
        return {};
    QString currency = frequency.firstKey();
    for (auto counted = frequency.cbegin(); counted != frequency.cend(); ++counted) {
        // Strictly greater, so a tie keeps the earlier key: with "$" and "€" on two papers each,
        // "$" stays.
        if (counted.value() > frequency.value(currency))
            currency = counted.key();
    }

    // Keyed by the first seven characters of the paper date, "2025-04" for "2025-04-17". With the
    // year first and the month in two digits, the map's text order is also the order in time.
    QMap<QString, double> byMonth;
    for (const HistoryEntry &paper : papers) {
        const std::optional<Value> value = isSpending(paper) ? valueOf(paper) : std::nullopt;
        // The chosen currency is never empty, so amounts without a currency cannot match it and
        // stay out of the table.
        if (value && value->currency == currency)
            byMonth[ReceiptExport::date(paper).left(7)] += value->number;
    }
    QList<MonthRow> result;
    for (auto month = byMonth.cbegin(); month != byMonth.cend(); ++month)
        result.append(MonthRow{monthLabel(month.key()), money({{currency, month.value()}})});
    return result;
}

QList<PayeeRow> payees(const QList<HistoryEntry> &papers, qsizetype top)
{
    struct Payee
    {
        QString name;
        Sums sums;
        // Dereferencing is valid only while `sums` has an entry. The loop below keeps to that by
        // adding an amount right after it inserts a payee.
        double largest() const { return *std::ranges::max_element(sums); }
    };
    QList<Payee> found; // in order of first payment, so equal sums keep that order
    for (const HistoryEntry &paper : papers) {
        const std::optional<Value> value = isSpending(paper) ? valueOf(paper) : std::nullopt;
        const QString name = value ? payeeOf(paper) : QString();
        if (name.isEmpty())
            continue;
        // Names are matched exactly, so "Acme" and "ACME" become two payees.
        auto payee = std::ranges::find(found, name, &Payee::name);
        if (payee == found.end())
            payee = found.insert(found.end(), Payee{name, {}});
        payee->sums[sumKey(value->currency)] += value->number;
    }
    // Sums are compared as plain numbers without conversion: a payee with $30 and €40 ranks by 40,
    // ahead of one with $35.
    std::ranges::stable_sort(found, std::greater<>(), &Payee::largest);
    QList<PayeeRow> result;
    // first() needs a count between 0 and the list's size, so a negative `top` gives no rows and a
    // large one gives them all.
    for (const Payee &payee : found.first(std::clamp<qsizetype>(top, 0, found.size())))
        result.append(PayeeRow{payee.name, money(payee.sums)});
    return result;
}

QString spreadsheet(const QList<PackedPaper> &papers)
{
    QString text;
    // The header gains one column here while each row gains two, the copy's place and the note.
    // The export's fields must therefore stop one short of its header, whose last column the
    // copy's place fills.
    CsvText::appendLine(text, QStringList(ReceiptExport::header()) << u"Note"_s);
    for (const PackedPaper &paper : papers)
        CsvText::appendLine(text, ReceiptExport::fields(paper.entry) << paper.inPack << noteOn(paper));
    return text;
}

} // namespace pellam::TaxPack
