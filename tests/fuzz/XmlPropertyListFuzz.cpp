// XML property lists: whatever decodes is written in binary and must read back the same.
#include "Platform/PropertyList.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/PropertyListRoundTrip.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const auto tree = plist::decodeXml(fuzz::bytes(data, size)))
        fuzz::checkRoundTrip(*tree);
    return 0;
}
