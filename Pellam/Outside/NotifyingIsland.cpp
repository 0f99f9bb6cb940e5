// Island notes as desktop notifications.
#include "Outside/NotifyingIsland.h"

#include "Outside/Notifier.h"

namespace pellam {

void NotifyingIsland::note(const QString &headline, const QString &detail)
{
    Notifier::shared().post({headline, detail});
}

} // namespace pellam
