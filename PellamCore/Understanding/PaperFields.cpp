// Paper fields from a paper's printed codes first, then from its letterhead and text.
#include "Understanding/PaperFields.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/Amounts.h"
#include "Understanding/Letterhead.h"
#include "Understanding/TextDates.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Fills a paper's fields one by one: sender, total and reference are asked of the printed codes
// and fall back to the text when no code has one, while both dates come from the text alone. The
// fields do not depend on each other until the end, where the issue date is checked against the
// due date. `referenceIn` is the text fallback for the reference and reads no further than this
// many lines. `summary` writes the finished value out through the two `written` overloads.
constexpr qsizetype referenceLines = 40;

// The first printed code's value of the field, if any code has one.
template <typename Field> auto fromCodes(const FileContent &content, Field field)
{
    using Value = std::invoke_result_t<Field, const PrintedCode &>;
    // Content without codes gives an empty list, so the loop does not run. Codes are asked in list
    // order, and a later one counts only when all before it lack the field.
    for (const PrintedCode &code : content.codes.value_or(QList<PrintedCode>()))
        if (Value found = field(code))
            return found;
    return Value();
}

QString written(const std::optional<QString> &field)
{
    return field.value_or(u"-"_s);
}

QString written(const std::optional<QDateTime> &date, const LocalCalendar &calendar)
{
    return date ? calendar.dayOf(*date).toString(Qt::ISODate) : u"-"_s;
}

} // namespace

PaperFields PaperFields::of(const FileContent &content, const QDateTime &now, const LocalCalendar &calendar)
{
    PaperFields fields;
    fields.sender = fromCodes(content, [](const PrintedCode &code) { return code.payee; });
    if (!fields.sender)
        fields.sender = Letterhead::sender(content);
    fields.total = fromCodes(content, [](const PrintedCode &code) { return code.writtenAmount(); });
    if (!fields.total)
        fields.total = TextClues::totalAmount(content.text);
    fields.reference = fromCodes(content, [](const PrintedCode &code) { return code.reference; });
    if (!fields.reference)
        fields.reference = referenceIn(content.text);
    // Provisional, since the first date in the text may be the due date. If both readers give 15
    // March 2024, even at different times of that day, only `due` keeps it.
    fields.issued = TextClues::firstDate(content.text, now, calendar);
    const QList<QDateTime> dues = TextClues::dueDates(content.text, now, calendar);
    if (!dues.isEmpty())
        fields.due = dues.front();
    // The first date found was the due date itself.
    if (fields.issued && fields.due && calendar.sameDay(*fields.issued, *fields.due))
        fields.issued.reset();
    return fields;
}

QString PaperFields::summary(const LocalCalendar &calendar) const
{
    return u"sender "_s + written(sender) + u" | issued "_s + written(issued, calendar) + u" | due "_s +
           written(due, calendar) + u" | total "_s + written(total) + u" | reference "_s + written(reference);
}

std::optional<QString> PaperFields::referenceIn(const QString &text)
{
    static const Regex run(u"[A-Za-z0-9][A-Za-z0-9/._-]{2,24}"_s);
    for (const QString &line : Classifier::lines(text, referenceLines)) {
        const QString lower = line.toLower();
        // Lines are the outer loop, so an earlier line wins over a label earlier in the table; the
        // table's order decides only within one line.
        for (const QString &label : referenceLabels()) {
            const qsizetype at = lower.indexOf(label);
            if (at < 0)
                continue;
            // Lower-casing may change a line's length: count characters, not code units.
            const qsizetype characters = graphemeCount(lower.left(at + label.size()));
            // Cuts the original line, not the lowered one, so the reference keeps its capitals:
            // "Invoice No: INV-204" leaves ": INV-204", and the run found is "INV-204".
            const QString rest = line.mid(leadingGraphemes(line, characters).size());
            const auto found = run.firstMatch(rest);
            if (!found)
                continue;
            // Only the first run behind the label is tested. A plain word there has no digit, so
            // the search goes on with the next label, then the next line.
            const QString candidate = found->captured(rest);
            if (std::ranges::any_of(candidate, [](QChar c) { return c.isNumber(); }))
                return candidate;
        }
    }
    return std::nullopt;
}

const QStringList &PaperFields::referenceLabels()
{
    // Labels are searched in a lowered line, so one written with a capital here would never be
    // found.
    static const QStringList labels = {
        u"invoice number"_s, u"invoice no"_s,        u"bill number"_s,   u"bill no"_s,          u"receipt no"_s,
        u"receipt number"_s, u"reference"_s,         u"ref no"_s,        u"rechnungsnummer"_s,  u"rechnungsnr"_s,
        u"rechnung nr"_s,    u"numéro de facture"_s, u"n° de facture"_s, u"facture n°"_s,       u"número de factura"_s,
        u"n.º de factura"_s, u"numero fattura"_s,    u"fattura n"_s,     u"número da fatura"_s, u"factuurnummer"_s,
        u"請求書番号"_s,     u"発票号码"_s,          u"发票号码"_s,      u"청구서 번호"_s,      u"номер счета"_s,
        u"номер счёта"_s,    u"رقم الفاتورة"_s,      u"fatura no"_s,     u"nomor faktur"_s,     u"बिल संख्या"_s,
    };
    return labels;
}

} // namespace pellam
