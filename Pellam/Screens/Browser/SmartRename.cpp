#include "Screens/Browser/SmartRename.h"

#include "Look/AppLogging.h"
#include "Model/BrowserItem.h"

namespace pellam {

SmartRename &SmartRename::shared()
{
    static SmartRename controller;
    return controller;
}

void SmartRename::open(const QList<QUrl> &files)
{
    m_opened.append(files);
    qCInfo(logScreens) << "rename review asked for" << files.size() << "files; it is not part of this build yet";
}

} // namespace pellam
