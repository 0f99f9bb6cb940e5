// A small sound classifier of our own: speech, music and silence in windows of mono audio, told apart by energy,
// zero crossings and spectral flatness. It knows no other sounds.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace pellam {

// One label the classifier gave a window, with its confidence from 0 to 1.
struct SoundClassification
{
    QString identifier; // "speech", "music" or "silence"
    double confidence = 0;

    friend bool operator==(const SoundClassification &, const SoundClassification &) = default;
};

// The result for one analysis window: its labels by falling confidence, and where it starts in the fed sound.
struct SoundWindowResult
{
    double start = 0; // seconds from the first frame fed
    QList<SoundClassification> classifications;
};

// Owns its buffer of samples not yet classified. One thread at a time; nothing throws. The observer is called on the
// feeding thread, once for each window, in order.
class SoundClassifier
{
public:
    // The sample rate the classifier expects: feed it audio decoded at this rate.
    static constexpr int sampleRate = 16000;
    // Windows of about one second that overlap by half.
    static constexpr int windowFrames = 15600;
    static constexpr int hopFrames = windowFrames / 2;

    using Observer = std::function<void(const SoundWindowResult &)>;

    explicit SoundClassifier(Observer observer);

    // Feeds `count` frames that follow on from those fed before; every window they complete is reported.
    void analyze(const float *samples, qsizetype count);
    // Reports the last window when at least half of one is left over, then starts afresh.
    void completeAnalysis();

    // The labels of one window of samples (at sampleRate), by falling confidence.
    static QList<SoundClassification> classify(const float *samples, qsizetype count);

private:
    Observer m_observer;
    std::vector<float> m_buffer;
    qint64 m_bufferStart = 0; // the frame of the fed sound that m_buffer begins with
};

} // namespace pellam
