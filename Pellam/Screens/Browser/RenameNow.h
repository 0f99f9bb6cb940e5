// Renaming in place at once, without the review window: a stand-in that records its requests until renaming in place
// exists.
#pragma once

#include <QList>
#include <QUrl>

namespace pellam {

// The one rename-at-once runner of the run. Main thread only.
class RenameNow
{
public:
    virtual ~RenameNow() = default;
    static RenameNow &shared();

    // Renames the regular files among `files` in place. The stand-in records the list and logs a line.
    virtual void run(const QList<QUrl> &files);

    // The lists handed to run(), oldest first.
    const QList<QList<QUrl>> &runs() const { return m_runs; }

private:
    QList<QList<QUrl>> m_runs;
};

} // namespace pellam
