// E-invoices: XML attachments of a PDF, read with a streaming parser, and whether one agrees with its printed page.
#include "Reading/Pictures/EInvoice.h"

#include "Foundation/Logging.h"
#include "Foundation/Regex.h"
#include "Platform/BoundedFile.h"
#include "Platform/PdfAttachments.h"
#include "Reading/Pictures/Codes.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Codes {

namespace {

constexpr qint64 mostPdfBytes = qint64(64) << 20;
// Invoices nest about a dozen levels and name things in a line; deeper or longer is not an invoice's doing.
constexpr qsizetype deepestElement = 48;
constexpr qsizetype longestField = 400;

// Design note: the attachment is untrusted and up to five megabytes.
//   1. QXmlStreamReader reads it once, front to back; a document type declaration ends the reading before any entity
//      it declares is expanded, and nothing outside the text is ever fetched.
//   2. Elements are told by their local names and their parents', so prefixes and the profile (BASIC, EN 16931,
//      EXTENDED, XRechnung, ZUGFeRD 1) do not matter; namespaces are not processed, so a prefix its writer forgot to
//      declare does not end the reading.
//   3. A document that breaks off keeps the fields read before the break.

enum class Syntax { crossIndustry, businessLanguage };

QStringView localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(u':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// The namespace the root's own prefix (or none) is bound to on the root.
QStringView rootNamespace(QStringView root, const QXmlStreamAttributes &attributes)
{
    const qsizetype colon = root.lastIndexOf(u':');
    const QString binding = colon < 0 ? u"xmlns"_s : u"xmlns:"_s + root.first(colon).toString();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.qualifiedName() == binding)
            return attribute.value();
    }
    return {};
}

std::optional<Syntax> syntaxOf(QStringView root, QStringView namespaceUri)
{
    const QStringView local = localName(root);
    if (local == "CrossIndustryInvoice"_L1 || local == "CrossIndustryDocument"_L1)
        return Syntax::crossIndustry;
    if ((local == "Invoice"_L1 || local == "CreditNote"_L1) &&
        namespaceUri.startsWith("urn:oasis:names:specification:ubl"_L1))
        return Syntax::businessLanguage;
    return std::nullopt;
}

// UNTDID 1001 codes of credit notes that EN 16931 allows.
bool creditsCode(const QString &code)
{
    static const QStringList credits{u"81"_s,  u"83"_s,  u"261"_s, u"262"_s, u"296"_s, u"308"_s,
                                     u"381"_s, u"396"_s, u"420"_s, u"458"_s, u"532"_s};
    return credits.contains(code);
}

// What the walk has read so far; each field keeps its first value.
struct InvoiceFields
{
    std::optional<QString> seller;
    std::optional<QString> registeredSeller; // UBL's legal name, when no trading name is given
    std::optional<QString> grandTotal;
    std::optional<QString> payable; // UBL's amount due, when no tax-inclusive total is given
    std::optional<QString> totalCurrency;
    std::optional<QString> currency;
    std::optional<QString> reference;
    std::optional<QString> issued;
    std::optional<QString> typeCode;
    bool creditNote = false;
};

void keepFirst(std::optional<QString> &field, const QString &value)
{
    if (!field && !value.isEmpty())
        field = value;
}

// One element's text, by its place: `path` holds the local names from the root down to the element itself.
void readCrossIndustry(const QList<QString> &path, const QString &text, const QString &currencyId,
                       InvoiceFields &fields)
{
    const QString &name = path.last();
    const QString parent = path.value(path.size() - 2);
    const bool ofDocument = parent == "ExchangedDocument"_L1 || parent == "HeaderExchangedDocument"_L1;
    if (name == "Name"_L1 && parent == "SellerTradeParty"_L1)
        keepFirst(fields.seller, text);
    else if (name == "GrandTotalAmount"_L1 && !fields.grandTotal) {
        keepFirst(fields.grandTotal, text);
        keepFirst(fields.totalCurrency, currencyId);
    } else if (name == "InvoiceCurrencyCode"_L1)
        keepFirst(fields.currency, text);
    else if (name == "ID"_L1 && ofDocument)
        keepFirst(fields.reference, text);
    else if (name == "TypeCode"_L1 && ofDocument)
        keepFirst(fields.typeCode, text);
    else if (name == "DateTimeString"_L1 && parent == "IssueDateTime"_L1 &&
             path.value(path.size() - 3).endsWith("ExchangedDocument"_L1))
        keepFirst(fields.issued, text);
}

