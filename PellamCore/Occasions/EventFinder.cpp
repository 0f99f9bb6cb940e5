// The occasion finder: runs of pictures close in time, stretches away from home, and the evidence for each kind.
#include "Occasions/EventFinder.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace pellam::EventFinder {
namespace {

constexpr int fewestDated = 3;
constexpr qint64 runGap = 10800;
constexpr qsizetype fewestLocatedForHome = 8;
constexpr double nearHome = 80;
constexpr qsizetype fewestAwayForTrip = 4;
constexpr qint64 shortestTrip = 64800;
constexpr qint64 stretchGap = 129600;
constexpr qint64 tripMargin = 3600;
constexpr qsizetype fewestInRun = 3;
constexpr qsizetype fewestMembers = 3;

struct Evidence
{
    std::initializer_list<const char16_t *> words;
    std::initializer_list<const char16_t *> labels;
};

// Per kind in declaration order; trip has none.
const std::array<Evidence, OccasionKind::count> evidence{{
    {{u"just married", u"wedding", u"save the date", u"mr & mrs", u"mr and mrs"},
     {u"ceremony", u"bouquet", u"gown", u"veil"}},
    {{u"happy birthday", u"birthday"}, {u"cake", u"candle", u"balloon", u"gift", u"cupcake", u"decoration"}},
    {{u"graduation", u"class of", u"congratulations graduate"}, {u"gown", u"trophy", u"ceremony"}},
    {{u"merry christmas"}, {u"decoration", u"gift", u"snow", u"snowman"}},
    {{u"happy diwali", u"diwali"}, {u"candle", u"lantern", u"fireworks", u"decoration"}},
    {{u"halloween"}, {u"pumpkin", u"costume"}},
    {{u"happy new year"}, {u"fireworks", u"celebration", u"crowd"}},
    {{u"live in concert", u"tour", u"concert"}, {u"performance", u"microphone", u"crowd", u"music", u"guitar"}},
    {{u"festival"}, {u"lantern", u"crowd", u"costume", u"fireworks", u"flag"}},
    {{u"final", u"match day"}, {u"trophy", u"crowd", u"flag"}},
    {{u"party"}, {u"balloon", u"decoration", u"gift", u"crowd", u"cake", u"drink", u"cocktail", u"wine", u"beer"}},
    {{}, {}},
}};

struct Theme
{
    const char16_t *name;
    std::initializer_list<const char16_t *> labels;
};

const std::array<Theme, 4> themes{{
    {u"Beach trip", {u"beach", u"ocean", u"sea", u"sand", u"surfing", u"pool"}},
    {u"Ski trip", {u"skiing", u"snowboarding", u"snow", u"ski equipment"}},
    {u"Mountain trip", {u"mountain", u"hiking", u"camping", u"forest", u"waterfall"}},
    {u"City trip", {u"city", u"cityscape", u"street", u"museum", u"landmark", u"building"}},
}};

QSet<QString> lowerLabels(const Moment &moment)
{
    QSet<QString> labels;
    labels.reserve(moment.labels.size());
    for (const QString &label : moment.labels)
        labels.insert(label.toLower());
    return labels;
}

bool holdsAny(const QSet<QString> &labels, std::initializer_list<const char16_t *> wanted)
{
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const char16_t *label) { return labels.contains(QString::fromUtf16(label)); });
}

std::optional<Place> placeOf(const Moment &moment)
{
    if (!moment.latitude || !moment.longitude)
        return std::nullopt;
    return Place{*moment.latitude, *moment.longitude};
}

bool isNear(const Moment &moment, const Place &home)
{
    const auto place = placeOf(moment);
    return place && kilometres(*place, home) < nearHome;
}

qint64 secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return from.secsTo(to);
}

struct Window
{
    QDateTime start;
    QDateTime end;
};

