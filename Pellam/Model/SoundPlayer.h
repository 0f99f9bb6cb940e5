// What the model and the folder page ask of the sound player: the short synthesised cues of sorting and undoing.
#pragma once

#include "Look/SoundBank.h"

#include <QList>
#include <QString>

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

    // The note a cue is played at for a text, so that each text (a kind's stored name, a card's key) has a pitch of
    // its own: starting from 0, for each Unicode scalar s of the text, h = (h × 31 + s) mod 65536. Pure; any thread.
    static int note(const QString &text)
    {
        int h = 0;
        for (const char32_t scalar : text.toUcs4())
            h = int((qint64(h) * 31 + scalar) % 65536);
        return h;
    }
};

// The player of a model that was given none: every cue is silent.
class NoSounds final : public SoundPlayer
{
public:
    void play(Cue, int) override {}
};

} // namespace pellam
