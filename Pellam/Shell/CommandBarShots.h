// Pictures of the command palette for `--screenshot DIR`: the empty field, "go to", a text nothing matches, and the
// whole list scrolled to its last row, highlighted.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Sets Downloads' page of the model, whose profile must be a throw-away one, to three files waiting
// (one not sure) and draws the palette over it light and dark into `folder` ("command-bar-go-to-dark.png"); the
// palette is left hidden. Gives the files written; throws std::runtime_error naming the first picture that can't be
// drawn or written.
namespace CommandBarShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace CommandBarShots
} // namespace pellam
