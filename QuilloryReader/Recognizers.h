// The recognisers of one reading thread of the reader tool: its own Tesseract, and the process's one paper lane.
#pragma once

#include "PaperReader.h"

#include "Platform/TextRecognizer.h"

#include <QImage>

#include <mutex>

namespace pellam::reader {

// Made on its reading thread and used only there.
class Recognizers
{
public:
    TextRecognizer text;

    // The paper lane's reading of `picture` in `orientation`. The lane reads one picture at a time for the whole
    // process, while Tesseract reads on the other turns: its models, loaded when first asked for, are held once.
    static Recognition paper(const QImage &picture, int orientation)
    {
        static std::mutex lane;
        const std::lock_guard guard(lane);
        static PaperReader reader;
        return reader.recognize(picture, orientation);
    }
};

} // namespace pellam::reader
