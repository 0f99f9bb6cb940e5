// E-invoices: XML attachments of a PDF, their fields found by pattern.
#include "Reading/Pictures/EInvoice.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"
#include "Platform/BoundedFile.h"
#include "Platform/PdfAttachments.h"
#include "Reading/Pictures/Codes.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Codes {

namespace {

constexpr qint64 mostPdfBytes = qint64(64) << 20;

// Fields are found by walking the tags once, never by a pattern over the whole text: the attachment is untrusted and
// up to five megabytes, and a pattern retried from every start costs the square of that.

// An element as the fields name it: its prefix ("cbc"; any or none when empty), its local names, and whether
// attributes may follow (the tag's name then only has to begin with the local name).
struct ElementName
{
    QLatin1StringView prefix;
    QList<QLatin1StringView> names;
    bool attributes = false;

    bool fits(QStringView tag) const
    {
        qsizetype word = 0;
        while (word < tag.size() && (tag[word].isLetterOrNumber() || tag[word].isMark() || tag[word] == u'_'))
            ++word;
        const bool prefixed = word > 0 && word < tag.size() && tag[word] == u':';
        if (!prefix.isEmpty() && (!prefixed || tag.first(word) != prefix))
            return false;
        const QStringView local = prefixed ? tag.sliced(word + 1) : tag;
        for (const QLatin1StringView name : names) {
            if (attributes ? local.startsWith(name) : local == name)
                return true;
        }
        return false;
    }
};

// One field: the first element after the first `lead` (when set) whose content (or attribute) fits.
struct FieldPattern
{
    std::optional<ElementName> lead;
    ElementName element;
    std::optional<Regex> value = {}; // the whole value must match, when set
    QLatin1StringView closing = "</"_L1;
    QLatin1StringView attribute = {}; // the value is this attribute's, not the content
};

// A start tag's text between "<" and ">" (holding no "<"), and where the text after it starts.
struct Tag
{
    QStringView text;
    qsizetype end = 0;
};

// The next tag at or after `from`; each character is looked at once over a whole walk.
std::optional<Tag> nextTag(QStringView text, qsizetype from)
{
    for (qsizetype open = text.indexOf(u'<', from); open >= 0; open = text.indexOf(u'<', from)) {
        qsizetype close = open + 1;
        while (close < text.size() && text[close] != u'>' && text[close] != u'<')
            ++close;
        if (close == text.size())
            return std::nullopt;
        if (text[close] == u'>')
            return Tag{text.sliced(open + 1, close - open - 1), close + 1};
        from = close;
    }
    return std::nullopt;
}

bool wholly(const std::optional<Regex> &pattern, QStringView value)
{
    if (!pattern)
        return true;
    const QString text = value.toString();
    const auto found = pattern->firstMatch(text);
    return found && found->ranges[0].start == 0 && found->ranges[0].length == text.size();
}

// The last `name`="value" among a tag's attributes whose value fits.
std::optional<QStringView> attributeValue(QStringView tag, QLatin1StringView name, const std::optional<Regex> &pattern)
{
    const QString opening = name + "=\""_L1;
    std::optional<QStringView> last;
    for (qsizetype at = tag.indexOf(opening); at >= 0; at = tag.indexOf(opening, at + 1)) {
        const qsizetype start = at + opening.size();
        const qsizetype quote = tag.indexOf(u'"', start);
        if (quote >= 0 && wholly(pattern, tag.sliced(start, quote - start)))
            last = tag.sliced(start, quote - start);
    }
    return last;
}

std::optional<QString> captured(const QString &text, const FieldPattern &pattern)
{
    qsizetype from = 0;
    std::optional<Tag> tag;
    if (pattern.lead) {
        while ((tag = nextTag(text, from)) && !pattern.lead->fits(tag->text))
            from = tag->end;
        if (!tag)
            return std::nullopt;
        from = tag->end;
    }
    std::optional<QStringView> value;
    for (; !value && (tag = nextTag(text, from)); from = tag->end) {
        if (!pattern.element.fits(tag->text))
            continue;
        if (!pattern.attribute.isEmpty()) {
            value = attributeValue(tag->text, pattern.attribute, pattern.value);
            continue;
        }
        const qsizetype contentEnd = text.indexOf(u'<', tag->end);
        if (contentEnd < 0)
            return std::nullopt;
        const QStringView content = QStringView(text).sliced(tag->end, contentEnd - tag->end);
        if (!content.isEmpty() && QStringView(text).sliced(contentEnd).startsWith(pattern.closing) &&
            wholly(pattern.value, content))
            value = content;
    }
    if (!value)
        return std::nullopt;
    QString field = value->trimmed().toString();
    field.replace("&lt;"_L1, "<"_L1)
        .replace("&gt;"_L1, ">"_L1)
        .replace("&quot;"_L1, "\""_L1)
        .replace("&apos;"_L1, "'"_L1)
        .replace("&amp;"_L1, "&"_L1);
    return field;
}

struct InvoicePatterns
{
    FieldPattern payee;
    FieldPattern amount;
    FieldPattern currency;
    FieldPattern currencyFallback;
    FieldPattern reference;
    FieldPattern date;
};

const InvoicePatterns &crossIndustry()
{
    static const InvoicePatterns patterns{
        {ElementName{{}, {"SellerTradeParty"_L1}}, {{}, {"Name"_L1}}},
        {{}, {{}, {"GrandTotalAmount"_L1}, true}},
        {{}, {{}, {"InvoiceCurrencyCode"_L1}}},
        {{}, {{}, {"GrandTotalAmount"_L1}, true}, Regex(u"[A-Z]{3}"_s), {}, "currencyID"_L1},
        {ElementName{{}, {"ExchangedDocument"_L1}}, {{}, {"ID"_L1}}},
        {ElementName{{}, {"IssueDateTime"_L1}}, {{}, {"DateTimeString"_L1}, true}, Regex(u"\\d{8}"_s)},
    };
    return patterns;
}

const InvoicePatterns &businessLanguage()
{
    static const InvoicePatterns patterns{
        {ElementName{"cac"_L1, {"AccountingSupplierParty"_L1}}, {"cbc"_L1, {"RegistrationName"_L1, "Name"_L1}}},
        {{}, {"cbc"_L1, {"PayableAmount"_L1}, true}},
        {{}, {"cbc"_L1, {"DocumentCurrencyCode"_L1}, true}},
        {{}, {{}, {"PayableAmount"_L1}, true}, Regex(u"[A-Z]{3}"_s), {}, "currencyID"_L1},
        {{}, {"cbc"_L1, {"ID"_L1}}, {}, "</cbc:ID>"_L1},
        {{}, {"cbc"_L1, {"IssueDate"_L1}}, Regex(u"\\d{4}-\\d{2}-\\d{2}"_s)},
    };
    return patterns;
}

std::optional<QString> utf8Text(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<PrintedCode> eInvoice(const QString &xml)
{
    const bool isCrossIndustry = xml.contains("CrossIndustryInvoice"_L1);
    if (!isCrossIndustry && !xml.contains("urn:oasis:names:specification:ubl"_L1))
        return std::nullopt;
    const InvoicePatterns &patterns = isCrossIndustry ? crossIndustry() : businessLanguage();
    PrintedCode invoice(PrintedCode::Kind::eInvoice);
    invoice.payee = captured(xml, patterns.payee);
    if (const auto amount = captured(xml, patterns.amount))
        invoice.amount = number(*amount);
    invoice.currency = captured(xml, patterns.currency);
    if (!invoice.currency)
        invoice.currency = captured(xml, patterns.currencyFallback);
    invoice.reference = captured(xml, patterns.reference);
    invoice.date = captured(xml, patterns.date);
    if (invoice.date && isCrossIndustry) {
        const QString &digits = *invoice.date;
        invoice.date = digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
    }
    return invoice;
}

std::optional<PrintedCode> eInvoiceOfPdf(const QByteArray &pdf)
{
    std::optional<PrintedCode> invoice;
    PdfAttachments::offer(
        pdf, PdfAttachments::Limits(), [](const QString &name) { return name.toLower().endsWith(".xml"_L1); },
        [&invoice](const QByteArray &data) {
            if (const std::optional<QString> xml = utf8Text(data))
                invoice = eInvoice(*xml);
            return invoice.has_value();
        });
    return invoice;
}

std::optional<PrintedCode> eInvoice(const FileUrl &pdf)
{
    const std::optional<QByteArray> bytes = BoundedFile::firstBytes(pdf, mostPdfBytes);
    if (!bytes) {
        qCInfo(logReading) << "no e-invoice read:" << pdf.path() << "does not open";
        return std::nullopt;
    }
    return eInvoiceOfPdf(*bytes);
}

} // namespace pellam::Codes
