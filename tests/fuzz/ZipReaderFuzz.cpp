// Zip archives: the central directory, every entry read and inflated, and the listing of the archive reader.
#include "Reading/Documents/ArchiveReading.h"
#include "Reading/Documents/ZipReader.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FileUrl url = fuzz::fileHolding(fuzz::bytes(data, size), u"archive.zip"_s);
    if (const auto zip = ZipReader::open(url)) {
        for (const ZipReader::Entry &entry : zip->entries())
            (void)zip->read(entry);
    }
    (void)ArchiveReading::archive(url, {});
    return 0;
}
