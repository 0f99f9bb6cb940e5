// The sound classifier: short frames measured, their spread judged per window.
//
// A window is cut into frames of 32 ms. Silence is a window whose overall level is low. Speech comes in syllables:
// its loudness rises and falls several times a second (many frames far below the window's mean power, a large spread
// of levels), and voiced sounds alternate with hissed ones (a wide spread of zero-crossing rates). Music holds its
// notes: an even level and tonal frames (a low spectral flatness). Steady noise is flat and even: neither.
#include "Platform/SoundClassifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

constexpr int frameSize = 512;
// Power below this (about -60 dBFS) counts as nothing in a frame: no zero crossings, no spectrum.
constexpr double floorPower = 1e-6;

struct FrameMeasure
{
    double power = 0;     // mean square of the samples
    double crossings = 0; // share of neighbouring samples that change sign
    double flatness = 1;  // geometric over arithmetic mean of the power spectrum, 0 (a pure tone) to 1 (noise)
};

struct WindowMeasure
{
    double levelDb = -120;     // the window's mean power in dB below full scale
    double lowEnergy = 0;      // share of frames with less than half the mean power
    double levelSpread = 0;    // standard deviation of the frames' levels in dB
    double crossingSpread = 0; // standard deviation of the zero-crossing rates of the sounding frames
    double tonalShare = 0;     // share of sounding frames that are tonal
};

void fft(std::array<std::complex<float>, frameSize> &values)
{
    for (size_t i = 1, j = 0; i < frameSize; ++i) {
        size_t bit = frameSize >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(values[i], values[j]);
    }
    for (size_t length = 2; length <= frameSize; length <<= 1) {
        const float angle = -2 * std::numbers::pi_v<float> / float(length);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t block = 0; block < frameSize; block += length) {
            std::complex<float> turn(1);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<float> even = values[block + k];
                const std::complex<float> odd = values[block + k + length / 2] * turn;
                values[block + k] = even + odd;
                values[block + k + length / 2] = even - odd;
                turn *= step;
            }
        }
    }
}

// Spectral flatness between about 100 Hz and 5 kHz, where voices and instruments live.
double flatness(const float *samples)
{
    static const std::array<float, frameSize> hann = [] {
        std::array<float, frameSize> window{};
        for (size_t i = 0; i < frameSize; ++i)
            window[i] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * float(i) / float(frameSize - 1));
        return window;
    }();
    std::array<std::complex<float>, frameSize> values{};
    for (size_t i = 0; i < frameSize; ++i)
        values[i] = samples[i] * hann[i];
    fft(values);
    constexpr size_t lowest = 100 * frameSize / SoundClassifier::sampleRate + 1;
    constexpr size_t highest = 5000 * frameSize / SoundClassifier::sampleRate;
    double logSum = 0;
    double sum = 0;
    for (size_t bin = lowest; bin <= highest; ++bin) {
        const double power = std::norm(values[bin]) + 1e-12;
        logSum += std::log(power);
        sum += power;
    }
    const double count = double(highest - lowest + 1);
    return std::exp(logSum / count) / (sum / count);
}

FrameMeasure measure(const float *samples)
{
    FrameMeasure frame;
    double power = 0;
    int changes = 0;
    for (int i = 0; i < frameSize; ++i) {
        power += double(samples[i]) * samples[i];
        if (i > 0 && (samples[i] >= 0) != (samples[i - 1] >= 0))
            ++changes;
    }
    frame.power = power / frameSize;
    if (frame.power > floorPower) {
        frame.crossings = double(changes) / (frameSize - 1);
        frame.flatness = flatness(samples);
    }
    return frame;
}

double decibels(double power)
{
    return 10 * std::log10(std::max(power, 1e-12));
}

double spread(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / double(values.size()));
}

WindowMeasure measureWindow(const float *samples, qsizetype count)
{
    std::vector<FrameMeasure> frames;
    for (qsizetype offset = 0; offset + frameSize <= count; offset += frameSize)
        frames.push_back(measure(samples + offset));
    WindowMeasure window;
    if (frames.empty())
        return window;
    double meanPower = 0;
    for (const FrameMeasure &frame : frames)
        meanPower += frame.power;
    meanPower /= double(frames.size());
    window.levelDb = decibels(meanPower);
    std::vector<double> levels;
    std::vector<double> crossings;
    int low = 0;
    int tonal = 0;
    for (const FrameMeasure &frame : frames) {
        levels.push_back(std::max(decibels(frame.power), -60.0));
        low += frame.power < meanPower / 2 ? 1 : 0;
        if (frame.power > floorPower && frame.power > meanPower / 10) {
            crossings.push_back(frame.crossings);
            tonal += frame.flatness < 0.1 ? 1 : 0;
        }
    }
    window.lowEnergy = double(low) / double(frames.size());
    window.levelSpread = spread(levels);
    window.crossingSpread = spread(crossings);
    window.tonalShare = crossings.empty() ? 0 : double(tonal) / double(crossings.size());
    return window;
}

double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

} // namespace

SoundClassifier::SoundClassifier(Observer observer) : m_observer(std::move(observer)) {}

QList<SoundClassification> SoundClassifier::classify(const float *samples, qsizetype count)
{
    const WindowMeasure window = measureWindow(samples, count);
    const double silence = logistic((-50 - window.levelDb) / 2.5);
    const double sounding = 1 - silence;
    // Syllables: frames far below the mean power, a wide range of levels, voiced and hissed sounds in turn.
    const double syllables =
        logistic((window.lowEnergy - 0.3) / 0.1 + (window.levelSpread - 5) / 2 + (window.crossingSpread - 0.04) / 0.04);
    // Held notes: tonal frames at an even level. Voiced speech is tonal too, so syllables count against it.
    const double notes = logistic((window.tonalShare - 0.5) / 0.15 - (window.levelSpread - 6) / 2);
    const double speech = sounding * syllables;
    const double music = sounding * notes * (1 - syllables);
    QList<SoundClassification> labels{{u"speech"_s, speech}, {u"music"_s, music}, {u"silence"_s, silence}};
    std::stable_sort(labels.begin(), labels.end(), [](const SoundClassification &a, const SoundClassification &b) {
        return a.confidence > b.confidence;
    });
    return labels;
}

void SoundClassifier::analyze(const float *samples, qsizetype count)
{
    m_buffer.insert(m_buffer.end(), samples, samples + count);
    size_t used = 0;
    while (m_buffer.size() - used >= size_t(windowFrames)) {
        m_observer({double(m_bufferStart) / sampleRate, classify(m_buffer.data() + used, windowFrames)});
        used += hopFrames;
        m_bufferStart += hopFrames;
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + qint64(used));
}

void SoundClassifier::completeAnalysis()
{
    if (m_buffer.size() >= size_t(windowFrames / 2))
        m_observer({double(m_bufferStart) / sampleRate, classify(m_buffer.data(), qsizetype(m_buffer.size()))});
    m_buffer.clear();
    m_bufferStart = 0;
}

} // namespace pellam
