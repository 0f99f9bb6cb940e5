// How far each part of the living branch is turned at a moment: the limbs' sway, the pieces' flutter and a gust.
#pragma once

namespace pellam {

// Angles in radians (clockwise positive), times in seconds. Pure; any thread.
namespace BranchSway {
// A swing from −amplitude to +amplitude and back, eased in and out, each way taking `duration`, started `offset`
// seconds into its cycle.
struct Swing
{
    double amplitude;
    double duration;
    double offset;
};

// Limb 0 barely moves; the smaller limbs swing more, each on its own rhythm.
Swing limb(int index);
// A blossom, leaf cluster or bud with its flutter and index.
Swing piece(double flutter, int index);
// The angle of `swing` `since` seconds after it was set going.
double angle(const Swing &swing, double since);
// The gust's extra turn of the whole branch `since` seconds after it began: a lean, a swing back past rest and a
// settle over 2.2 s; 0 before and after.
double gust(double since);
// The ease-in-ease-out curve on [0, 1].
double eased(double progress);
} // namespace BranchSway

} // namespace pellam
