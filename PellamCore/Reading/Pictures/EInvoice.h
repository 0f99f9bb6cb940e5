// The XML e-invoice a PDF may carry as an attached file (ZUGFeRD, Factur-X, XRechnung, UBL): seller, total and date.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/PrintedCode.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Stateless and blocking; any thread may call, several at once; run the PDF forms on a worker thread. None fails:
// a PDF that does not open, has no XML attachment or none that reads as an invoice gives nothing.
namespace pellam::Codes {

// The e-invoice of the first attached XML file (name ending ".xml" in any case, at most six levels down the
// embedded-files tree, at most 4,999,999 bytes; see PdfAttachments) that reads as one. The file is read as BoundedFile
// reads it, at most 64 MiB of it.
std::optional<PrintedCode> eInvoice(const FileUrl &pdf);
// The same over a PDF already in memory.
std::optional<PrintedCode> eInvoiceOfPdf(const QByteArray &pdf);

// A Cross Industry Invoice (Factur-X, ZUGFeRD 1 and 2, XRechnung CII) or UBL invoice or credit note (XRechnung,
// Peppol), parsed with a streaming XML reader that expands no entities and fetches nothing: seller, grand total,
// currency, number and issue date ("yyyy-MM-dd"). A credit note (root "CreditNote" or a credit note's type code such
// as 381) has its total as a negative amount. A document type declaration or any other root gives nothing; a
// recognised invoice always gives a record, with the fields read before a break in the XML.
std::optional<PrintedCode> eInvoice(const QString &xml);

// Whether an e-invoice agrees with the page that carries it: its seller is printed there (ignoring case and spacing)
// or its total is, with a decimal comma or point. An invoice that states neither has nothing to disagree with.
bool agreesWithPage(const PrintedCode &invoice, const QString &pageText);

} // namespace pellam::Codes
