// Receipts as comma-separated text: papers chosen in history order, dated by their names, ordered by that date.
#include "Exports/ReceiptExport.h"

#include "Exports/CsvText.h"
#include "Exports/PaperFile.h"
#include "Naming/NameBuilder.h"

#include <algorithm>
#include <charconv>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReceiptExport {

namespace {

bool isTrimmed(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'-' || c == u'_';
}

// The paper date and the description from the file's base name, which the export reads once per row.
QString dated(const QString &baseName, const HistoryEntry &entry)
{
    if (std::optional<QString> stamp = NameBuilder::stamp(baseName))
        return *std::move(stamp);
    return entry.date.toLocalTime().date().toString(Qt::ISODate);
}

QString described(const QString &baseName, const HistoryEntry &entry)
{
    QString name = NameBuilder::withoutStamp(baseName);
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

struct Row
{
    QString baseName;
    QString date;
    const HistoryEntry *entry;
};

} // namespace

QString csv(const QList<HistoryEntry> &history, const QSet<FileCategory> &kinds)
{
    QList<Row> rows;
    QSet<FileUrl> seen;
    seen.reserve(history.size());
    for (const HistoryEntry &entry : history) {
        if (entry.undone || !kinds.contains(entry.category.value_or(FileCategory::other)))
            continue;
        const qsizetype before = seen.size();
        seen.insert(entry.to);
        if (seen.size() == before || !PaperFile::exists(entry.to))
            continue;
        QString baseName = entry.to.baseName();
        QString paperDate = dated(baseName, entry);
        rows.append(Row{std::move(baseName), std::move(paperDate), &entry});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    // About a hundred characters a row: one allocation for most histories.
    QString text;
    text.reserve((rows.size() + 1) * 128);
    CsvText::appendLine(text, {u"Date"_s, u"Description"_s, u"Amount"_s, u"Currency"_s, u"Kind"_s, u"File"_s});
    for (const Row &row : rows) {
        const HistoryEntry &entry = *row.entry;
        const Amount amount = entry.amount ? split(*entry.amount) : Amount();
        CsvText::appendLine(text, {row.date, described(row.baseName, entry), amount.number, amount.currency,
                                   entry.category ? entry.category->label() : QString(), entry.to.path()});
    }
    return text;
}

QString date(const HistoryEntry &entry)
{
    return dated(entry.to.baseName(), entry);
}

Amount split(const QString &amount)
{
    // Digits as ASCII, separators as written; a numeral without a digit value ("½") makes the number unreadable.
    std::string digits;
    bool readable = true;
    Amount result;
    for (const QChar c : amount) {
        if (c.isNumber()) {
            readable = readable && c.digitValue() >= 0;
            digits += char('0' + std::max(c.digitValue(), 0));
        } else if (c == u'.' || c == u',') {
            digits += char(c.unicode());
        } else if (!c.isSpace()) {
            result.currency += c;
        }
    }
    const size_t last = digits.find_last_of(".,");
    const size_t following = last == std::string::npos ? 0 : digits.size() - last - 1;
    std::string plain;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] != '.' && digits[i] != ',')
            plain += digits[i];
        else if (i == last && (following == 1 || following == 2))
            plain += '.';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (!readable || plain.empty() || error != std::errc() || end != plain.data() + plain.size())
        return result;
    char written[64];
    const auto [writtenEnd, writeError] =
        std::to_chars(written, written + sizeof written, value, std::chars_format::fixed, 2);
    if (writeError == std::errc())
        result.number = QString::fromLatin1(written, writtenEnd - written);
    return result;
}

QString description(const HistoryEntry &entry)
{
    return described(entry.to.baseName(), entry);
}

} // namespace pellam::ReceiptExport
