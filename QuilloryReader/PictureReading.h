// Reading the text of one requested picture file.
#pragma once

#include "ReaderAnswer.h"
#include "ReaderRequest.h"

namespace pellam {
class TextRecognizer;
}

namespace pellam::reader {

// The text of the picture `request` names, read with `recognizer` (one per thread; the caller's). Never fails: a file
// that can't be opened as a picture (a FIFO, folder or device among them, refused without waiting on it), or whose
// size would decode to more than 100 megapixels, is answered with the error "unreadable picture" before it is
// decoded; a failed recognition with the recognizer's error text. Blocks while the picture is read; never writes or
// removes a file.
ReaderAnswer readPicture(const ReaderRequest &request, TextRecognizer &recognizer);

} // namespace pellam::reader
