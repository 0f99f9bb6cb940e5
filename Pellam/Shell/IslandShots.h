// Pictures of the notch island for `--screenshot DIR`: hidden, working, open with and without names, a text notice
// and the glow, over no notch, a notch and a capsule, on a light and a dark desktop.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Writes a made-up picture into the model's profile, which must be a throw-away one, and draws
// each state into `folder` ("island-notch-open-names-dark.png"). Gives the files written; throws std::runtime_error
// naming the first picture that can't be drawn or written.
namespace IslandShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace IslandShots
} // namespace pellam
