// Calendar files and contact cards: read as a card when the input names one, else as a calendar. One reading a run:
// each reading sets aside the reader's whole bound of memory.
#include "Reading/Documents/CalendarReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytes(data, size);
    if (bytes.contains("VCARD"))
        (void)CalendarReading::contact(fuzz::fileHolding(bytes, u"card.vcf"_s));
    else
        (void)CalendarReading::calendar(fuzz::fileHolding(bytes, u"event.ics"_s));
    return 0;
}
