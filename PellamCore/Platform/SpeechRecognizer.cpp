// PocketSphinx decoding: utterances cut where its voice detector hears speech end, words weighed by their posterior
// probability in the word lattice.
#include "Platform/SpeechRecognizer.h"

#include "Foundation/Logging.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

extern "C" {
#include <pocketsphinx.h>
#include <sphinxbase/err.h>
}

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// The decoder is fed a tenth of a second at a time, so a stretch of speech is placed to within that.
constexpr qsizetype piece = SpeechRecognizer::sampleRate / 10;

// One installed language: its locale and its files under the models folder.
struct Model
{
    QString locale;
    QString acoustic;
    QString language;
    QString dictionary;

    bool installed() const
    {
        return QFileInfo(acoustic + u"/mdef"_s).isFile() && QFileInfo(language).isFile() &&
               QFileInfo(dictionary).isFile();
    }
};

const QList<Model> &models()
{
    static const QList<Model> all = [] {
        const QString folder = QStringLiteral(QUILLORY_SPEECH_MODELS) + u"/en-us/"_s;
        return QList<Model>{
            {u"en-US"_s, folder + u"en-us"_s, folder + u"en-us.lm.bin"_s, folder + u"cmudict-en-us.dict"_s}};
    }();
    return all;
}

// PocketSphinx logs to standard error from every thread unless told once not to.
void silenceLogging()
{
    static std::once_flag once;
    std::call_once(once, [] { err_set_logfp(nullptr); });
}

bool isWord(const char *word)
{
    return word && *word && *word != '<' && *word != '[';
}

struct DecoderFree
{
    void operator()(ps_decoder_t *decoder) const { ps_free(decoder); }
};
using Decoder = std::unique_ptr<ps_decoder_t, DecoderFree>;

Decoder load(const Model &model)
{
    silenceLogging();
    const QByteArray acoustic = QFile::encodeName(model.acoustic);
    const QByteArray language = QFile::encodeName(model.language);
    const QByteArray dictionary = QFile::encodeName(model.dictionary);
    const QByteArray rate = QByteArray::number(SpeechRecognizer::sampleRate);
    // A single pass over the lexicon tree with a phone look-ahead: a quarter of real time, about as accurate.
    cmd_ln_t *config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm", language.constData(),
                                   "-dict", dictionary.constData(), "-samprate", rate.constData(), "-bestpath", "yes",
                                   "-fwdflat", "no", "-pl_window", "10", "-maxhmmpf", "3000", nullptr);
    if (!config)
        return nullptr;
    Decoder decoder(ps_init(config));
    cmd_ln_free_r(config);
    return decoder;
}

} // namespace

struct SpeechRecognizer::State
{
    Decoder decoder;
    bool open = false;     // an utterance is started
    bool speaking = false; // the voice detector hears speech in it
    double utteranceStart = 0;
    std::optional<double> nextStart; // where audio that follows on would begin
    QList<RecognizedSpeech> results;

    bool startUtterance(double start);
    bool endUtterance();
    void collect();
};

bool SpeechRecognizer::State::startUtterance(double start)
{
    if (ps_start_utt(decoder.get()) < 0)
        return false;
    open = true;
    speaking = false;
    utteranceStart = start;
    return true;
}

bool SpeechRecognizer::State::endUtterance()
{
    if (!open)
        return true;
    open = false;
    if (ps_end_utt(decoder.get()) < 0)
        return false;
    collect();
    return true;
}

void SpeechRecognizer::State::collect()
{
    int32 score = 0;
    const char *hypothesis = ps_get_hyp(decoder.get(), &score);
    RecognizedSpeech speech{utteranceStart, QString::fromUtf8(hypothesis ? hypothesis : "").trimmed(), {}};
    logmath_t *logs = ps_get_logmath(decoder.get());
    for (ps_seg_t *segment = ps_seg_iter(decoder.get()); segment; segment = ps_seg_next(segment)) {
        if (!isWord(ps_seg_word(segment)))
            continue;
        int32 acoustic = 0;
        int32 language = 0;
        int32 backoff = 0;
        const double posterior = logmath_exp(logs, ps_seg_prob(segment, &acoustic, &language, &backoff));
        speech.confidences.append(std::clamp(posterior, 0.0, 1.0));
    }
    if (!speech.text.isEmpty() || !speech.confidences.isEmpty())
        results.append(speech);
}

