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

// Sorts the dated pictures by capture time and reads that one list twice: for stretches far from
// an estimated home, which become trips, and for runs without long gaps, which become events when
// text, labels and date prove a kind. Both passes name pictures by their position in the sorted
// list, so it has to keep its order, and the caller's pictures their place in memory, until the
// occasions are built. Trips come first and then lose the pictures that events also hold; what is
// left too small is dropped. The word and label tables are constants shared by all calls.
constexpr int fewestDated = 3;
// Seconds, like the other time limits here: three hours. A gap of exactly this length still
// continues a run.
constexpr qint64 runGap = 10800;
constexpr qsizetype fewestLocatedForHome = 8;
// Kilometres; a picture at exactly this distance counts as away.
constexpr double nearHome = 80;
// Counts located pictures alone; those without a place join a trip later, in tripOccasion().
constexpr qsizetype fewestAwayForTrip = 4;
// 18 hours from the first to the last picture away, so a day out from 9 AM to 9 PM makes no trip.
constexpr qint64 shortestTrip = 64800;
// 36 hours between two neighbouring located pictures away; a longer silence splits the stretch in
// two.
constexpr qint64 stretchGap = 129600;
constexpr qint64 tripMargin = 3600;
constexpr qsizetype fewestInRun = 3;
// Applied at the very end, after events have taken their pictures out of the trips.
constexpr qsizetype fewestMembers = 3;

struct Evidence
{
    // Searched for as substrings of lower-cased text, so an entry with a capital would not match.
    std::initializer_list<const char16_t *> words;
    // Compared as whole lower-case labels; a picture needs two different ones of a kind before
    // they count.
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

// A theme's position is its bit in LabelRole::themes, which has room for eight. On equal counts
// the earlier theme names the trip.
const std::array<Theme, 4> themes{{
    {u"Beach trip", {u"beach", u"ocean", u"sea", u"sand", u"surfing", u"pool"}},
    {u"Ski trip", {u"skiing", u"snowboarding", u"snow", u"ski equipment"}},
    {u"Mountain trip", {u"mountain", u"hiking", u"camping", u"forest", u"waterfall"}},
    {u"City trip", {u"city", u"cityscape", u"street", u"museum", u"landmark", u"building"}},
}};

using KindBits = quint16; // one bit per kind, in declaration order

// What one lower-case label tells: the kinds it proves, the kinds it supports and the trip themes it shows.
struct LabelRole
{
    KindBits strong = 0;
    KindBits supporting = 0;
    quint8 themes = 0;
};

// Made once: one look-up per label of a picture answers for every kind and theme.
const QHash<QString, LabelRole> &labelRoles()
{
    // The language makes the first initialisation of a local static thread-safe, so calls from
    // several threads build the table once and then just read it.
    static const QHash<QString, LabelRole> made = [] {
        QHash<QString, LabelRole> roles;
        for (OccasionKind kind : OccasionKind::allCases()) {
            const auto bit = KindBits(1u << OccasionKind::Value(kind));
            for (const QString &label : kind.strongLabels())
                roles[label].strong |= bit;
            // A label listed for several kinds gathers their bits: "candle" stands in rows 1 and
            // 4, so its supporting bits become 2 + 16 = 18.
            for (const char16_t *label : evidence[OccasionKind::Value(kind)].labels)
                roles[QString::fromUtf16(label)].supporting |= bit;
        }
        for (size_t theme = 0; theme < themes.size(); ++theme) {
            for (const char16_t *label : themes[theme].labels)
                roles[QString::fromUtf16(label)].themes |= quint8(1u << theme);
        }
        return roles;
    }();
    return made;
}

// The roles of a picture's distinct lower-cased labels.
QList<LabelRole> rolesOf(const Moment &moment)
{
    QStringList seen;
    QList<LabelRole> roles;
    for (const QString &label : moment.labels) {
        const QString lowered = label.toLower();
        // "Cake" and "cake" count as one label; otherwise a repeated label could pass for the two
        // supporting ones kind() asks for.
        if (seen.contains(lowered))
            continue;
        seen.append(lowered);
        const auto role = labelRoles().constFind(lowered);
        if (role != labelRoles().cend())
            roles.append(*role);
    }
    return roles;
}

// The kinds whose words stand in the picture's lower-cased text.
KindBits writtenKinds(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QString lowered = text.toLower();
    KindBits bits = 0;
    for (size_t kind = 0; kind < evidence.size(); ++kind) {
        // One text may prove several kinds: "Happy Birthday party" matches rows 1 and 10 and gives
        // 2 + 1024 = 1026.
        for (const char16_t *word : evidence[kind].words) {
            if (lowered.contains(QStringView(word)))
                bits |= KindBits(1u << kind);
        }
    }
    return bits;
}

std::optional<Place> placeOf(const Moment &moment)
{
    // A place needs both coordinates; a picture with just one is treated as not located.
    if (!moment.latitude || !moment.longitude)
        return std::nullopt;
    return Place{*moment.latitude, *moment.longitude};
}

// Bounds spare most pictures the trigonometry: the great circle is no longer than going along a meridian and then
// a parallel, and no shorter than the meridian part alone. Only pictures close to the line are measured.
bool isNear(const Place &place, const Place &home)
{
    // About 111.2 km, the length of a degree along a meridian.
    constexpr double kilometresPerDegree = 12742.0 / 2 * 0.017453292519943295;
    const double alongMeridian = std::abs(place.latitude - home.latitude) * kilometresPerDegree;
    const double alongParallel = std::abs(place.longitude - home.longitude) * kilometresPerDegree;
    // Leaving out the cosine of the latitude makes the parallel as long as at the equator, so the
    // sum can only be too large. 0.3° each way gives about 66.7 km and is near at once. The 0.1 %
    // margins here and below leave room for rounding.
    if (alongMeridian + alongParallel < nearHome * 0.999)
        return true;
    if (alongMeridian > nearHome * 1.001)
        return false;
    // One degree of longitude at 60° north gets here: 111.2 km by the bounds, about 55.6 km when
    // measured, so near. Places on either side of the 180° meridian are also settled here, since
    // the sine does not mind a full turn.
    return kilometres(place, home) < nearHome;
}

bool isNear(const Moment &moment, const Place &home)
{
    const auto place = placeOf(moment);
    // False for a picture without a place, which is how tripOccasion() comes to keep such
    // pictures.
    return place && isNear(*place, home);
}

// A dated picture and its capture time in milliseconds, compared far more cheaply than date-times.
struct Dated
{
    // Points into the list given to occasions(), which must outlive this entry.
    const Picture *picture;
    qint64 ms;

