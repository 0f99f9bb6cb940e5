// Pictures of the File Map page for `--screenshot DIR`: every row, the rows a search finds, a search that finds
// nothing, and a row's menu.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Replaces the history of the model, whose profile must be a throw-away one, with made-up changes
// (no file behind them) read with made-up key details, and draws the page light and dark into `folder`
// ("file-map-full-dark.png"); the history is left empty. Gives the files written; throws std::runtime_error naming
// the first picture that can't be drawn or written.
namespace FileMapShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace FileMapShots
} // namespace pellam
