// Pictures of the sorting stage for `--screenshot DIR`: the pond of a folder's loose files with its koi, and a sort
// halfway through its flights.
#pragma once

#include <QStringList>

class QDir;
class QQuickWindow;

namespace pellam {

class AppModel;

// Main thread only. The model must be a throw-away one whose watched folder's page `main` shows: twelve files made in
// a temporary folder wait on that page, its pond is drawn light and dark ("stage-pond-light.png"), then ten of them
// fly towards their cards and are drawn halfway ("stage-flights-halfway-dark.png"); the frames of both koi are drawn
// on one sheet ("stage-koi-frames.png"). The page's waiting files and the motion setting are put back after. Gives
// the files written; throws std::runtime_error naming the first picture that can't be drawn or written.
namespace StageShots {

QStringList take(AppModel &model, QQuickWindow &main, const QDir &folder);

} // namespace StageShots
} // namespace pellam
