// Reading a picture file into a content record: its text and headings, whether it shows a paper and of what kind,
// its printed codes, labels, faces, and when and where it was taken.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PictureServices.h"
#include "Records/FileContent.h"

#include <QCoroTask>

namespace pellam::PictureReading {

// Longest side of the working copy every step reads.
inline constexpr int workingSide = 2400;

// A poor reading is tried again (turned, in other languages, as a straightened page): fewer than 8 words, junk
// above 0.3, a misread look, or the recogniser's sureness below 0.45 (as of a page read sideways or upside down).
bool isPoor(const ReadingMeasures &measures);

// The picture at `url` as content. The picture is decoded once, on the parser pool, and every step reads that copy,
// one after another: capture facts, a quick look at camera photos, the text (the paper lane's reading of
// photographed paper alone when it shows a date, and an amount with its currency or priced rows with decimal points;
// else the paper lane's reading of
// photographed or scanned paper where it gives more to name it by, else the best reading of a poor one and a
// straightened page where that reads better), the paper test (a page of
// text, or a roll of priced rows such as a till receipt), printed codes, labels and faces. A text reading that gave
// nothing sets `wordsMissed`, so the record is read again later; every other step that gives nothing leaves its fields
// empty. A chosen reading of junk or garble (Eyes::Reading::readsAsJunk) sets `misread`: its text is kept, but names
// nothing; letters beyond English alone do not set it. A file that is no decodable picture gives the empty record.
// Keeps no state: await it for many files at once, from any thread with an event loop. Never fails.
QCoro::Task<FileContent> readImage(FileUrl url, PictureServices services = PictureServices::standard());

} // namespace pellam::PictureReading
