// The file manager's search address: which file manager takes one, and the address itself.
#include "Platform/FileManagerSearch.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileManagerSearch {

std::optional<Launch> launch(const QString &desktopId, const QString &question, const QString &home)
{
    if (desktopId != u"org.kde.dolphin.desktop"_s && desktopId != u"dolphin.desktop"_s)
        return std::nullopt;
    // Every reserved character of the question is encoded ("&", "=", "+", "#" stay its own), so the address holds
    // exactly three fields.
    const QString address =
        u"filenamesearch:?search="_s + QString::fromLatin1(QUrl::toPercentEncoding(question)) + u"&url="_s +
        QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromLocalFile(home).toString())) + u"&checkContent=yes"_s;
    return Launch{u"dolphin"_s, {u"--new-window"_s, address}};
}

} // namespace pellam::FileManagerSearch
