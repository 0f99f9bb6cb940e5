// One cue heard through the default audio output.
#pragma once

#include "Outside/Sounds.h"

#include <QAudioSink>
#include <QBuffer>

namespace pellam {

// Plays a cue's samples once (48 kHz, stereo, 16-bit) and holds them, the buffer and the sink until it is destroyed.
// Main thread only.
class AudioCue final : public CueSound
{
public:
    // Null when there is no audio output (a build machine), or it can't take the format.
    static std::unique_ptr<CueSound> start(const SoundBank::Wav &wav, float volume);

    AudioCue(SoundBank::Wav wav, const QAudioDevice &device, const QAudioFormat &format);
    bool isPlaying() const override { return m_sink.state() == QAudio::ActiveState; }

private:
    SoundBank::Wav m_wav;
    QByteArray m_samples;
    QBuffer m_buffer;
    QAudioSink m_sink;
};

} // namespace pellam
