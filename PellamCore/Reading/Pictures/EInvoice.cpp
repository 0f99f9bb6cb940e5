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

// Each field is the first capture of its pattern over the whole text, "." crossing lines. A pattern of the form
// "A.*?B" is searched as A, then B from A's end: the same first match, without retrying B after every later A.
struct FieldPattern
{
    FieldPattern(const QString &leading, const QString &field)
        : lead(leading.isEmpty() ? std::nullopt : std::optional(Regex(leading, Regex::dotMatchesLineSeparators))),
          value(field, Regex::dotMatchesLineSeparators)
    {}

    std::optional<Regex> lead;
    Regex value;
};

std::optional<QString> captured(const QString &text, const FieldPattern &pattern)
{
    qsizetype from = 0;
    if (pattern.lead) {
        const auto found = pattern.lead->firstMatch(text);
        if (!found)
            return std::nullopt;
        from = found->ranges[0].start + found->ranges[0].length;
    }
    const auto found = pattern.value.firstMatch(text, from);
    if (!found || found->ranges.size() < 2 || found->ranges[1].start < 0)
        return std::nullopt;
    QString field = found->captured(text, 1).trimmed();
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
        {u"<(?:\\w+:)?SellerTradeParty>"_s, u"<(?:\\w+:)?Name>([^<]+)</"_s},
        {{}, u"<(?:\\w+:)?GrandTotalAmount[^>]*>([^<]+)</"_s},
        {{}, u"<(?:\\w+:)?InvoiceCurrencyCode>([^<]+)</"_s},
        {{}, u"GrandTotalAmount[^>]*currencyID=\"([A-Z]{3})\""_s},
        {u"<(?:\\w+:)?ExchangedDocument>"_s, u"<(?:\\w+:)?ID>([^<]+)</"_s},
        {u"<(?:\\w+:)?IssueDateTime>"_s, u"<(?:\\w+:)?DateTimeString[^>]*>(\\d{8})</"_s},
    };
    return patterns;
}

const InvoicePatterns &businessLanguage()
{
    static const InvoicePatterns patterns{
        {u"<cac:AccountingSupplierParty>"_s, u"<cbc:(?:RegistrationName|Name)>([^<]+)</"_s},
        {{}, u"<cbc:PayableAmount[^>]*>([^<]+)</"_s},
        {{}, u"<cbc:DocumentCurrencyCode[^>]*>([^<]+)</"_s},
        {{}, u"PayableAmount[^>]*currencyID=\"([A-Z]{3})\""_s},
        {{}, u"<cbc:ID>([^<]+)</cbc:ID>"_s},
        {{}, u"<cbc:IssueDate>(\\d{4}-\\d{2}-\\d{2})</"_s},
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
