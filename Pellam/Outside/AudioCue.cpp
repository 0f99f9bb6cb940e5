/*
 * Plays a WAV held in memory by letting the audio sink pull from a buffer laid over its samples,
 * once the device is known to take the format.
 */
#include "Outside/AudioCue.h"

#include <QMediaDevices>

namespace pellam {

std::unique_ptr<CueSound> AudioCue::start(const SoundBank::Wav &wav, float volume)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(SoundBank::frameRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format))
        return nullptr;
    auto cue = std::make_unique<AudioCue>(wav, device, format);
    cue->m_sink.setVolume(volume);
    cue->m_sink.start(&cue->m_buffer);
    return cue;
}

// Members are initialised in the order the header declares them, so `m_wav` is filled before
// `m_samples` points into it, and the sink is destroyed before the buffer it reads.
AudioCue::AudioCue(SoundBank::Wav wav, const QAudioDevice &device, const QAudioFormat &format)
    : m_wav(std::move(wav)),
      // The samples after the header, read in place: `m_wav` keeps them alive.
      m_samples(QByteArray::fromRawData(reinterpret_cast<const char *>(m_wav->data()) + SoundBank::headerBytes,
                                        qsizetype(m_wav->size()) - SoundBank::headerBytes)),
      m_sink(device, format)
{
    // QBuffer ignores setBuffer() once open, so this comes first.
    m_buffer.setBuffer(&m_samples);
    m_buffer.open(QIODevice::ReadOnly);
}

} // namespace pellam
