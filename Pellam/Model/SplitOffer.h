// The offer to split a scanned stack: the scan and the documents found in it, waiting for the user's answer.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Documents/PDFSplitter.h"

#include <QList>
#include <QUuid>

namespace pellam {

// A plain value, identified by `id` (new for every offer).
struct SplitOffer
{
    QUuid id;
    FileUrl url;
    QList<PDFSplitter::Part> parts; // in page order, at least two

    friend bool operator==(const SplitOffer &, const SplitOffer &) = default;
};

} // namespace pellam