void readBusinessLanguage(const QList<QString> &path, const QString &text, const QString &currencyId,
                          InvoiceFields &fields)
{
    const QString &name = path.last();
    const QString parent = path.value(path.size() - 2);
    const bool ofDocument = path.size() == 2;
    const bool ofSupplier = path.size() > 2 && path[1] == "AccountingSupplierParty"_L1;
    if (ofSupplier && name == "Name"_L1 && parent == "PartyName"_L1)
        keepFirst(fields.seller, text);
    else if (ofSupplier && name == "RegistrationName"_L1)
        keepFirst(fields.registeredSeller, text);
    else if (parent == "LegalMonetaryTotal"_L1 && name == "TaxInclusiveAmount"_L1 && !fields.grandTotal) {
        keepFirst(fields.grandTotal, text);
        keepFirst(fields.totalCurrency, currencyId);
    } else if (parent == "LegalMonetaryTotal"_L1 && name == "PayableAmount"_L1 && !fields.payable) {
        keepFirst(fields.payable, text);
        if (!fields.grandTotal)
            keepFirst(fields.totalCurrency, currencyId);
    } else if (ofDocument && name == "DocumentCurrencyCode"_L1)
        keepFirst(fields.currency, text);
    else if (ofDocument && name == "ID"_L1)
        keepFirst(fields.reference, text);
    else if (ofDocument && name == "IssueDate"_L1)
        keepFirst(fields.issued, text);
    else if (ofDocument && (name == "InvoiceTypeCode"_L1 || name == "CreditNoteTypeCode"_L1))
        keepFirst(fields.typeCode, text);
}

std::optional<QString> isoDay(const std::optional<QString> &issued, Syntax syntax)
{
    static const Regex digits(u"^\\d{8}$"_s);
    static const Regex day(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    if (!issued)
        return std::nullopt;
    if (syntax == Syntax::businessLanguage)
        return day.contains(*issued) ? issued : std::nullopt;
    if (!digits.contains(*issued))
        return std::nullopt;
    return issued->left(4) + u'-' + issued->mid(4, 2) + u'-' + issued->mid(6, 2);
}

PrintedCode recordOf(const InvoiceFields &fields, Syntax syntax)
{
    PrintedCode invoice(PrintedCode::Kind::eInvoice);
    invoice.payee = fields.seller ? fields.seller : fields.registeredSeller;
    if (const std::optional<QString> total = fields.grandTotal ? fields.grandTotal : fields.payable)
        invoice.amount = number(*total);
    // A credit note states what it gives back as a positive total; its record holds it as money going back.
    const bool credit = fields.creditNote || (fields.typeCode && creditsCode(*fields.typeCode));
    if (credit && invoice.amount)
        invoice.amount = -std::abs(*invoice.amount);
    invoice.currency = fields.currency ? fields.currency : fields.totalCurrency;
    invoice.reference = fields.reference;
    invoice.date = isoDay(fields.issued, syntax);
    return invoice;
}

std::optional<QString> utf8Text(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// The amounts printed on a page, each read with its decimal comma or point: "1.234,56", "1 234,56", "1,234.56".
QList<double> printedAmounts(const QString &text)
{
    static const Regex amount(u"(?<![\\d.,])\\d{1,3}(?:[.,\\x{00A0}\\x{202F} ']\\d{3})*[.,]\\d{2}(?![.,]?\\d)"_s);
    QList<double> found;
    for (const Regex::Match &match : amount.matches(text)) {
        QString digits = match.captured(text);
        const QChar mark = digits.at(digits.size() - 3);
        digits.removeIf([mark](QChar c) { return !c.isDigit() && c != mark; });
        digits.replace(mark, u'.');
        if (const std::optional<double> value = number(digits))
            found.append(*value);
    }
    return found;
}

QString plainWords(const QString &text)
{
    return text.simplified().toCaseFolded();
}

} // namespace

std::optional<PrintedCode> eInvoice(const QString &xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    std::optional<Syntax> syntax;
    InvoiceFields fields;
    QList<QString> path;
    QString text;
    QString currencyId;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            qCInfo(logReading) << "e-invoice not read: it declares a document type";
            return std::nullopt;
        }
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (path.isEmpty()) {
                syntax = syntaxOf(reader.qualifiedName(), rootNamespace(reader.qualifiedName(), attributes));
                if (!syntax)
                    return std::nullopt;
                fields.creditNote = localName(reader.qualifiedName()) == "CreditNote"_L1;
            }
            if (path.size() == deepestElement)
                break;
            path.append(localName(reader.qualifiedName()).toString());
            text.clear();
            currencyId.clear();
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (localName(attribute.qualifiedName()) == "currencyID"_L1)
                    currencyId = attribute.value().left(3).toString();
            }
        } else if (token == QXmlStreamReader::Characters && text.size() < longestField) {
            text += reader.text().left(longestField - text.size());
        } else if (token == QXmlStreamReader::EndElement && !path.isEmpty()) {
            const QString value = text.trimmed();
            if (*syntax == Syntax::crossIndustry)
                readCrossIndustry(path, value, currencyId, fields);
            else
                readBusinessLanguage(path, value, currencyId, fields);
            path.removeLast();
            text.clear();
        }
    }
    if (!syntax)
        return std::nullopt;
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qCInfo(logReading) << "e-invoice read in part:" << reader.errorString() << "at line" << reader.lineNumber();
    return recordOf(fields, *syntax);
}

bool agreesWithPage(const PrintedCode &invoice, const QString &pageText)
{
    const bool sellerStated = invoice.payee && !invoice.payee->trimmed().isEmpty();
    if (!sellerStated && !invoice.amount)
        return true;
    if (sellerStated && plainWords(pageText).contains(plainWords(*invoice.payee)))
        return true;
    if (!invoice.amount)
        return false;
    const double total = std::abs(*invoice.amount);
    const QList<double> printed = printedAmounts(pageText);
    return std::any_of(printed.cbegin(), printed.cend(),
                       [total](double value) { return std::abs(value - total) < 0.005; });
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
