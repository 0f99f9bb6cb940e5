// Web archives, binary or XML property lists holding a page.
#include "Reading/Documents/WebArchiveReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)WebArchiveReading::webArchive(fuzz::fileHolding(fuzz::bytes(data, size), u"page.webarchive"_s));
    return 0;
}
