// Pictures of the widgets for `quillory-widgets --screenshot DIR`.
#pragma once

#include <QString>
#include <QStringList>

namespace pellam::WidgetShots {

// Main thread, with a Qt Quick application running. Over a made-up summary in a throw-away folder (nothing of the
// user's is read or written), draws each widget in each of its sizes and the gallery, light and dark, into `folder`
// ("pond-small-light.png", "comingUp-large-dark.png", "gallery-light.png"). Gives the files written; throws
// std::runtime_error naming the first picture that can't be drawn or written.
QStringList take(const QString &folder);

} // namespace pellam::WidgetShots
