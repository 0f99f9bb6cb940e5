// Reading the text of one requested picture file.
#pragma once

#include "ReaderAnswer.h"
#include "ReaderRequest.h"

namespace pellam::reader {

class Recognizers;

// The text of the picture `request` names, read with the caller's `recognizers` (one set per thread): by the paper
// lane when the request's reader is "paper", else by Tesseract. Never fails: a file
// that can't be opened as a picture (a FIFO, folder or device among them, refused without waiting on it), or whose
// size would decode to more than 100 megapixels, is answered with the error "unreadable picture" before it is
// decoded; a failed recognition with the recognizer's error text ("the paper reader is not installed" when the paper
// lane's models are missing). Blocks while the picture is read; never writes or
// removes a file.
ReaderAnswer readPicture(const ReaderRequest &request, Recognizers &recognizers);

} // namespace pellam::reader
