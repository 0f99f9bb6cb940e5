// Where the model opens what it is asked to reveal: the in-application file browser, which the screens hold.
#pragma once

#include <QList>
#include <QUrl>

namespace pellam {

// The shell gives the model's revealing one revealer (Revealing::setRevealer) and keeps it alive as long as it is set.
// Main thread only. Nothing here fails: a folder that can't be listed shows as the browser shows any such folder.
class Revealer
{
public:
    virtual ~Revealer() = default;
    // Opens `folder` with `selection` selected, remembering the place it leaves.
    virtual void reveal(const QUrl &folder, const QList<QUrl> &selection) = 0;
};

} // namespace pellam
