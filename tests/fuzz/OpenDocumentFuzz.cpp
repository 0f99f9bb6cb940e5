// OpenDocument files: the headings and paragraphs of "content.xml".
#include "Reading/Documents/OfficeReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)OfficeReading::openDocument(fuzz::fileHolding(fuzz::bytes(data, size), u"document.odt"_s));
    return 0;
}
