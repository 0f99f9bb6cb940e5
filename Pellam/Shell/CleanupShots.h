// Pictures of the Clean Up page for `--screenshot DIR`: the suggestions in their groups, the similar photos, the page
// with nothing to suggest, and the Trash question.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. The page reads made-up suggestions and photo sets (no file behind them); the look it asks of the
// model's clean-up part, whose profile must be a throw-away one, runs to its end before each picture. Draws light and
// dark into `folder` ("cleanup-lists-dark.png"). Gives the files written; throws std::runtime_error naming the first
// picture that can't be drawn or written.
namespace CleanupShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace CleanupShots
} // namespace pellam
