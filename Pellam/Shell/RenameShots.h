// Pictures of the rename review for `--screenshot DIR`: reading the first of three files, ready with a name that
// already fits, and finished with its seals, light and dark.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Writes made-up files into the model's profile, which must be a throw-away one, renames them there
// and draws each state into `folder` ("rename-ready-dark.png"). Gives the files written; throws std::runtime_error
// naming the first picture that can't be drawn or written.
namespace RenameShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace RenameShots
} // namespace pellam
