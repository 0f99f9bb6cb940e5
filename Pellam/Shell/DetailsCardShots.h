// Pictures of the key-details card for `--screenshot DIR`: every row, after "Remind Me" was allowed, after a refusal.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Puts a made-up bill in the model's details cache and a reminder list in its profile, which must
// be a throw-away one, and draws the card light and dark into `folder` ("details-card-reminded-dark.png"). Gives the
// files written; throws std::runtime_error naming the first picture that can't be drawn or written.
namespace DetailsCardShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace DetailsCardShots
} // namespace pellam
