// Saved mail messages: as ".emlx" when the input starts with a digit (that format starts with the message's length),
// else as ".eml". One reading a run: each reading sets aside the reader's whole bound of memory.
#include "Reading/Documents/MailReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool emlx = size > 0 && data[0] >= '0' && data[0] <= '9';
    (void)MailReading::email(fuzz::fileHolding(fuzz::bytes(data, size), emlx ? u"message.emlx"_s : u"message.eml"_s));
    return 0;
}
