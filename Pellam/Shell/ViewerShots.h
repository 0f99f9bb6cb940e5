// Pictures of the full-window viewer for `--screenshot DIR`: a photo, a PDF, a text preview, a recording in the
// player, and the insight panel reading, with points and the translate button, and with a recording's chapters.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

class AppModel;

// Main thread only. Writes made-up files into the model's support folder, which must be a throw-away profile's,
// previews them over a page with made-up summaries, languages and chapters, and draws each light and dark into
// `folder` ("viewer-photo-dark.png"); the viewer is closed afterwards. Gives the files written; throws
// std::runtime_error naming the first picture that can't be drawn or written, or a view that doesn't come in time.
namespace ViewerShots {

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder);

} // namespace ViewerShots
} // namespace pellam
