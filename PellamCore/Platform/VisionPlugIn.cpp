// The vision plug-in's entry: its table of the functions the engine calls.
#include "Platform/VisionPlugIn.h"

#include "Platform/FaceCascade.h"
#include "Platform/HeifPicture.h"
#include "Platform/PrintCleaning.h"
#include "Platform/SlipOutline.h"

// Hands out the address of one constant table under an unmangled C name, which must stay equal to
// VisionPlugIn::entry. The pointer is untyped, so no compiler checks it across the boundary: both
// sides must be built with the same Calls.
extern "C" Q_DECL_EXPORT const void *quilloryVision()
{
    using namespace pellam;
    // Filled by position, in the order of Calls. A pointer left off the end would silently be
    // null.
    static constexpr VisionPlugIn::Calls table{&PageOutline::find,
                                               &PageOutline::straightened,
                                               &FaceCascade::standardCascade,
                                               &FaceCascade::find,
                                               &PrintCleaning::cleaned,
                                               &PrintCleaning::enlarged,
                                               &PrintCleaning::blackAndWhite,
                                               &SlipOutline::find,
                                               &PhotoAesthetics::of,
                                               &FeaturePrint::of,
                                               &TextRecognizer::recognizeOnThisThread,
                                               &HeifPicture::decode};
    // Static storage keeps the table valid after the return.
    return &table;
}
