// Pictures of the Settings window for `--screenshot DIR`: every tab and segment, a rule's editor open, the line
// shown when a sentence gives no rule, naming with renaming off and the lessons learned.
#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

namespace pellam {

class AppModel;
class SceneWindows;

// Main thread only. Puts two made-up rules and made-up lessons in the model, which must be over a throw-away profile,
// for the pictures of the rules and puts the settings and lessons back after; `shoot` draws the window under a name
// ("settings-folders"), to which `tail` is added ("-dark.png"). The window is left hidden on the General pane. Failures
// are `shoot`'s.
namespace SettingsShots {

void take(AppModel &model, SceneWindows &windows, const QString &tail,
          const std::function<void(QQuickWindow &, const QString &)> &shoot);

} // namespace SettingsShots
} // namespace pellam
