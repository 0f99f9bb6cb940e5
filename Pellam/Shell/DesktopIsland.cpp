// Putting the notch island of a normal run together.
#include "Shell/DesktopIsland.h"

#include "Look/Studio.h"
#include "Model/AppModel.h"
#include "Model/Navigation.h"
#include "Outside/FocusStatus.h"
#include "Outside/Notifier.h"
#include "Screens/Island/IslandWindow.h"

#include "Async/Async.h"

#include <QCursor>

namespace pellam {

DesktopIsland::DesktopIsland()
{
    auto made = std::make_unique<IslandWindow>();
    // Has to be taken before the move below, which leaves `made` null. Ownership goes to the
    // island, so this pointer is only for looking at the window and must not be deleted.
    window = made.get();
    // Each service asks its source anew at every call, so a change in Do Not Disturb or reduced
    // motion is seen without making a new island.
    island = std::make_shared<NotchIsland>(
        std::move(made),
        NotchIsland::Services{
            .pause = [](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); },
            .focused = [] { return FocusStatus::shared().isFocused(); },
            .reduceMotion = [] { return Studio::instance()->reduceMotion(); },
            .pointer = [] { return QPointF(QCursor::pos()); },
            .postNote =
                [](const QString &headline, const QString &detail) {
                    Notifier::shared().post({headline, detail});
                },
        });
}

NotchIsland::Parts DesktopIsland::parts(AppModel &model)
{
    // Parts is filled by position: the order here has to follow its members.
    return {model.preferences(), model.undoing(), model.navigation(), model.sounds(), model.services().showItem};
}

} // namespace pellam
