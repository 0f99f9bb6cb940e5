// Transcription: the language chosen by a short trial of each candidate, the sound decoded a second at a time and fed
// to the recognizer with its place in the recording, the transcript kept only when sure enough.
#include "Reading/Media/SpeechReader.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Platform/SpeechRecognizer.h"
#include "Reading/Media/SpeechLanguages.h"

#include <QLocale>

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SpeechReader {
namespace {

// A recording must last longer than this to be heard.
constexpr double shortest = 0.5;
// The unclear-speech test hears at most this much.
constexpr double unclearSeconds = 30;
// Recognition runs at about a quarter of real time: two hours heard whole take half an hour; a file that reads for
// longer than this is stuck or hostile.
constexpr std::chrono::minutes decodingLimit{90};

// What one hearing gave: the non-empty pieces in order, and every word's confidence.
struct Heard
{
    QList<SpokenPiece> pieces;
    QList<double> confidences;
};

// Nothing for an empty list, which keeps "no words heard" apart from a mean of zero and avoids
// dividing by zero.
std::optional<double> mean(const QList<double> &values)
{
    if (values.isEmpty())
        return std::nullopt;
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// hearableDuration(), transcribe() and each language trial open the file anew through here, so
// each starts at the beginning with a decoding limit of its own.
std::unique_ptr<AudioFile> openSound(const FileUrl &url)
{
    return AudioFile::open(url, SpeechRecognizer::sampleRate, decodingLimit);
}

double durationOf(const AudioFile &file)
{
    return double(file.length()) / file.sampleRate();
}

// Feeds the file to the recognizer: `seconds` of it, from the opening or as the given stretches, or all of it.
// False when a read or the recognizer fails; a stretch the file can't be moved to is passed over.
bool feed(AudioFile &file, SpeechRecognizer &recognizer, std::optional<double> seconds,
          const std::optional<QList<Stretch>> &stretches, const CancelToken &cancel)
{
    // Asking for as much as the file holds, or more, counts as hearing it all: 180 seconds of a
    // 60-second file takes the endless stretch below, unless stretches were given.
    const bool partial = seconds && (*seconds < durationOf(file) || stretches);
    QList<Stretch> heard{{0, std::numeric_limits<double>::infinity()}};
    if (partial)
        heard = stretches.value_or(QList<Stretch>{{0, *seconds}});
    const int rate = file.sampleRate();
    bool recognized = true;
    for (const Stretch &stretch : heard) {
        // A stretch shorter than one sample has nothing to read. The endless stretch passes this
        // test, as infinity times the rate stays infinite.
        if (stretch.length * rate < 1)
            continue;
        // A second of sound at a time, each with its own place in the recording.
        const AudioFile::StretchEnd end = file.readStretch(
            stretch, rate, [&recognizer, &recognized, &cancel, rate](const float *samples, qint64 count, qint64 first) {
                // Cancelling is looked at before each block, so it takes effect within about a
                // second of sound. The time passed on is the place in the recording, not in what
                // was fed, so pieces from sampled stretches keep their true start.
                recognized = !cancel.isCancelled() && recognizer.analyze(samples, count, double(first) / rate);
                return recognized;
            });
        // `recognized` is tested beside the read's own result because a cancelled or failed
        // recognition is noted only there.
        if (end == AudioFile::StretchEnd::failed || !recognized)
            return false;
    }
    // Reached only when no stretch failed. hear() takes the results after this call.
    return recognizer.finish();
}

std::optional<Heard> hear(AudioFile &file, const QString &locale, std::optional<double> seconds,
                          const std::optional<QList<Stretch>> &stretches, const CancelToken &cancel)
{
    const std::unique_ptr<SpeechRecognizer> recognizer = SpeechRecognizer::make(locale);
    if (!recognizer || !feed(file, *recognizer, seconds, stretches, cancel))
        return std::nullopt;
    Heard heard;
    // Confidences are kept even when a piece's text is blank, so they can outnumber the words in
    // the pieces, and isSureEnough() judges by all of them.
    for (const RecognizedSpeech &speech : recognizer->takeResults()) {
        const QString text = speech.text.trimmed();
        if (!text.isEmpty())
            heard.pieces.append({speech.start, text});
        heard.confidences.append(speech.confidences);
    }
    return heard;
}

} // namespace

// Three steps on the parser pool, each needing the one before: measure the recording, choose the
// language, transcribe. The cheap length check comes first, so that a recording too short or too
// long never costs a language trial.
QCoro::Task<std::optional<Transcript>> segments(FileUrl of, double longest, std::optional<double> firstSeconds,
                                                OperationContext context)
{
    const std::optional<double> duration =
        co_await onParserPool([of, longest] { return hearableDuration(of, longest); });
    if (!duration)
        co_return std::nullopt;
    const QString locale = co_await context.time(u"listen: choosing the language"_s,
                                                 [of] { return onParserPool([of] { return bestLocale(of); }); });
    // The language trials don't watch the token, so a cancel during them is noticed here, before
    // the long transcription starts.
    if (locale.isEmpty() || context.isCancelled())
        co_return std::nullopt;
    co_return co_await context.time(u"listen: transcribing"_s, [of, locale, duration, firstSeconds, context] {
        return onParserPool([of, locale, duration, firstSeconds, cancel = context.cancel] {
            return transcribe(of, locale, *duration, firstSeconds, cancel);
        });
    });
}

QCoro::Task<bool> unclear(FileUrl url, double firstSeconds)
{
    co_return co_await onParserPool([url, firstSeconds] { return isUnclear(url, firstSeconds); });
}

std::optional<double> hearableDuration(const FileUrl &url, double longest)
{
    if (!SpeechRecognizer::isAvailable())
        return std::nullopt;
    const std::unique_ptr<AudioFile> file = openSound(url);
    if (!file)
        return std::nullopt;
    const double duration = durationOf(*file);
    // Written as a negation so that a duration that is not a number is refused as well, since
    // comparisons with it are false.
    if (!(duration > shortest && duration <= longest))
        return std::nullopt;
    return duration;
}

std::optional<Transcript> transcribe(const FileUrl &url, const QString &locale, double duration,
                                     std::optional<double> firstSeconds, const CancelToken &cancel)
{
    const std::unique_ptr<AudioFile> file = openSound(url);
    if (!file)
        return std::nullopt;
    // With 180 seconds wanted, a 600-second recording is sampled in three stretches, while one of
    // 200 seconds gives no stretches and has its first 180 heard.
    const std::optional<QList<Stretch>> sampled = firstSeconds ? stretches(duration, *firstSeconds) : std::nullopt;
    const std::optional<Heard> heard = hear(*file, locale, firstSeconds, sampled, cancel);
    if (!heard) {
        qCDebug(logReading) << "The speech of" << url.path() << "could not be heard";
        return std::nullopt;
    }
    // Both tests are needed: a hearing without any words has no confidences and passes as sure
    // enough, yet has no pieces to keep.
    if (!isSureEnough(heard->confidences) || heard->pieces.isEmpty())
        return std::nullopt;
    // With 180 seconds wanted, a recording of 150 is whole and one of 200 is not.
    return Transcript{heard->pieces, duration, !firstSeconds || *firstSeconds >= duration};
}

bool isUnclear(const FileUrl &url, double firstSeconds)
{
    if (!SpeechRecognizer::isAvailable() || !openSound(url))
        return false;
    const QStringList languages = candidates();
    if (languages.isEmpty())
        return false;
    // Only the first candidate is tried, not the best one, which keeps this to a single hearing of
    // at most 30 seconds.
    const std::optional<double> measured = sureness(url, languages.first(), std::min(firstSeconds, unclearSeconds));
    // A file that gave no measure is not called unclear.
    return measured && *measured < leastSureness;
}

bool isSureEnough(const QList<double> &confidences)
{
    const std::optional<double> sureness = mean(confidences);
    if (!sureness)
        return true;
    // At a mean of 0.7, seven words are thrown away and eight are kept.
    return *sureness >= (confidences.size() < fewWords ? leastSurenessOfFew : leastSureness);
}

QStringList candidates(const QStringList &installed, const QString &current,
                       const std::function<QString(const QString &)> &equivalent)
{
    QStringList list;
    const QString region = SpeechLanguages::regionOf(current);
    const auto sameRegion = std::find_if(installed.begin(), installed.end(), [&region](const QString &locale) {
        return SpeechLanguages::isEnglish(locale) && SpeechLanguages::regionOf(locale) == region;
    });
    // An empty region must not count as a match, or a current locale without one would pick an
    // installed "en" that has none either.
    if (!region.isEmpty() && sameRegion != installed.end())
        list.append(*sameRegion);
    if (list.isEmpty()) {
        const QString standIn = equivalent(current);
        if (!standIn.isEmpty() && installed.contains(standIn))
            list.append(standIn);
    }
    if (list.isEmpty()) {
        const auto english = std::find_if(installed.begin(), installed.end(), SpeechLanguages::isEnglish);
        // An empty list tells bestLocale() and isUnclear() that there is no language to try.
        if (english == installed.end())
            return {};
        list.append(*english);
    }
    for (const QString &locale : installed) {
        if (!SpeechLanguages::isEnglish(locale) && !list.contains(locale))
            list.append(locale);
    }
    return list;
}

QStringList candidates()
{
    return candidates(SpeechRecognizer::installedLocales(), QLocale::system().name(),
                      &SpeechRecognizer::supportedLocale);
}

QString bestLocale(const FileUrl &url)
{
    const QStringList languages = candidates();
    // With one candidate a trial could change nothing, so it is skipped; with none, value(0) gives
    // the empty string that segments() takes as no language.
    if (languages.size() < 2)
        return languages.value(0);
    QString best;
    double bestSureness = 0;
    for (const QString &locale : languages) {
        const std::optional<double> measured = sureness(url, locale, trialSeconds);
        // Strictly greater, so on a tie the earlier candidate stays, and a mean of zero never
        // wins.
        if (measured && *measured > bestSureness) {
            bestSureness = *measured;
            best = locale;
        }
    }
    // When no trial measured anything above zero, the order of preference decides.
    return best.isEmpty() ? languages.first() : best;
}

std::optional<double> sureness(const FileUrl &url, const QString &locale, double seconds)
{
    const std::unique_ptr<AudioFile> file = openSound(url);
    if (!file)
        return std::nullopt;
    // The empty token means this hearing can't be cancelled, and without stretches it starts at
    // the opening.
    const std::optional<Heard> heard = hear(*file, locale, seconds, std::nullopt, {});
    return heard ? mean(heard->confidences) : std::nullopt;
}

std::optional<QList<Stretch>> stretches(double duration, double hearing)
{
    // Below this length sampling would skip little, so the caller hears one run from the opening.
    // For 180 seconds of hearing the line lies at 270.
    if (duration <= 1.5 * hearing)
        return std::nullopt;
    // For 600 seconds and a hearing of 180: 0 to 90, 277.5 to 322.5, and 554 to 599. The max()
    // keeps the last stretch from starting inside the opening one, which could happen only for a
    // hearing of less than about 1.3 seconds.
    return QList<Stretch>{{0, hearing / 2},
                          {duration / 2 - hearing / 8, hearing / 4},
                          {std::max(hearing / 2, duration - hearing / 4 - 1), hearing / 4}};
}

} // namespace pellam::SpeechReader
