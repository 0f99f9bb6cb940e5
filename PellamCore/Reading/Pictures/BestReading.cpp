// The best text reading of a picture: a poor first reading tried again turned, then in Hindi, then in any language.
#include "Reading/Pictures/BestReading.h"

#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"

#include <QDate>

#include <algorithm>
#include <cmath>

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
constexpr double turnSureness = 0.45; // a reading less sure than this is tried turned
constexpr double wellSure = 0.8;      // a turn this sure, with enough words, ends the turns
constexpr double smallLines = 24;     // lines lower than this many pixels are enlarged when cleaned...
constexpr double wantedLines = 36;    // ...to about this height
constexpr double mostEnlargement = 2.5;
constexpr double mostCleanedPixels = 9e6;
constexpr double cleanSureness = 0.6; // a reading less sure than this is read again from a cleaned copy
constexpr double dateEnlargement = 2; // a till's date line is small print even on a picture of large lines
constexpr double surerBy = 0.03;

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

bool sideways(Orientation orientation)
{
    return orientation == Orientation::right || orientation == Orientation::left;
}

// Words weighed by the recogniser's sureness and by the share of tokens that are not junk: a turn read the wrong
// way gives many short, unsure pieces.
double sureWords(const Candidate &candidate)
{
    return candidate.measures.words * candidate.reading.confidence * (1 - candidate.measures.junk);
}

bool turnWins(const Candidate &turned, const Candidate &best)
{
    return sureWords(turned) > sureWords(best) + turnedGain;
}

// A reading that ends the turns: plenty of sure words, nothing misread.
bool readsWell(const Candidate &candidate)
{
    return candidate.measures.words > enoughWords && candidate.reading.confidence >= wellSure &&
           !candidate.measures.looksMisread;
}

bool worthTurning(const Candidate &best)
{
    return hasSomeText(best.reading) &&
           (best.measures.words <= fewWords || best.measures.looksMisread || best.reading.confidence < turnSureness);
}

// The turns of the plain ladder: by words alone, stopping at more than 11 words.
QCoro::Task<Candidate> plainTurns(const PictureServices &services, const QImage &picture, Candidate best)
{
    if (best.measures.words > fewWords || !hasSomeText(best.reading))
        co_return best;
    for (const Orientation turn : {Orientation::right, Orientation::left, Orientation::down}) {
        std::optional<Candidate> turned = co_await attempt(services, picture, turn, std::nullopt, true, std::nullopt);
        if (turned && turned->measures.words > best.measures.words + turnedGain)
            best = std::move(*turned);
        if (best.measures.words > enoughWords)
            break;
    }
    co_return best;
}

// The turns judged by sure words; all of them are read unless one reads well.
QCoro::Task<Candidate> judgedTurns(const PictureServices &services, const QImage &picture, Candidate best)
{
    if (!worthTurning(best))
        co_return best;
    for (const Orientation turn : {Orientation::right, Orientation::left, Orientation::down}) {
        std::optional<Candidate> turned = co_await attempt(services, picture, turn, std::nullopt, true, std::nullopt);
        if (!turned)
            continue;
        services.note(u"turned: "_s + turned->measures.summary);
        if (turnWins(*turned, best))
            best = std::move(*turned);
        if (best.orientation != Orientation::up && readsWell(best))
            break;
    }
    co_return best;
}

// The usual height of the best reading's lines, in pixels of the picture as it was read.
double lineHeight(const Candidate &best, QSize size)
{
    QList<double> heights = best.reading.heights;
    if (heights.isEmpty())
        return 0;
    std::sort(heights.begin(), heights.end());
    return heights.at(heights.size() / 2) * (sideways(best.orientation) ? size.width() : size.height());
}

// How much a cleaned copy is enlarged: small lines up to the wanted height, within the pixels the lane can read.
double enlargement(double lines, QSize size)
{
    if (lines <= 0 || lines >= smallLines)
        return 1;
    const double room = std::sqrt(mostCleanedPixels / std::max(1.0, double(size.width()) * size.height()));
    return std::clamp(std::min(wantedLines / lines, room), 1.0, mostEnlargement);
}

bool worthCleaning(const Candidate &best)
{
    return hasSomeText(best.reading) && (best.measures.looksMisread || best.reading.confidence < cleanSureness);
}

// The cleaned copy's reading, taken when it reads better.
QCoro::Task<Candidate> withCleaned(const PictureServices &services, const QImage &picture, Candidate best)
{
    if (!worthCleaning(best))
        co_return best;
    const double lines = lineHeight(best, picture.size());
    const double scale = enlargement(lines, picture.size());
    std::optional<QImage> cleaned = co_await services.cleaned(picture, scale, lines);
    if (!cleaned)
        co_return best;
    std::optional<Candidate> read =
        co_await attempt(services, std::move(*cleaned), best.orientation, std::nullopt, true, std::nullopt);
    if (!read)
        co_return best;
    services.note(QString::asprintf("cleaned x%.2f, lines %.1f px: ", scale, lines) + read->measures.summary +
                  u" against "_s + best.measures.summary);
    if (readsBetter(read->measures, best.measures))
        best = std::move(*read);
    co_return best;
}

