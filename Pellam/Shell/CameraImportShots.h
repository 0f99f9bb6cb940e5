// Pictures of the camera-card import sheet for `--screenshot DIR`: a card's offer going to the default folder, and
// to a folder whose path is too long for its row.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. The model must be a throw-away one with no offer pending: made-up offers are drawn in a sheet of
// their own, light and dark ("camera-import-sheet-light.png", "camera-import-long-path-dark.png"), then taken back and
// the import folder restored. Gives the files written; throws std::runtime_error naming the first picture that can't be
// drawn or written.
namespace CameraImportShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace CameraImportShots
} // namespace pellam
