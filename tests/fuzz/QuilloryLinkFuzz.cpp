// Links handed to the application: whatever reads as a request is made into a link again and must read back the same.
#include "Records/QuilloryLink.h"
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto request = QuilloryLink::read(QString::fromUtf8(fuzz::bytes(data, size)));
    if (!request)
        return 0;
    const auto link = QuilloryLink::make(request->action, request->files);
    if (!link || QuilloryLink::read(*link) != request) {
        std::fprintf(stderr, "A link's request read back otherwise when made into a link again\n");
        std::abort();
    }
    return 0;
}
