/*
 * Moves a piece from one page to another, cutting the old connections before the new page is
 * stored and connected.
 */
#include "Screens/FolderView/Page/PageLink.h"

namespace pellam {

bool PageLink::repoint(FolderViewModel *page, const Connect &connect)
{
    if (page == m_page)
        return false;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_page = page;
    // Without a page, `connect` isn't called and the list is left empty.
    m_connections = page ? connect(*page) : QList<QMetaObject::Connection>();
    return true;
}

} // namespace pellam
