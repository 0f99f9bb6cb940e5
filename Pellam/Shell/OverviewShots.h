// Pictures of the home page for `--screenshot DIR`: the first run without folders and with files waiting, the week
// wide and narrow, a week where nothing needs the user, and six suggestions all shown.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Gives the model's profile, which must be a throw-away one, a made-up week of sorting and waiting
// files, draws light and dark into `folder` ("home-week-wide-dark.png") and puts the model's folders, states and
// history back. Gives the files written; throws std::runtime_error naming the first picture
// that can't be drawn or written.
namespace OverviewShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace OverviewShots
} // namespace pellam
