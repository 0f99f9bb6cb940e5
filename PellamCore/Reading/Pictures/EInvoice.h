// The XML e-invoice a PDF may carry as an attached file (ZUGFeRD, Factur-X, XRechnung, UBL): supplier, total and date.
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

// A Cross Industry Invoice (CII, read first) or UBL invoice text read by pattern, not parsed as XML: payee, amount,
// currency, reference and date. Any other text gives nothing; a recognised invoice always gives a record.
std::optional<PrintedCode> eInvoice(const QString &xml);

} // namespace pellam::Codes
