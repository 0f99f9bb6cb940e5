// Web pages as the text readers take them: decoded, hidden blocks dropped, tags stripped, the text cleaned up.
#include "Reading/Documents/TextReading.h"
#include "Reading/Documents/WebArchiveReading.h"
#include "fuzz/FuzzInput.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = TextReading::decodedText(fuzz::bytes(data, size).toByteArray());
    (void)TextReading::pellam(TextReading::stripTags(html));
    (void)TextReading::stripTags(WebArchiveReading::withoutHiddenBlocks(html));
    return 0;
}
