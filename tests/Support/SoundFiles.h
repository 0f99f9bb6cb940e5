// Sound files for the media tests: WAV files written from samples, made-up music, and the recordings of read English
// speech that Debian's PocketSphinx test data holds.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pellam::test {

// A 16-bit PCM WAV file of `samples` (from -1 to 1) at `rate` frames a second, the same in each of `channels`.
inline QByteArray wavFile(const std::vector<float> &samples, quint32 rate, quint16 channels = 1)
{
    const quint32 dataBytes = quint32(samples.size() * 2 * channels);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << channels << rate << quint32(rate * 2 * channels) << quint16(2 * channels)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (float sample : samples) {
        for (quint16 channel = 0; channel < channels; ++channel)
            out << qint16(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
    }
    return bytes;
}

// `seconds` of a tune at `rate`: notes of a quarter second with their overtones, a little louder on the beat.
inline std::vector<float> tune(double seconds, int rate)
{
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23};
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = double(i) / rate;
        const size_t note = size_t(time * 4);
        const double pitch = notes[note % std::size(notes)];
        const double accent = note % 4 == 0 ? 0.3 : 0.22;
        double value = 0;
        for (int overtone = 1; overtone <= 4; ++overtone)
            value += std::sin(2 * std::numbers::pi * pitch * overtone * time) / overtone;
        samples[i] = float(accent * value / 2);
    }
    return samples;
}

// `seconds` of steady hiss at `rate`.
inline std::vector<float> hiss(double seconds, int rate, float level = 0.2f)
{
    QRandomGenerator generator(7);
    std::vector<float> samples(size_t(seconds * rate));
    for (float &sample : samples)
        sample = level * float(generator.generateDouble() * 2 - 1);
    return samples;
}

// The folder of the PocketSphinx test recordings (package pocketsphinx-testdata).
inline QString speechDataFolder()
{
    return QStringLiteral("/usr/share/pocketsphinx/test/data");
}

// The samples of one recording of the test data (16 kHz, mono, 16-bit: raw, or WAV with a plain 44-byte header), by
// its path inside the folder; empty when it is not installed.
inline std::vector<float> spoken(const QString &path)
{
    QFile file(speechDataFolder() + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll().mid(path.endsWith(QStringLiteral(".wav")) ? 44 : 0);
    const auto *values = reinterpret_cast<const qint16 *>(bytes.constData());
    std::vector<float> samples(size_t(bytes.size() / 2));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(values[i]) / 32768;
    return samples;
}

// The read-aloud passage: five clips of one English book, about 24 seconds; empty when not installed.
inline std::vector<float> readAloud()
{
    const QDir folder(speechDataFolder() + QStringLiteral("/librivox"));
    std::vector<float> samples;
    for (const QString &name : folder.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        const std::vector<float> clip = spoken(QStringLiteral("librivox/") + name);
        samples.insert(samples.end(), clip.begin(), clip.end());
    }
    return samples;
}

// `seconds` of nothing at `rate`.
inline std::vector<float> silence(double seconds, int rate)
{
    return std::vector<float>(size_t(seconds * rate), 0.0f);
}

inline std::vector<float> joined(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> samples;
    for (const std::vector<float> &part : parts)
        samples.insert(samples.end(), part.begin(), part.end());
    return samples;
}

} // namespace pellam::test
