/*
 * Keeps the files of each review request on one shared object and logs their number, without
 * opening any review.
 */
#include "Browser/SmartRename.h"

#include "Browser/BrowserItem.h"

namespace pellam {

SmartRename &SmartRename::shared()
{
    static SmartRename controller;
    return controller;
}

void SmartRename::open(const QList<QUrl> &files)
{
    m_opened.append(files);
    qCInfo(logBrowser) << "rename review asked for" << files.size() << "files; it is not part of this build yet";
}

} // namespace pellam
