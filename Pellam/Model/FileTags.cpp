// Tags put on and taken off files in the file manager.
#include "Model/FileTags.h"

#include "Files/FinderMarks.h"
#include "Look/Localized.h"

#include <QFileInfo>

namespace pellam {

void FileTags::tag(const QList<FileUrl> &files, const QString &tagName)
{
    int tagged = 0;
    for (const auto &file : files) {
        if (QFileInfo::exists(file.path()) && FinderMarks::addTag(tagName, file))
            ++tagged;
    }
    emit told(tagged == 1
                  ? localized(QStringLiteral("1 file tagged “%1” in the file manager.")).arg(tagName)
                  : localized(QStringLiteral("%1 files tagged “%2” in the file manager.")).arg(tagged).arg(tagName));
}

// Says so when files still carry the tag afterwards, rather than claiming they are all clear.
void FileTags::untag(const QList<FileUrl> &files, const QString &tagName)
{
    int kept = 0;
    for (const auto &file : files) {
        FinderMarks::removeTag(tagName, file);
        if (FinderMarks::tags(file).contains(tagName))
            ++kept;
    }
    if (kept == 0)
        emit told(localized(QStringLiteral("The tag “%1” is off those files.")).arg(tagName));
    else if (kept == 1)
        emit told(localized(QStringLiteral("Quillory couldn’t take the tag “%1” off 1 file.")).arg(tagName));
    else
        emit told(
            localized(QStringLiteral("Quillory couldn’t take the tag “%1” off %2 files.")).arg(tagName).arg(kept));
}

} // namespace pellam