SpeechRecognizer::SpeechRecognizer(std::unique_ptr<State> state) : d(std::move(state)) {}

SpeechRecognizer::~SpeechRecognizer() = default;

QStringList SpeechRecognizer::supportedLocales()
{
    QStringList locales;
    for (const Model &model : models())
        locales.append(model.locale);
    return locales;
}

QStringList SpeechRecognizer::installedLocales()
{
    QStringList locales;
    for (const Model &model : models()) {
        if (model.installed())
            locales.append(model.locale);
    }
    return locales;
}

bool SpeechRecognizer::isAvailable()
{
    return !installedLocales().isEmpty();
}

QString SpeechRecognizer::supportedLocale(const QString &locale)
{
    const QLocale wanted(locale);
    QString sameLanguage;
    for (const QString &supported : supportedLocales()) {
        const QLocale candidate(supported);
        if (candidate.language() != wanted.language() || wanted.language() == QLocale::C)
            continue;
        if (candidate.territory() == wanted.territory())
            return supported;
        if (sameLanguage.isEmpty())
            sameLanguage = supported;
    }
    return sameLanguage;
}

std::unique_ptr<SpeechRecognizer> SpeechRecognizer::make(const QString &locale)
{
    const auto model = std::find_if(models().cbegin(), models().cend(),
                                    [&locale](const Model &known) { return known.locale == locale; });
    if (model == models().cend() || !model->installed())
        return nullptr;
    auto state = std::make_unique<State>();
    // Loading takes a second or two. A decoder is never used again: its voice detector and its normalisation keep
    // what they heard, and a recording would be heard differently after another.
    state->decoder = load(*model);
    if (!state->decoder) {
        qCWarning(logPlatform) << "The speech models of" << locale << "would not load";
        return nullptr;
    }
    return std::unique_ptr<SpeechRecognizer>(new SpeechRecognizer(std::move(state)));
}

bool SpeechRecognizer::analyze(const float *samples, qsizetype count, double start)
{
    const bool followsOn = d->nextStart && std::abs(start - *d->nextStart) < 1.0 / sampleRate;
    if (d->open && !followsOn && !d->endUtterance())
        return false;
    if (!d->open && !d->startUtterance(start))
        return false;
    d->nextStart = start + double(count) / sampleRate;
    std::vector<int16> converted(static_cast<size_t>(piece));
    for (qsizetype offset = 0; offset < count; offset += piece) {
        const qsizetype length = std::min(piece, count - offset);
        for (qsizetype i = 0; i < length; ++i)
            converted[size_t(i)] = int16(std::lround(std::clamp(samples[offset + i], -1.0f, 1.0f) * 32767));
        if (ps_process_raw(d->decoder.get(), converted.data(), size_t(length), FALSE, FALSE) < 0)
            return false;
        const double pieceStart = start + double(offset) / sampleRate;
        const bool inSpeech = ps_get_in_speech(d->decoder.get()) != 0;
        if (inSpeech && !d->speaking) {
            d->speaking = true;
            d->utteranceStart = pieceStart;
        } else if (!inSpeech && d->speaking) {
            if (!d->endUtterance() || !d->startUtterance(pieceStart + double(length) / sampleRate))
                return false;
        }
    }
    return true;
}

bool SpeechRecognizer::finish()
{
    d->nextStart.reset();
    return d->endUtterance();
}

QList<RecognizedSpeech> SpeechRecognizer::takeResults()
{
    return std::exchange(d->results, {});
}

} // namespace pellam
