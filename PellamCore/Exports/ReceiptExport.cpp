// Receipts as comma-separated text: papers chosen in history order, dated by their names, ordered by that date.
#include "Exports/ReceiptExport.h"

#include "Exports/CsvText.h"
#include "Exports/PaperFile.h"
#include "Naming/NameBuilder.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReceiptExport {

namespace {

bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'-' || c == u'_';
}

struct Row
{
    QString date;
    const HistoryEntry *entry;
};

} // namespace

QString csv(const QList<HistoryEntry> &history, const QSet<FileCategory> &kinds)
{
    QList<Row> rows;
    QSet<FileUrl> seen;
    for (const HistoryEntry &entry : history) {
        if (entry.undone || !kinds.contains(entry.category.value_or(FileCategory::other)))
            continue;
        if (seen.contains(entry.to))
            continue;
        seen.insert(entry.to);
        if (PaperFile::exists(entry.to))
            rows.append(Row{date(entry), &entry});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    QString text = CsvText::line({u"Date"_s, u"Description"_s, u"Amount"_s, u"Currency"_s, u"Kind"_s, u"File"_s});
    for (const Row &row : rows) {
        const HistoryEntry &entry = *row.entry;
        const Amount amount = split(entry.amount.value_or(QString()));
        text += CsvText::line({row.date, description(entry), amount.number, amount.currency,
                               entry.category ? entry.category->label() : QString(), entry.to.path()});
    }
    return text;
}

QString date(const HistoryEntry &entry)
{
    if (const std::optional<QString> stamp = NameBuilder::stamp(entry.to.baseName()))
        return *stamp;
    return entry.date.toLocalTime().date().toString(Qt::ISODate);
}

Amount split(const QString &amount)
{
    // Digits as ASCII, separators as written; a numeral without a digit value ("½") makes the number unreadable.
    QString digits;
    bool readable = true;
    Amount result;
    for (const QChar c : amount) {
        if (c.isNumber()) {
            readable = readable && c.digitValue() >= 0;
            digits += QChar(u'0' + std::max(c.digitValue(), 0));
        } else if (c == u'.' || c == u',') {
            digits += c;
        } else if (!c.isSpace()) {
            result.currency += c;
        }
    }
    const qsizetype last = std::max(digits.lastIndexOf(u'.'), digits.lastIndexOf(u','));
    const qsizetype following = last < 0 ? 0 : digits.size() - last - 1;
    QString plain;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits[i].isDigit())
            plain += digits[i];
        else if (i == last && (following == 1 || following == 2))
            plain += u'.';
    }
    bool read = false;
    const double value = plain.toDouble(&read);
    if (readable && read)
        result.number = QString::number(value, 'f', 2);
    return result;
}

QString description(const HistoryEntry &entry)
{
    QString name = NameBuilder::withoutStamp(entry.to.baseName());
    if (entry.amount && !entry.amount->isEmpty())
        name.remove(*entry.amount);
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isTrimmed(name[start]))
        ++start;
    while (end > start && isTrimmed(name[end - 1]))
        --end;
    return name.sliced(start, end - start);
}

} // namespace pellam::ReceiptExport