// The stretches away from home that last long enough and hold enough pictures.
QList<Window> tripWindows(const QList<const Picture *> &dated, const Place &home)
{
    QList<Window> windows;
    QList<QDateTime> away;
    const auto close = [&] {
        if (away.size() >= fewestAwayForTrip && secondsBetween(away.first(), away.last()) >= shortestTrip)
            windows.append({away.first(), away.last()});
        away.clear();
    };
    for (const Picture *picture : dated) {
        const auto place = placeOf(picture->moment);
        if (!place)
            continue;
        const QDateTime taken = *picture->moment.taken;
        if (kilometres(*place, home) < nearHome) {
            close();
            continue;
        }
        if (!away.isEmpty() && secondsBetween(away.last(), taken) > stretchGap)
            close();
        away.append(taken);
    }
    close();
    return windows;
}

Occasion tripOccasion(const Window &window, const QList<const Picture *> &dated, const Place &home)
{
    const QDateTime from = window.start.addSecs(-tripMargin);
    const QDateTime to = window.end.addSecs(tripMargin);
    const auto first =
        std::lower_bound(dated.begin(), dated.end(), from,
                         [](const Picture *picture, const QDateTime &at) { return *picture->moment.taken < at; });
    Occasion trip{OccasionKind::trip, {}, window.start, window.end, {}};
    QList<Moment> moments;
    for (auto it = first; it != dated.end() && *(*it)->moment.taken <= to; ++it) {
        if (isNear((*it)->moment, home))
            continue;
        trip.members.append((*it)->url);
        moments.append((*it)->moment);
    }
    trip.name = tripName(moments);
    return trip;
}

QList<QList<const Picture *>> runsOf(const QList<const Picture *> &dated)
{
    QList<QList<const Picture *>> runs;
    for (const Picture *picture : dated) {
        if (runs.isEmpty() || secondsBetween(*runs.last().last()->moment.taken, *picture->moment.taken) > runGap)
            runs.emplaceBack();
        runs.last().append(picture);
    }
    return runs;
}

struct Tally
{
    int score = 0;
    int strong = 0;
};

size_t slot(OccasionKind kind)
{
    return size_t(OccasionKind::Value(kind));
}

bool qualifies(OccasionKind kind, const Tally &tally, qsizetype moments)
{
    if (tally.strong > 0 && tally.score >= 4)
        return true;
    if (kind != OccasionKind::party || tally.strong > 0)
        return false;
    return tally.score >= (moments <= 6 ? 3 : int(moments / 2));
}

} // namespace

