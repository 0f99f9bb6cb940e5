// What the pictures for `--screenshot DIR` share: waiting for a state, drawing a window in one look, and the palette
// the main window gives its menus.
#pragma once

#include <QStringList>

#include <functional>

class QObject;
class QQuickWindow;

namespace pellam {
class NeedsYou;
}

namespace pellam::ShotTaking {

// Main thread only. Runs the event loop until `done` or `milliseconds` have passed; whether it came.
bool waitFor(const std::function<bool()> &done, int milliseconds);

// Main thread only. Runs the event loop until the sidebar's suggestion badge holds back no count (NeedsYou), at most
// 3 s, so that a picture taken right after a change shows the count the window settles on.
void settleBadge(const NeedsYou &needsYou);

// Main thread only. Sets `look` ("light" or "dark") on `holder`, draws `window` into `file` and adds the file to
// `written`; throws std::runtime_error naming the file when it can't be drawn or written.
void save(QQuickWindow &window, QObject &holder, const QString &look, const QString &file, QStringList &written);

// QML property lines for a shot's window or frame: the menus in the main window's look.
extern const char *const menuPalette;

} // namespace pellam::ShotTaking
