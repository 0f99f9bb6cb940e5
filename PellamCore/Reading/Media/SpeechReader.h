// Transcribes the speech in recordings and in the sound of videos, on this computer, in the likeliest of the
// installed speech languages: whole, or a fixed amount heard from the opening or from three sampled stretches.
#pragma once

#include "Async/OperationContext.h"
#include "Foundation/FileUrl.h"
#include "Platform/AudioFile.h"
#include "Records/SpokenPiece.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// No state of its own. The asynchronous operations may be called from any thread with an event loop, for any number
// of files at once; they decode and recognise on the parser pool. The blocking ones run on the calling thread.
// Nothing throws and nothing is reported: every failure (no speech language installed, a file that isn't sound, a
// decoder that fails, a transcript too unsure) gives no transcript.
// Held by the media plug-in (Occasions/MediaCalls.h): the engine calls segments() and unclear() through its table;
// the rest is the plug-in's own.
namespace pellam::SpeechReader {

using Stretch = AudioStretch;

// How much of a recording is heard when reading for naming, in seconds.
inline constexpr double forNaming = 180;
// A transcript whose mean word confidence is below this is thrown away.
inline constexpr double leastSureness = 0.45;
// A transcript of fewer words than this must be surer still: noise, music and misheard short phrases come out as a
// few words, some of them heard with confidence, while a few words clearly spoken are heard at 0.85 and above.
inline constexpr int fewWords = 8;
inline constexpr double leastSurenessOfFew = 0.8;
// A language trial hears the opening this long.
inline constexpr double trialSeconds = 20;

struct Transcript
{
    QList<SpokenPiece> segments;
    double duration = 0; // the recording's, in seconds
    bool whole = false;  // the whole recording was transcribed

    friend bool operator==(const Transcript &, const Transcript &) = default;
};

// The transcribed pieces of the file, hearing `firstSeconds` of it (all of it when absent); nothing when no speech
// language is installed, the file can't be decoded as sound, the recording lasts 0.5 seconds or less or longer than
// `longest` seconds, the transcript is empty or too unsure, or `context` is cancelled before the end. The language
// choice and the transcription are timed on the context's stopwatch as "listen: choosing the language" and
// "listen: transcribing".
QCoro::Task<std::optional<Transcript>> segments(FileUrl of, double longest, std::optional<double> firstSeconds,
                                                OperationContext context = {});
// Whether the speech of the file is unclear: the first candidate language measured over the smaller of
// `firstSeconds` and 30 seconds gives a mean confidence below leastSureness. False when nothing can be measured.
QCoro::Task<bool> unclear(FileUrl url, double firstSeconds);

// The duration of the recording when it can be transcribed at all: a speech language is installed, the file decodes
// as sound, and it lasts more than 0.5 seconds and at most `longest`. Blocking.
std::optional<double> hearableDuration(const FileUrl &url, double longest);
// The transcript of the file in `locale`, heard as segments() says; `duration` is the recording's. Blocking; gives
// nothing as soon as `cancel` is cancelled.
std::optional<Transcript> transcribe(const FileUrl &url, const QString &locale, double duration,
                                     std::optional<double> firstSeconds, const CancelToken &cancel = {});
// The unclear-speech test of unclear(), blocking.
bool isUnclear(const FileUrl &url, double firstSeconds);
// Whether a transcript whose words were heard with `confidences` (one per word, 0 to 1) is sure enough to keep: their
// mean is at least leastSureness, and at least leastSurenessOfFew for fewer than fewWords words. True without
// confidences (nothing to measure).
bool isSureEnough(const QList<double> &confidences);

// The speech languages worth trying, best first: an installed English one (of the current region, else the installed
// equivalent of the current locale, else the first), then every installed language that isn't English. `equivalent`
// gives the supported locale that stands for a locale, or an empty string. Locales are identifiers such as "en-GB" or
// "de_DE"; one without a language code is not English.
QStringList candidates(const QStringList &installed, const QString &current,
                       const std::function<QString(const QString &)> &equivalent);
// candidates() for the installed languages and the current locale.
QStringList candidates();
// The candidate that hears the file's opening most surely; the only one without a trial; empty with none.
QString bestLocale(const FileUrl &url);
// The mean word confidence of hearing the first `seconds` of the file in `locale`; nothing when the language isn't
// installed, the file can't be heard, or no word was recognised.
std::optional<double> sureness(const FileUrl &url, const QString &locale, double seconds);
// Three stretches totalling `hearing` seconds (the opening half, a quarter around the middle, a quarter ending one
// second before the end) when `duration` is more than one and a half times `hearing`; else nothing.
std::optional<QList<Stretch>> stretches(double duration, double hearing);

} // namespace pellam::SpeechReader
