// Speech recognition over PocketSphinx, with the language models the system has installed (Debian ships US English
// only): the transcriber the speech reader feeds.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pellam {

// One stretch of speech as recognised: where it began, its words, and the confidence of each word.
struct RecognizedSpeech
{
    double start = 0;          // seconds of the recording, from the times the audio was fed with
    QString text;              // may be empty: a stretch of noise recognised as no words
    QList<double> confidences; // one per word, 0 to 1

    friend bool operator==(const RecognizedSpeech &, const RecognizedSpeech &) = default;
};

// Owns one decoder with its loaded models. One thread at a time; any number of recognizers may run at once. Nothing
// throws: a failure comes back as false from analyze() or finish().
// The media plug-in's own (Occasions/MediaCalls.h): only its code, and tests that link it, may call it.
class SpeechRecognizer
{
public:
    // The sample rate the models expect: feed audio decoded at this rate, one channel.
    static constexpr int sampleRate = 16000;

    // Locales as BCP 47 identifiers ("en-US"). The locales any recognizer here can have, and those whose models are
    // installed on this computer; each in a fixed order.
    static QStringList supportedLocales();
    static QStringList installedLocales();
    // Whether any speech can be recognised here: some locale is installed.
    static bool isAvailable();
    // The supported locale that stands for `locale` (same language and region, else the first of the same
    // language); empty when none does.
    static QString supportedLocale(const QString &locale);

    // A recognizer for an installed locale, its models loaded; null when they are missing or don't load.
    static std::unique_ptr<SpeechRecognizer> make(const QString &locale);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer &) = delete;
    SpeechRecognizer &operator=(const SpeechRecognizer &) = delete;

    // Feeds `count` frames (from -1 to 1) that begin at `start` seconds of the recording. Audio that doesn't follow on
    // from the last frames fed starts a new stretch of speech. False when the decoder fails.
    bool analyze(const float *samples, qsizetype count, double start);
    // Ends the input and recognises what is left; false when the decoder fails.
    bool finish();
    // The stretches recognised so far, in the order they were spoken; taken out of the recognizer.
    QList<RecognizedSpeech> takeResults();

private:
    struct State;
    explicit SpeechRecognizer(std::unique_ptr<State> state);

    std::unique_ptr<State> d;
};

} // namespace pellam
