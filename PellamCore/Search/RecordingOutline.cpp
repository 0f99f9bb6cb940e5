// The transcript of an outline.
#include "Search/RecordingOutline.h"

#include <QStringList>

namespace pellam {

QString RecordingOutline::transcript() const
{
    QStringList texts;
    texts.reserve(chapters.size());
    for (const Chapter &chapter : chapters)
        texts.append(chapter.text);
    return texts.join(QStringLiteral("\n\n"));
}

} // namespace pellam
