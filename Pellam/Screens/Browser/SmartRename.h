// Renaming in place, as the file menu reaches it: a stand-in that records its requests until the rename review
// window exists.
#pragma once

#include <QList>
#include <QUrl>

namespace pellam {

// The one rename-review controller of the run. Main thread only.
class SmartRename
{
public:
    virtual ~SmartRename() = default;
    static SmartRename &shared();

    // Opens the rename review for the regular files among `files`. The stand-in records the list and logs a line.
    virtual void open(const QList<QUrl> &files);

    // The lists handed to open(), oldest first.
    const QList<QList<QUrl>> &opened() const { return m_opened; }

private:
    QList<QList<QUrl>> m_opened;
};

} // namespace pellam
