// Office Open XML files: the same archive read as a workbook, a presentation and a Word document.
#include "Reading/Documents/OfficeReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FileUrl url = fuzz::fileHolding(fuzz::bytes(data, size), u"document.docx"_s);
    (void)OfficeReading::xlsx(url, {});
    (void)OfficeReading::pptx(url, {});
    (void)OfficeReading::wordDocument(url);
    return 0;
}