    // Needs a capture time; occasions() makes entries just for pictures that have one.
    const QDateTime &taken() const { return *picture->moment.taken; }
};

constexpr qint64 ms(qint64 seconds)
{
    return seconds * 1000;
}

// First and last picture away of one trip, as positions in the dated list.
struct Window
{
    // Both ends are included, so a run of one picture has equal ends.
    qsizetype first;
    qsizetype last;
};

// The stretches away from home that last long enough and hold enough pictures.
QList<Window> tripWindows(const QList<Dated> &dated, const Place &home)
{
    QList<Window> windows;
    QList<qsizetype> away;
    // Judges the open stretch and empties it whether or not it qualified. The size is tested
    // first, so an empty stretch is never asked for its ends.
    const auto close = [&] {
        if (away.size() >= fewestAwayForTrip && dated[away.last()].ms - dated[away.first()].ms >= ms(shortestTrip))
            windows.append({away.first(), away.last()});
        away.clear();
    };
    for (qsizetype index = 0; index < dated.size(); ++index) {
        const auto place = placeOf(dated[index].picture->moment);
        // A picture without a place neither extends nor ends a stretch.
        if (!place)
            continue;
        // One located picture near home is enough to end the stretch.
        if (isNear(*place, home)) {
            close();
            continue;
        }
        if (!away.isEmpty() && dated[index].ms - dated[away.last()].ms > ms(stretchGap))
            close();
        away.append(index);
    }
    // A stretch still open when the pictures run out has to be judged too.
    close();
    return windows;
}

Occasion tripOccasion(const Window &window, const QList<Dated> &dated, const Place &home)
{
    // The margin brings in pictures without a place taken up to an hour before the first or after
    // the last located one.
    const qint64 from = dated[window.first].ms - ms(tripMargin);
    const qint64 to = dated[window.last].ms + ms(tripMargin);
    const auto first =
        std::lower_bound(dated.begin(), dated.end(), from, [](const Dated &each, qint64 at) { return each.ms < at; });
    // Start and end stay those of the located pictures away, so a member from the margin can lie
    // just outside them.
    Occasion trip{OccasionKind::trip, {}, dated[window.first].taken(), dated[window.last].taken(), {}};
    QList<Moment> moments;
    for (auto it = first; it != dated.end() && it->ms <= to; ++it) {
        // Matters in the margins, where the last picture before leaving home may fall; inside the
        // window a located picture near home would have closed the stretch.
        if (isNear(it->picture->moment, home))
            continue;
        trip.members.append(it->picture->url);
        moments.append(it->picture->moment);
    }
    trip.name = tripName(moments);
    return trip;
}

// Runs as [first, last] positions in the dated list.
QList<Window> runsOf(const QList<Dated> &dated)
{
    QList<Window> runs;
    for (qsizetype index = 0; index < dated.size(); ++index) {
        // The gap is measured from the run's latest picture, so a run may last longer than three
        // hours: 10:00, 12:30 and 15:00 are one run, and 18:30 starts the next.
        if (runs.isEmpty() || dated[index].ms - dated[runs.last().last].ms > ms(runGap))
            runs.append({index, index});
        else
            runs.last().last = index;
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
    // One proving picture (3) and one supporting picture (1) suffice; a single proving picture
    // does not.
    if (tally.strong > 0 && tally.score >= 4)
        return true;
    if (kind != OccasionKind::party || tally.strong > 0)
        return false;
    // Without proof the score is the number of pictures with two supporting labels. Up to 6
    // pictures need 3 of these, 10 pictures need 5.
    return tally.score >= (moments <= 6 ? 3 : int(moments / 2));
}

} // namespace

// The haversine formula, which stays accurate for the short distances that matter here. The factor
// is the diameter because the arc tangent gives half the angle.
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
        // How many cells existed before this one. QHash iterates in no fixed order, so equal
        // counts need this to give the same home each time.
        qsizetype order = 0;
    };
    QHash<QPair<long, long>, Cell> cells;
    qsizetype located = 0;
    for (const Moment &moment : moments) {
        const auto place = placeOf(moment);
        if (!place)
            continue;
        // Rounds to the nearest tenth of a degree: latitude 52.34 falls in cell 523 and 52.36 in
        // cell 524.
        const auto key = qMakePair(std::lround(place->latitude * 10), std::lround(place->longitude * 10));
        auto it = cells.find(key);
        if (it == cells.end())
            it = cells.insert(key, Cell{0, 0, 0, cells.size()});
        ++it->count;
        it->latitudes += place->latitude;
        it->longitudes += place->longitude;
        ++located;
    }
    // Also guarantees at least one cell, so `fullest` is set before it is read below.
    if (located < fewestLocatedForHome)
        return std::nullopt;
    const Cell *fullest = nullptr;
    for (const Cell &cell : std::as_const(cells)) {
        if (!fullest || cell.count > fullest->count || (cell.count == fullest->count && cell.order < fullest->order))
            fullest = &cell;
    }
    // Whole numbers keep the third exact: of 8 located moments the cell needs 3 (9 ≥ 8), as 2 give
    // just 6.
    if (3 * fullest->count < located)
        return std::nullopt;
    return Place{fullest->latitudes / double(fullest->count), fullest->longitudes / double(fullest->count)};
}

