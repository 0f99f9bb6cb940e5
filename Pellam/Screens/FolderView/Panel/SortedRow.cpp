// The sorted row's lines and its put-back texts.
#include "Screens/FolderView/Panel/SortedRow.h"

#include "Look/Localized.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::SortedRow {

QString secondLine(const SortedFile &file)
{
    if (file.original.fileName() == file.id.fileName())
        return localized(u"name kept"_s);
    return localized(u"was "_s) + file.original.fileName();
}

// Not looked up: the sentence is whole only with the name in it.
QString putBackHelp(const HistoryEntry &entry)
{
    return u"Put back where it was, as \u201c"_s + entry.from.fileName() + u"\u201d"_s;
}

QString putBackTitle()
{
    return localized(u"Put Back Where It Was"_s);
}

QString seal()
{
    return u"\u6E08"_s;
}

} // namespace pellam::SortedRow
