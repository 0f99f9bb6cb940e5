// Pictures of the lesson for `--screenshot DIR`: the cards of the first step, the pond, the file manager with its
// steps, the language model downloading and the last step, and the ring a step draws around a button.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Draws light and dark into `folder` ("lesson-card-finder-dark.png") over the model's parts, which
// it leaves as they were. Gives the files written; throws std::runtime_error naming the first picture that can't be
// drawn or written.
namespace LessonShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace LessonShots
} // namespace pellam
