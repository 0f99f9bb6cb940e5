#include "Model/Revealing.h"

#include "Look/AppLogging.h"
#include "Model/BrowserItem.h"
#include "Model/Navigation.h"
#include "Model/Revealer.h"

#include <QDir>

#include <sys/stat.h>

namespace pellam {

namespace {

bool isDirectory(const QUrl &url)
{
    const QByteArray path = FolderUrls::nativePath(url);
    struct stat status;
    return !path.isEmpty() && stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

// Folders are marked with a trailing slash, as the browser lists them, so that they are found among its items.
void Revealing::reveal(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    QList<QUrl> marked;
    for (const QUrl &url : urls)
        marked.append(isDirectory(url) ? FolderUrls::fromNative(FolderUrls::nativePath(url), true) : url);
    if (!m_revealer)
        qCInfo(logModel) << "No file browser to reveal" << marked.first() << "in";
    else if (marked.size() == 1 && isDirectory(marked.first()))
        m_revealer->reveal(marked.first(), {});
    else
        m_revealer->reveal(FolderUrls::parent(marked.first()), marked);
    m_navigation.showWindow(SidebarItem::page(SidebarItem::Page::browse));
}

} // namespace pellam
