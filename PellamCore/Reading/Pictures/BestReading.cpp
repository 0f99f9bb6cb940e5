// The best text reading of a picture: a poor first reading tried again turned, then in Hindi, then in any language.
#include "Reading/Pictures/BestReading.h"

#include "Foundation/UnicodeText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureReading {
namespace {

using Orientation = Eyes::Orientation;

constexpr int fewWords = 7;       // a reading of this many words or fewer is tried turned and in any language
constexpr int turnedGain = 3;     // a turned reading must have more words than this beyond the best
constexpr int enoughWords = 11;   // beyond this, the turns stop
constexpr qsizetype someText = 4; // characters a reading needs before it is worth trying again
constexpr int hindiScript = 12;   // Devanagari letters that make a Hindi reading final
constexpr double languageSeconds = 45;
constexpr double junkSlack = 0.05;
constexpr double confidenceSlack = 0.05;

// One candidate with its measures and the orientation it was read in.
struct Candidate
{
    Eyes::Reading reading;
    ReadingMeasures measures;
    Orientation orientation = Orientation::up;
};

bool hasSomeText(const Eyes::Reading &reading)
{
    return graphemeCount(reading.lines.join(QString())) >= someText;
}

// The Hindi reading is taken when it reads as many words, or when its Devanagari makes up for a few words less.
bool hindiWins(const ReadingMeasures &hindi, const ReadingMeasures &best)
{
    return hindi.words >= best.words || (hindi.devanagari >= hindiScript && 5 * hindi.words >= 4 * best.words);
}

bool automaticWins(const Candidate &automatic, const Candidate &best)
{
    return automatic.measures.letters > best.measures.letters + letterMargin(best.measures.letters) &&
           automatic.measures.junk <= best.measures.junk + junkSlack &&
           automatic.reading.confidence >= best.reading.confidence - confidenceSlack;
}

Eyes::Reading kept(Candidate best, const PictureServices &services)
{
    services.note(u"best reading kept: "_s + best.measures.summary);
    return std::move(best.reading);
}

QCoro::Task<std::optional<Candidate>> attempt(const PictureServices &services, QImage picture, Orientation orientation,
                                              std::optional<QStringList> languages, bool extra,
                                              std::optional<double> seconds)
{
    std::optional<Eyes::Reading> reading =
        co_await services.reading(std::move(picture), false, orientation, std::move(languages), extra, seconds);
    if (!reading)
        co_return std::nullopt;
    ReadingMeasures measures = services.measures(*reading);
    co_return Candidate{std::move(*reading), std::move(measures), orientation};
}

} // namespace

int letterMargin(int letters)
{
    return letters >= 48 ? letters / 8 : 6;
}

// Design of the search, one attempt at a time:
//  1. The best so far is the starting reading, else the upright one; without either there is nothing.
//  2. Short readings with some text are read turned right, left and down; a turn wins by more than 3 words, and
//     the turns stop once the best has more than 11 words.
//  3. A misread best is read in Hindi when the user reads Indian scripts; a Hindi win with plenty of Devanagari
//     ends the search.
//  4. A misread or short best with some text is read in any language; that wins by letters, without more junk or
//     less sureness.
// Every return from step 2 on leaves a trace line; only step 1's reading counts a miss against the lane.
QCoro::Task<std::optional<Eyes::Reading>> bestReading(QImage picture, std::optional<Eyes::Reading> starting,
                                                      PictureServices services)
{
    std::optional<Candidate> best;
    if (starting) {
        ReadingMeasures measures = services.measures(*starting);
        best = Candidate{std::move(*starting), std::move(measures), Orientation::up};
    } else {
        best = co_await attempt(services, picture, Orientation::up, std::nullopt, false, std::nullopt);
        if (!best)
            co_return std::nullopt;
    }

    if (best->measures.words <= fewWords && hasSomeText(best->reading)) {
        for (const Orientation turn : {Orientation::right, Orientation::left, Orientation::down}) {
            std::optional<Candidate> turned =
                co_await attempt(services, picture, turn, std::nullopt, true, std::nullopt);
            if (!turned)
                continue;
            if (turned->measures.words > best->measures.words + turnedGain)
                best = std::move(turned);
            if (best->measures.words > enoughWords)
                break;
        }
    }

    if (best->measures.looksMisread && services.readsIndianScripts()) {
        std::optional<Candidate> hindi = co_await attempt(services, picture, best->orientation,
                                                          QStringList{u"hi-IN"_s, u"en-US"_s}, true, languageSeconds);
        if (hindi) {
            services.note(u"as Hindi: "_s + hindi->measures.summary + u" against "_s + best->measures.summary);
            if (hindiWins(hindi->measures, best->measures)) {
                best = std::move(hindi);
                if (best->measures.devanagari >= hindiScript)
                    co_return kept(std::move(*best), services);
            }
        }
    }

    if ((best->measures.looksMisread || best->measures.words <= fewWords) && hasSomeText(best->reading)) {
        std::optional<Candidate> automatic =
            co_await attempt(services, picture, best->orientation, QStringList{u"*"_s}, true, languageSeconds);
        if (automatic && automaticWins(*automatic, *best))
            best = std::move(automatic);
    }
    co_return kept(std::move(*best), services);
}

} // namespace pellam::PictureReading
