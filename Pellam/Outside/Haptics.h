// Trackpad taps at two moments of a sort: a card sealed, a file landed in its card.
#pragma once

#include "Look/DisplaySettings.h"

#include <QDateTime>

namespace pellam {

// Linux has no haptic output: a tap that would play is only counted. The rules that decide whether one plays (the
// user's `trackpadTaps` and `motion` preferences, the 0.1 second gap after the last tap) are kept, so that whatever
// device later takes its place taps as the user chose. Main thread only; the state is the process's.
namespace Haptics {

// When the last tap played; the distant past at start.
QDateTime last();
// How many taps played in this process.
int taps();

// The user's preferences that decide whether taps play: taps on, motion not off.
struct Choice
{
    bool trackpadTaps = true;
    Motion motion = Motion::full;
};

// Plays a tap when the preferences allow, always moving `last`.
void seal(const Choice &choice, const QDateTime &now = QDateTime::currentDateTimeUtc());
// Plays a tap when the preferences allow and more than 0.1 seconds passed since `last`.
void land(const Choice &choice, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace Haptics
} // namespace pellam
