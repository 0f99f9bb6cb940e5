/*
 * Keeps the files of each request on one shared object and logs their number, without renaming
 * anything.
 */
#include "Browser/RenameNow.h"

#include "Browser/BrowserItem.h"

namespace pellam {

RenameNow &RenameNow::shared()
{
    static RenameNow runner;
    return runner;
}

void RenameNow::run(const QList<QUrl> &files)
{
    m_runs.append(files);
    qCInfo(logBrowser) << "rename at once asked for" << files.size() << "files; it is not part of this build yet";
}

} // namespace pellam