// A date's shape, recognition's letters for digits included, and a time beside it.
const Regex &datePattern()
{
    static const Regex pattern(
        u"(?i)(?<![\\d/.-])(?:[\\dO]{1,2}\\s?[/.-]\\s?[\\dO]{1,2}\\s?[/.-]\\s?\\d{2,4}|\\d{4}-\\d{2}-\\d{2}|"
        u"\\d{1,2}[\\s/.-]?(?:jan|feb|mar|mac|apr|may|mei|jun|jul|aug|ogo|sep|oct|okt|nov|dec|dis)\\p{L}*\\.?[\\s/.-]?"
        u"(?:\\d{4}|\\d{2}))(?![\\d/.-])(?:[ ]+\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s?[ap]m)?)?"_s);
    return pattern;
}

// The dates a copy's reading shows, noted in the trace as those of the `name`.
QCoro::Task<QStringList> datesOfCopy(QImage copy, const QString &name, const PictureServices &services)
{
    const std::optional<Eyes::Reading> read =
        co_await services.reading(std::move(copy), false, Orientation::up, std::nullopt, true, std::nullopt);
    QStringList dates;
    for (const QString &line : read ? read->lines : QStringList())
        for (const Regex::Match &match : datePattern().matches(line))
            dates.append(match.captured(line));
    services.note(u"dates of the "_s + name + u": "_s + (dates.isEmpty() ? u"none"_s : dates.join(u", "_s)));
    co_return dates;
}

// A date as written, without its time, its letters O as zeros and its spaces, in capitals: "O4/05/2017 7:19 AM"
// and "04/05/2017" are one date.
QString dateAlone(const QString &written)
{
    static const Regex time(u"[ ]+\\d{1,2}:\\d{2}.*$"_s);
    QString date = written;
    if (const auto match = time.firstMatch(date))
        date.truncate(match->ranges.value(0).start);
    return date.toUpper().replace(u'O', u'0').remove(u' ');
}

// The dates two copies show: all of one when the other shows none, else those both show. Copies that read a date
// apart show none, as a wrong date in a name is worse than none.
QStringList agreedDates(const QStringList &dates, const QStringList &others)
{
    if (dates.isEmpty() || others.isEmpty())
        return dates.isEmpty() ? others : dates;
    QStringList agreed;
    for (const QString &date : dates) {
        const bool shown = std::any_of(others.cbegin(), others.cend(),
                                       [&](const QString &other) { return dateAlone(other) == dateAlone(date); });
        if (shown)
            agreed.append(date);
    }
    return agreed;
}

} // namespace

bool showsDate(const QString &text)
{
    // A year still to come is a misread one ("14 Mar 2048"): the paper shows no date it can have been made on.
    static const Regex year(u"(?:19|20)\\d{2}"_s);
    const int thisYear = QDate::currentDate().year();
    const QList<Regex::Match> dates = datePattern().matches(text);
    return std::any_of(dates.cbegin(), dates.cend(), [&](const Regex::Match &date) {
        const QString written = date.captured(text);
        const auto printed = year.firstMatch(written);
        return !printed || printed->captured(written).toInt() <= thisYear;
    });
}

QCoro::Task<QStringList> datesOfEnlargedCopy(QImage picture, Eyes::Reading reading, PictureServices services)
{
    if (services.ladder != Ladder::cleaned || showsDate(reading.lines.join(u'\n')))
        co_return QStringList();
    const std::optional<QImage> enlarged = co_await services.enlarged(std::move(picture), dateEnlargement);
    if (!enlarged)
        co_return QStringList();
    const QStringList dates = co_await datesOfCopy(*enlarged, u"enlarged copy"_s, services);
    // Faint thermal print reads as broken strokes; in black and white it comes out solid. It also checks the
    // enlarged copy's digits, which recognition guesses at where a stroke is faint.
    const std::optional<QImage> solid = co_await services.blackAndWhite(*enlarged);
    const QStringList solidDates =
        solid ? co_await datesOfCopy(*solid, u"black-and-white copy"_s, services) : QStringList();
    co_return agreedDates(dates, solidDates);
}

int letterMargin(int letters)
{
    return letters >= 48 ? letters / 8 : 6;
}

bool readsBetter(const ReadingMeasures &candidate, const ReadingMeasures &best)
{
    const bool asManyWords = candidate.words >= best.words - std::max(2, best.words / 10);
    const bool moreLetters = candidate.letters > best.letters + letterMargin(best.letters);
    const bool surer = candidate.confidence >= best.confidence + surerBy;
    return asManyWords && candidate.junk <= best.junk + junkSlack &&
           candidate.confidence >= best.confidence - confidenceSlack && (surer || moreLetters);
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

    if (services.ladder == Ladder::plain)
        best = co_await plainTurns(services, picture, std::move(*best));
    else {
        best = co_await judgedTurns(services, picture, std::move(*best));
        best = co_await withCleaned(services, picture, std::move(*best));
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
