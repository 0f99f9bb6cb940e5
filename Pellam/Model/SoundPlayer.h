// What the model and the folder page ask of the sound player: the short synthesised cues of sorting and undoing.
#pragma once

#include "Look/SoundBank.h"

namespace pellam {

// One player serves the whole application; the model holds it through its services. Main thread only. Nothing here
// fails: whether a cue is heard (sounds off, Focus, repeats) is the player's own business.
class SoundPlayer
{
public:
    // `land`: one file landed on its card, at the note of its kind; `seal`: a card's last file landed during a sort;
    // `open`, `close`: the island. Every other cue passes note 0.
    using Cue = SoundBank::Cue;

    virtual ~SoundPlayer() = default;
    virtual void play(Cue cue, int note) = 0;
};

// The player of a model that was given none: every cue is silent.
class NoSounds final : public SoundPlayer
{
public:
    void play(Cue, int) override {}
};

} // namespace pellam
