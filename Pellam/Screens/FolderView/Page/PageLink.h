// What ties one piece of a folder page to the page: the page, gone when it goes, and the connections the piece made to
// it, dropped together when the piece is pointed at another page. Used like a pointer to the page.
#pragma once

#include "Screens/FolderView/Page/FolderViewModel.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>

namespace pellam {

// A value held by its piece. Main thread only; nothing fails.
class PageLink
{
public:
    using Connect = std::function<QList<QMetaObject::Connection>(FolderViewModel &page)>;

    // Points at `page` (none allowed), dropping the old page's connections and making the new one's with `connect`.
    // False, changing nothing, when `page` is the one linked already.
    bool repoint(FolderViewModel *page, const Connect &connect);

    FolderViewModel *get() const { return m_page; }
    operator FolderViewModel *() const { return m_page; }
    FolderViewModel *operator->() const { return m_page; }

private:
    QPointer<FolderViewModel> m_page;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace pellam
