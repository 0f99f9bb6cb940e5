// The recognisers of one reading thread of the reader tool: Tesseract, and the paper lane made on first need.
#pragma once

#include "PaperReader.h"

#include "Platform/TextRecognizer.h"

#include <optional>

namespace pellam::reader {

// Made on its reading thread and used only there. The paper lane's models are loaded when a request first asks for
// it, so a tool that is never asked holds none of them.
class Recognizers
{
public:
    TextRecognizer text;

    PaperReader &paper()
    {
        if (!m_paper)
            m_paper.emplace();
        return *m_paper;
    }

private:
    std::optional<PaperReader> m_paper;
};

} // namespace pellam::reader
