// E-books: container, package document, spine and the first document in reading order.
#include "Reading/Documents/BookReading.h"
#include "fuzz/FuzzInput.h"

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)BookReading::book(fuzz::fileHolding(fuzz::bytes(data, size), u"book.epub"_s), {});
    return 0;
}
