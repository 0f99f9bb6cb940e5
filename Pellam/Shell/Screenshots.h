// Pictures of the application's own windows, drawn for `--screenshot DIR`: the tray panel in its states, the main
// window (its Help menu open too), a folder page before and after a sort and the Settings window, the command card, the
// key-details card, the camera-card import sheet, the keepsake pill while its journal is made, the notch island,
// the rename review and the lesson's cards and ring, each light and dark; and, for tests of the built program, what
// a window shows as it goes.
#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace pellam {

class AppModel;
class PanelWindow;
class SceneWindows;

// Main thread only. Sets made-up files waiting and sorted on `model`, which must be over a throw-away profile, and
// draws each state into `folder` as a PNG named after it ("panel-2-waiting-just-sorted-auto-on-dark.png",
// "main-light.png", "command-card-two-folders-dark.png"). Gives the files written; throws std::runtime_error naming the
// first picture that can't be drawn or written.
namespace Screenshots {

QStringList take(AppModel &model, PanelWindow &panel, SceneWindows &windows, const QString &folder);

// For tests of the built program (QUILLORY_SCREENSHOTS=DIR): whenever `window` has drawn, and at most every 300 ms,
// writes what it shows into `folder`: its picture "<name>.png", then the texts of its visible items, one a line,
// "<name>.txt" (replaced whole, so a reader never sees half). The writer is the window's child. A file that can't be
// written is logged and left.
void follow(QQuickWindow &window, const QString &name, const QString &folder);

} // namespace Screenshots
} // namespace pellam
