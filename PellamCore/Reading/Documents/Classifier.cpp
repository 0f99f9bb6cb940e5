// What the document classifier knows about a text.
#include "Reading/Documents/Classifier.h"

#include <array>
#include <utility>

namespace pellam::Classifier {

bool joinsWords(const QString &text)
{
    if (text.isEmpty())
        return false;
    static constexpr std::array<std::pair<char32_t, char32_t>, 6> spans{{
        {0x3040, 0x30FF}, // kana
        {0x3400, 0x9FFF}, // CJK ideographs
        {0xF900, 0xFAFF}, // CJK compatibility ideographs
        {0xAC00, 0xD7AF}, // Hangul syllables
        {0x0E00, 0x0E7F}, // Thai
        {0x1100, 0x11FF}, // Hangul jamo
    }};
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : text.at(0).unicode();
    for (const auto &[low, high] : spans)
        if (first >= low && first <= high)
            return true;
    return false;
}

} // namespace pellam::Classifier
