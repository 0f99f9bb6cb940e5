#include "Screens/Browser/RenameNow.h"

#include "Look/AppLogging.h"
#include "Model/BrowserItem.h"

namespace pellam {

RenameNow &RenameNow::shared()
{
    static RenameNow runner;
    return runner;
}

void RenameNow::run(const QList<QUrl> &files)
{
    m_runs.append(files);
    qCInfo(logScreens) << "rename at once asked for" << files.size() << "files; it is not part of this build yet";
}

} // namespace pellam
