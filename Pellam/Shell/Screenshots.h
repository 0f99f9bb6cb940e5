// Pictures of the application's own windows, drawn for `--screenshot DIR`: the tray panel in its states and the main
// and Settings windows, each light and dark.
#pragma once

#include <QString>
#include <QStringList>

namespace pellam {

class AppModel;
class PanelWindow;
class SceneWindows;

// Main thread only. Sets made-up files waiting and sorted on `model`, which must be over a throw-away profile, and
// draws each state into `folder` as a PNG named after it ("panel-2-waiting-just-sorted-auto-on-dark.png",
// "main-light.png"). Gives the files written; throws std::runtime_error naming the first picture that can't be
// drawn or written.
namespace Screenshots {

QStringList take(AppModel &model, PanelWindow &panel, SceneWindows &windows, const QString &folder);

} // namespace Screenshots
} // namespace pellam
