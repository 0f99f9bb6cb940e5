// E-invoice XML: the fields read from untrusted text by the streaming parser, and the same text attached to a PDF.
#include "Reading/Pictures/EInvoice.h"
#include "fuzz/FuzzInput.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytes(data, size);
    (void)Codes::eInvoice(QString::fromUtf8(bytes));
    (void)Codes::eInvoiceOfPdf(bytes.toByteArray());
    return 0;
}