double kilometres(const Place &from, const Place &to)
{
    constexpr double radians = 0.017453292519943295;
    const double lat1 = from.latitude * radians;
    const double lat2 = to.latitude * radians;
    const double dLat = std::sin((lat1 - lat2) / 2);
    const double dLon = std::sin((from.longitude - to.longitude) * radians / 2);
    const double h = dLat * dLat + std::cos(lat1) * std::cos(lat2) * dLon * dLon;
    return 12742 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

std::optional<Place> home(const QList<Moment> &moments)
{
    struct Cell
    {
        qsizetype count = 0;
        double latitudes = 0;
        double longitudes = 0;
        qsizetype order = 0;
    };
    QHash<QPair<long, long>, Cell> cells;
    qsizetype located = 0;
    for (const Moment &moment : moments) {
        const auto place = placeOf(moment);
        if (!place)
            continue;
        const auto key = qMakePair(std::lround(place->latitude * 10), std::lround(place->longitude * 10));
        auto it = cells.find(key);
        if (it == cells.end())
            it = cells.insert(key, Cell{0, 0, 0, cells.size()});
        ++it->count;
        it->latitudes += place->latitude;
        it->longitudes += place->longitude;
        ++located;
    }
    if (located < fewestLocatedForHome)
        return std::nullopt;
    const Cell *fullest = nullptr;
    for (const Cell &cell : std::as_const(cells)) {
        if (!fullest || cell.count > fullest->count || (cell.count == fullest->count && cell.order < fullest->order))
            fullest = &cell;
    }
    if (3 * fullest->count < located)
        return std::nullopt;
    return Place{fullest->latitudes / double(fullest->count), fullest->longitudes / double(fullest->count)};
}

std::optional<OccasionKind> kind(const QList<Moment> &moments, const QTimeZone &zone)
{
    std::array<Tally, OccasionKind::count> tallies{};
    for (const Moment &moment : moments) {
        const QSet<QString> labels = lowerLabels(moment);
        const QString text = moment.text.toLower();
        for (OccasionKind each : OccasionKind::allCases()) {
            if (each == OccasionKind::trip)
                continue;
            const Evidence &proof = evidence[slot(each)];
            Tally &tally = tallies[slot(each)];
            const bool strongLabel = labels.intersects(each.strongLabels());
            const bool written = std::any_of(proof.words.begin(), proof.words.end(), [&](const char16_t *word) {
                return text.contains(QString::fromUtf16(word));
            });
            if (strongLabel || written) {
                tally.score += 3;
                ++tally.strong;
                continue;
            }
            const auto supporting = std::count_if(proof.labels.begin(), proof.labels.end(), [&](const char16_t *label) {
                return labels.contains(QString::fromUtf16(label));
            });
            if (supporting >= 2)
                tally.score += 1;
        }
    }
    std::optional<OccasionKind> best;
    int bestScore = 0;
    for (OccasionKind each : OccasionKind::allCases()) {
        if (each == OccasionKind::trip)
            continue;
        Tally &tally = tallies[slot(each)];
        if (!moments.isEmpty() && moments.first().taken && each.fits(*moments.first().taken, zone) && tally.score > 1) {
            tally.score += 3;
            ++tally.strong;
        }
        if (qualifies(each, tally, moments.size()) && (!best || tally.score > bestScore)) {
            best = each;
            bestScore = tally.score;
        }
    }
    return best;
}

QString tripName(const QList<Moment> &moments)
{
    std::array<qsizetype, themes.size()> counts{};
    for (const Moment &moment : moments) {
        const QSet<QString> labels = lowerLabels(moment);
        for (size_t theme = 0; theme < themes.size(); ++theme) {
            if (holdsAny(labels, themes[theme].labels))
                ++counts[theme];
        }
    }
    const auto best = std::max_element(counts.begin(), counts.end()); // the first of equal counts
    if (*best == 0 || 4 * *best < moments.size())
        return u"Trip"_s;
    return QString::fromUtf16(themes[size_t(best - counts.begin())].name);
}

QList<Occasion> occasions(const QList<Picture> &pictures, const QTimeZone &zone)
{
    QList<const Picture *> dated;
    for (const Picture &picture : pictures) {
        if (picture.moment.taken)
            dated.append(&picture);
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Picture *a, const Picture *b) { return *a->moment.taken < *b->moment.taken; });
    if (dated.size() < fewestDated)
        return {};

    QList<Moment> moments;
    moments.reserve(dated.size());
    for (const Picture *picture : std::as_const(dated))
        moments.append(picture->moment);

    QList<Occasion> found;
    if (const auto place = home(moments)) {
        for (const Window &window : tripWindows(dated, *place))
            found.append(tripOccasion(window, dated, *place));
    }
    const qsizetype trips = found.size();
    for (const auto &run : runsOf(dated)) {
        if (run.size() < fewestInRun)
            continue;
        QList<Moment> runMoments;
        QList<FileUrl> urls;
        for (const Picture *picture : run) {
            runMoments.append(picture->moment);
            urls.append(picture->url);
        }
        const auto runKind = kind(runMoments, zone);
        if (!runKind)
            continue;
        const QSet<FileUrl> inRun(urls.begin(), urls.end());
        for (qsizetype index = 0; index < trips; ++index)
            found[index].members.removeIf([&](const FileUrl &url) { return inRun.contains(url); });
        found.append({*runKind, runKind->title(), *run.first()->moment.taken, *run.last()->moment.taken, urls});
    }
    found.removeIf([](const Occasion &occasion) { return occasion.members.size() < fewestMembers; });
    std::stable_sort(found.begin(), found.end(),
                     [](const Occasion &a, const Occasion &b) { return a.start < b.start; });
    return found;
}

} // namespace pellam::EventFinder