std::optional<OccasionKind> kind(const QList<Moment> &moments, const QTimeZone &zone)
{
    std::array<Tally, OccasionKind::count> tallies{};
    for (const Moment &moment : moments) {
        KindBits strong = writtenKinds(moment.text);
        std::array<int, OccasionKind::count> supporting{};
        for (const LabelRole &role : rolesOf(moment)) {
            strong |= role.strong;
            for (size_t kind = 0; kind < supporting.size(); ++kind)
                supporting[kind] += (role.supporting >> kind) & 1;
        }
        for (size_t kind = 0; kind < tallies.size(); ++kind) {
            // A picture counts once per kind, 3 when its text or a label proves it and otherwise 1
            // for two supporting labels, so one picture rich in labels can't carry a run.
            if ((strong >> kind) & 1) {
                tallies[kind].score += 3;
                ++tallies[kind].strong;
            } else if (supporting[kind] >= 2) {
                tallies[kind].score += 1;
            }
        }
    }
    std::optional<OccasionKind> best;
    int bestScore = 0;
    for (OccasionKind each : OccasionKind::allCases()) {
        // Trips are told by distance from home, not by what the pictures show.
        if (each == OccasionKind::trip)
            continue;
        Tally &tally = tallies[slot(each)];
        // A fitting date strengthens evidence but can't stand alone: two supporting pictures on
        // such a day give 2 + 3 = 5 and now qualify. The first moment decides, so a party running
        // past midnight belongs to the day it began.
        if (!moments.isEmpty() && moments.first().taken && each.fits(*moments.first().taken, zone) && tally.score > 1) {
            tally.score += 3;
            ++tally.strong;
        }
        // Strictly greater, so of equal scores the kind declared first stays.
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
        // Bits are merged per moment, so several beach labels on one picture count once, though a
        // picture may count for several themes.
        quint8 shown = 0;
        for (const LabelRole &role : rolesOf(moment))
            shown |= role.themes;
        for (size_t theme = 0; theme < themes.size(); ++theme)
            counts[theme] += (shown >> theme) & 1;
    }
    const auto best = std::max_element(counts.begin(), counts.end()); // the first of equal counts
    // 12 moments need 3 of one theme. An empty list has no count and ends here too.
    if (*best == 0 || 4 * *best < moments.size())
        return u"Trip"_s;
    return QString::fromUtf16(themes[size_t(best - counts.begin())].name);
}

