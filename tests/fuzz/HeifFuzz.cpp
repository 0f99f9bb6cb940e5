// HEIF and HEIC pictures: the box walk that measures a grid or overlay, and libheif's decoding within the budget.
#include "Platform/HeifPicture.h"
#include "fuzz/FuzzInput.h"

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size).toByteArray();
    if (HeifPicture::isHeif(bytes))
        (void)HeifPicture::decode(bytes, 100'000'000);
    return 0;
}
