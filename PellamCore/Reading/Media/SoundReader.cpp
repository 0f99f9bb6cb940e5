// Sound classification: decoded sound fed to our classifier, its windows counted into shares.
#include "Reading/Media/SoundReader.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"

#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SoundReader {
namespace {

// A classification counts above this confidence, among the first three of its window.
constexpr double counts = 0.5;
constexpr qsizetype countedPerWindow = 3;
// A label is listed among the others when heard in more than this share of the windows; at most four are.
constexpr double othersAbove = 0.1;
constexpr qsizetype mostOthers = 4;
// Sound is decoded and fed this many frames at a time.
constexpr qsizetype block = 32768;
// Decoding five minutes of sound takes seconds; a file that takes longer is stuck or hostile.
constexpr std::chrono::minutes decodingLimit{2};

const QStringList speechLabels{u"speech"_s, u"conversation"_s, u"narration"_s, u"monologue"_s, u"speech_synthesizer"_s};
const QStringList musicLabels{u"music"_s,    u"singing"_s,     u"guitar"_s,          u"piano"_s,
                              u"drum_kit"_s, u"synthesizer"_s, u"keyboard_musical"_s};
const QStringList quietLabels{u"silence"_s};
const QStringList neverOthers{u"speech"_s,       u"music"_s,     u"silence"_s,   u"singing"_s,
                              u"conversation"_s, u"narration"_s, u"monologue"_s, u"speech_synthesizer"_s};

double share(const QHash<QString, int> &totals, const QStringList &labels, int windows)
{
    int best = 0;
    for (const QString &label : labels)
        best = std::max(best, totals.value(label));
    return std::min(1.0, double(best) / windows);
}

QStringList others(const QHash<QString, int> &totals, int windows)
{
    QList<std::pair<QString, int>> heard;
    for (auto total = totals.cbegin(); total != totals.cend(); ++total) {
        if (!neverOthers.contains(total.key()) && double(total.value()) / windows > othersAbove)
            heard.append({total.key(), total.value()});
    }
    std::sort(heard.begin(), heard.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList names;
    for (const auto &[label, count] : heard.first(std::min(heard.size(), mostOthers)))
        names.append(QString(label).replace(u'_', u' '));
    return names;
}

// The stretches fed back to back through one classifier, until a window starts at `stopAt`.
std::optional<Soundscape> classify(const FileUrl &url, const QList<Stretch> &stretches, double stopAt)
{
    const std::unique_ptr<AudioFile> file = AudioFile::open(url, SoundClassifier::sampleRate, decodingLimit);
    if (!file) {
        qCDebug(logReading) << "No sound to classify in" << url.path();
        return std::nullopt;
    }
    bool stopped = false;
    Hearing hearing(stopAt, [&stopped] { stopped = true; });
    SoundClassifier classifier([&hearing](const SoundWindowResult &result) { hearing.request(result); });
    for (const Stretch &stretch : stretches) {
        if (stopped)
            break;
        // A stretch that can't be read to its end is heard as far as it goes.
        file->readStretch(stretch, block, [&classifier, &stopped](const float *samples, qint64 count, qint64) {
            classifier.analyze(samples, count);
            return !stopped;
        });
    }
    classifier.completeAnalysis();
    return hearing.scape();
}

} // namespace

Hearing::Hearing(double stopAt, std::function<void()> stop) : m_stopAt(stopAt), m_stop(std::move(stop)) {}

void Hearing::request(const SoundWindowResult &result)
{
    bool stopNow = false;
    {
        const QMutexLocker locker(&m_lock);
        ++m_windows;
        const QList<SoundClassification> &ranked = result.classifications;
        for (const SoundClassification &label : ranked.first(std::min(ranked.size(), countedPerWindow))) {
            if (label.confidence > counts)
                ++m_totals[label.identifier];
        }
        if (!m_stopped && result.start >= m_stopAt) {
            m_stopped = true;
            stopNow = true;
        }
    }
    if (stopNow && m_stop)
        m_stop();
}

std::optional<Soundscape> Hearing::scape() const
{
    const QMutexLocker locker(&m_lock);
    if (m_windows < 1)
        return std::nullopt;
    return Soundscape{share(m_totals, speechLabels, m_windows), share(m_totals, musicLabels, m_windows),
                      share(m_totals, quietLabels, m_windows), others(m_totals, m_windows)};
}

QCoro::Task<std::optional<Soundscape>> listen(FileUrl to, std::optional<double> duration)
{
    if (duration && *duration > sampledAbove)
        co_return co_await listen(std::move(to), stretches(*duration, stretchSeconds));
    const QList<Stretch> whole{{0, std::numeric_limits<double>::infinity()}};
    co_return co_await onParserPool([to, whole] { return classify(to, whole, wholeStopsAt); });
}

QCoro::Task<std::optional<Soundscape>> listen(FileUrl to, QList<Stretch> stretches)
{
    co_return co_await onParserPool([to, stretches] { return hear(to, stretches); });
}

QList<Stretch> stretches(double duration, double each)
{
    if (duration > sampledAbove && 3 * each < duration)
        return {{0, each}, {duration / 2 - each / 2, each}, {duration - each - 1, each}};
    return {{0, duration}};
}

std::optional<Soundscape> hear(const FileUrl &url, const QList<Stretch> &stretches)
{
    return classify(url, stretches, std::numeric_limits<double>::infinity());
}

} // namespace pellam::SoundReader
