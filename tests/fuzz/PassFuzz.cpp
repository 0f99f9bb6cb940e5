// Wallet passes: a zip archive holding "pass.json".
#include "Reading/Documents/PassReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)PassReading::pass(fuzz::fileHolding(fuzz::bytes(data, size), u"ticket.pkpass"_s), {});
    return 0;
}
