// Pictures of the file menu and the split sheet for `--screenshot DIR`: a folder page's row with its menu open, and
// the sheet offering to split a scan.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;
class QQuickWindow;

namespace pellam {

class AppModel;

// Main thread only. The model must be a throw-away one showing a watched folder with files waiting: its page is
// shown in `main` with its first card open and a row's menu open ("folder-row-menu-dark.png"), then a made-up offer
// is drawn in a sheet of its own ("split-sheet-light.png") and taken back. Gives the files written; throws
// std::runtime_error naming the first picture that can't be drawn or written.
namespace FileMenuShots {

QStringList take(AppModel &model, QQmlEngine &engine, QQuickWindow &main, const QDir &folder);

} // namespace FileMenuShots
} // namespace pellam
