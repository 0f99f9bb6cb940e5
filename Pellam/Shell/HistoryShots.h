// Pictures of the History page for `--screenshot DIR`: with no history, a card shown whole with a file put back, its
// Tax Pack menu open, and a card while its files are put back.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Replaces the history of the model, whose profile must be a throw-away one, with made-up batches
// (no file behind them), and draws the page light and dark into `folder` ("history-expanded-dark.png"); the history
// is left empty. Gives the files written; throws std::runtime_error naming the first picture that can't be drawn or
// written.
namespace HistoryShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace HistoryShots
} // namespace pellam
