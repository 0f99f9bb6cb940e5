// What the model and the folder page ask of the sound player: the short synthesised cues of sorting and undoing.
#pragma once

#include <QList>
#include <utility>

namespace pellam {

// One player serves the whole application; the model holds it through its services. Main thread only. Nothing here
// fails: whether a cue is heard (sounds off, Focus, repeats) is the player's own business.
class SoundPlayer
{
public:
    // `seal`: a card's last file landed during a sort; `land`: one file landed on its card.
    enum class Cue { brush, attention, chime, undo, seal, land };

    virtual ~SoundPlayer() = default;
    virtual void play(Cue cue, int note) = 0;
};

// Until the sounds land: a player that only keeps what it was asked to play, for the model and its tests.
class RecordingSounds final : public SoundPlayer
{
public:
    void play(Cue cue, int note) override { played.append({cue, note}); }

    QList<std::pair<Cue, int>> played;
};

} // namespace pellam
