// Cutting a text into words by code point.
#include "Foundation/WordPieces.h"

namespace pellam {

// Walks the text once by code point, with `start` holding the offset of the open run or -1 between
// runs; a cutting character or the end of the text closes the run.
QStringList wordPieces(const QString &text, QStringView alsoInside)
{
    QStringList pieces;
    qsizetype start = -1;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        char32_t codePoint = text[at].unicode();
        qsizetype width = 1;
        if (text[at].isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[at], text[at + 1]);
            width = 2;
        }
        // With "don't", an apostrophe in `alsoInside` gives one piece; without it, "don" and "t".
        const bool inside =
            QChar::isLetterOrNumber(codePoint) || (width == 1 && alsoInside.contains(QChar(char16_t(codePoint))));
        if (inside && start < 0)
            start = at;
        else if (!inside && start >= 0) {
            pieces.append(text.mid(start, at - start));
            start = -1;
        }
        at += width;
    }
    if (start >= 0)
        pieces.append(text.mid(start));
    return pieces;
}

} // namespace pellam
