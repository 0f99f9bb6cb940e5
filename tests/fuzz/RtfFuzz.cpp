// RTF documents, read from their bytes.
#include "Reading/Documents/RtfReader.h"
#include "fuzz/FuzzInput.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)RtfReader::plainText(fuzz::bytes(data, size));
    return 0;
}