QList<Occasion> occasions(const QList<Picture> &pictures, const QTimeZone &zone)
{
    QList<Dated> dated;
    for (const Picture &picture : pictures) {
        if (picture.moment.taken)
            dated.append({&picture, picture.moment.taken->toMSecsSinceEpoch()});
    }
    // Pictures taken at the same instant keep the order they were given in.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated &a, const Dated &b) { return a.ms < b.ms; });
    if (dated.size() < fewestDated)
        return {};

    // Runs parallel to `dated`, so a run's positions pick the same pictures from both lists.
    QList<Moment> moments;
    moments.reserve(dated.size());
    for (const Dated &each : std::as_const(dated))
        moments.append(each.picture->moment);

    QList<Occasion> found;
    // Without a clear home there are no trips, but events are still looked for.
    if (const auto place = home(moments)) {
        for (const Window &window : tripWindows(dated, *place))
            found.append(tripOccasion(window, dated, *place));
    }
    // Everything before this position in `found` is a trip; the removal below relies on it.
    const qsizetype trips = found.size();
    QSet<FileUrl> inEvents;
    for (const Window &run : runsOf(dated)) {
        const qsizetype size = run.last - run.first + 1;
        if (size < fewestInRun)
            continue;
        const auto runKind = kind(moments.mid(run.first, size), zone);
        if (!runKind)
            continue;
        QList<FileUrl> urls;
        for (qsizetype index = run.first; index <= run.last; ++index) {
            urls.append(dated[index].picture->url);
            inEvents.insert(urls.last());
        }
        found.append({*runKind, runKind->title(), dated[run.first].taken(), dated[run.last].taken(), urls});
    }
    // A picture of an event and a trip stays with the event alone; every trip was made before any event.
    for (qsizetype index = 0; index < trips; ++index)
        found[index].members.removeIf([&](const FileUrl &url) { return inEvents.contains(url); });
    found.removeIf([](const Occasion &occasion) { return occasion.members.size() < fewestMembers; });
    // Trips stand first in the list, so the stable sort leaves a trip ahead of an event that
    // starts at the same instant.
    std::stable_sort(found.begin(), found.end(),
                     [](const Occasion &a, const Occasion &b) { return a.start < b.start; });
    return found;
}

} // namespace pellam::EventFinder
