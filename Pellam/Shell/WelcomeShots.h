// Pictures of the welcome for `--screenshot DIR`: its four pages and the permission rows in each of their states.
#pragma once

#include <QStringList>

class QDir;
class QQmlEngine;

namespace pellam {

// Main thread only. The welcome runs over a throw-away model of its own, on made-up folders in a temporary home whose
// counts are given, not read; the permission states come from real asks in pretence, waited for. Draws light and
// dark into `folder` ("welcome-folders-dark.png"). Gives the files written; throws std::runtime_error naming the
// first picture that can't be drawn or written, or a state that doesn't come.
namespace WelcomeShots {

QStringList take(QQmlEngine &engine, const QDir &folder);

} // namespace WelcomeShots
} // namespace pellam
