// A sound player for the model's tests that only keeps what it was asked to play.
#pragma once

#include "Model/SoundPlayer.h"

#include <QList>

#include <utility>

namespace pellam::test {

class RecordingSounds final : public SoundPlayer
{
public:
    void play(Cue cue, int note) override { played.append({cue, note}); }

    QList<std::pair<Cue, int>> played;
};

} // namespace pellam::test
