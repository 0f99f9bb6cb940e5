// The reader tool's paper lane: a text detector and a line recogniser (PP-OCRv4) that read photographed paper.
#pragma once

#include "Platform/TextRecognizer.h"

#include <QImage>
#include <QString>

#include <memory>

namespace pellam::reader {

// Reads the text of a picture with the paper lane's models, as TextRecognizer does with Tesseract: the detector
// finds the lines, each line is cut out straight and read, the spaces the recogniser drops are put back
// (withSpaces), and the pieces of one printed row are joined (textRows), along the slant of a photo taken askew.
//
// Loads the models of `folder` when made (the detector "det.onnx", the recogniser "rec.onnx", its characters
// "keys.txt"), run by the ONNX Runtime library there (OnnxSession); a folder without them leaves it not installed, and
// every reading then fails with "the paper reader is not installed". Owns its networks: not thread-safe, used by one
// thread at a time (the tool holds one for the whole process, under a lock). Nothing throws; a failed reading comes
// back as Recognition::error.
//
// Bounded whatever the picture: the detector reads it scaled into 960 by 640 pixels (standing or lying), at most 400
// lines are read, and each line picture is 48 pixels high and at most 1280 wide, read in pieces at most 320 wide. The
// models run on two threads (OnnxSession), the picture's own steps on one: making one sets OpenCV's threads to one
// for the whole process.
class PaperReader
{
public:
    explicit PaperReader(const QString &folder = besideExecutable());
    ~PaperReader();
    PaperReader(const PaperReader &) = delete;
    PaperReader &operator=(const PaperReader &) = delete;

    // The folder "paper-reader" beside the running executable, where the build and the installation put the models.
    static QString besideExecutable();

    bool installed() const;

    // The text of `picture` turned first by `orientation` (EXIF 1 to 8; any other value counts as 1), in rows top
    // to bottom, boxes measured on the turned picture. A page that lies sideways (most of its lines taller than
    // wide) gives no lines: turning pages is left to Tesseract's readings. Blocks for as long as it reads (a second
    // or more).
    Recognition recognize(const QImage &picture, int orientation = 1);

private:
    struct Models;
    std::unique_ptr<Models> m_models; // null when not installed
};

} // namespace pellam::reader
