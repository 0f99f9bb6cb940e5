// Choosing a calendar event or a birthday for an occasion, and cleaning what it gives into a folder name.
#include "Occasions/OccasionNames.h"

#include "Foundation/Regex.h"
#include "Foundation/SafeNames.h"
#include "Foundation/UnicodeText.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::OccasionNames {
namespace {

// Names an occasion from the user's calendar or, failing that, from a contact's birthday. name()
// is the way in: bestEvent() drops routine events, scores the others by title words and by the
// share of pictures inside their time span, and the winner's title goes through cleaned().
// birthdayName() runs only when no event was chosen. Titles are compared in lower case against
// word tables that are built on first use.
constexpr qsizetype longestName = 48;
constexpr qsizetype shortestName = 3;
constexpr qint64 day = 86400;
constexpr qint64 timedPadding = 3600;

// Rows follow the order of the OccasionKind enum, as kindWords() and matches() index by its value.
// Words must be lower case. One word may serve two kinds: "tour" stands for both concert and trip.
const std::array<QStringList, OccasionKind::count> &kindTable()
{
    static const std::array<QStringList, OccasionKind::count> table{{
        {u"wedding"_s, u"shaadi"_s, u"marriage"_s, u"reception"_s, u"sangeet"_s, u"mehendi"_s, u"mehndi"_s, u"haldi"_s,
         u"engagement"_s, u"nikah"_s, u"vows"_s},
        {u"birthday"_s, u"bday"_s, u"b'day"_s, u"b-day"_s},
        {u"graduation"_s, u"convocation"_s, u"commencement"_s},
        {u"christmas"_s, u"xmas"_s},
        {u"diwali"_s, u"deepavali"_s},
        {u"halloween"_s},
        {u"new year"_s, u"nye"_s},
        {u"concert"_s, u"gig"_s, u"live"_s, u"tour"_s, u"show"_s},
        {u"festival"_s, u"fest"_s, u"mela"_s, u"carnival"_s, u"parade"_s, u"holi"_s, u"eid"_s, u"onam"_s, u"pongal"_s,
         u"navratri"_s, u"durga"_s},
        {u"match"_s, u"game"_s, u"marathon"_s, u"race"_s, u"tournament"_s, u"cup"_s},
        {u"party"_s, u"celebration"_s, u"housewarming"_s, u"reunion"_s, u"farewell"_s, u"anniversary"_s, u"shower"_s,
         u"get-together"_s, u"dinner"_s},
        {u"trip"_s, u"vacation"_s, u"holiday"_s, u"getaway"_s, u"travel"_s, u"flight"_s, u"tour"_s, u"retreat"_s,
         u"honeymoon"_s},
    }};
    return table;
}

// One expression per word: the word between non-letters (a to z) or the ends of the text; the word escaped.
QList<Regex> wordTests(const QStringList &words)
{
    // Anything but a to z bounds a word, digits included, so "nye2023" holds "nye". The match
    // takes in the neighbouring characters, which suits a yes-or-no test but not finding or
    // replacing the word.
    QList<Regex> tests;
    for (const QString &word : words)
        tests.append(Regex(u"(^|[^a-z])"_s + Regex::escaped(word) + u"($|[^a-z])"_s));
    return tests;
}

bool holdsAny(const QList<Regex> &tests, const QString &title)
{
    // The expressions know only lower-case letters; without this "Birthday" would not match, and
    // capitals would pass as word boundaries.
    const QString lowered = title.toLower();
    return std::any_of(tests.begin(), tests.end(), [&](const Regex &test) { return test.contains(lowered); });
}

// One routine word is enough, whatever else the title says: "Office party" is routine because of
// "office".
bool isRoutine(const QString &title)
{
    static const QList<Regex> tests = wordTests(routineWords());
    return holdsAny(tests, title);
}

bool isDroppedEmoji(uint scalar)
{
    // The first test drops characters drawn as emoji by default. The second adds those that are
    // emoji but default to text, such as the heart U+2764. Its lower bound is needed because
    // Unicode also gives the emoji property to the digits, "#" and "*", which must stay in names.
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION) ||
           (scalar > 0x238C && u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI));
}

QString withoutEmoji(const QString &text)
{
    // As UTF-32 an emoji is one element, so removing it can't leave half a surrogate pair behind.
    QList<uint> kept = text.toUcs4();
    kept.removeIf(isDroppedEmoji);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

bool isEdge(uint scalar)
{
    // These can end a name rightly, as in "Dinner (Lakeside)", so they are let through before the
    // general punctuation test.
    if (scalar == u'\'' || scalar == 0x2019 || scalar == u')')
        return false;
    return QChar::isSpace(char32_t(scalar)) || QChar::isPunct(char32_t(scalar));
}

QString trimmedEdges(const QString &text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype from = 0;
    qsizetype to = scalars.size();
    while (from < to && isEdge(scalars[from]))
        ++from;
    while (to > from && isEdge(scalars[to - 1]))
        --to;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData()) + from, to - from);
}

// Both ends count as inside when bestEvent() compares dates, so a picture taken exactly at the
// midnight that closes an all-day event is still covered.
struct Span
{
    QDateTime start;
    QDateTime end; // included
};

// An all-day event covers whole days up to the start of the day after its last; a later midnight as its end is
// the exclusive end of the day before. A timed event is padded by an hour on both sides.
Span spanOf(const CalendarEvent &event, const QTimeZone &zone)
{
    if (!event.allDay)
        return {event.start.addSecs(-timedPadding), event.end.addSecs(timedPadding)};
    const QDate firstDay = event.start.toTimeZone(zone).date();
    const QDateTime end = event.end.toTimeZone(zone);
    QDate lastDay = end.date();
    // An all-day event from 12 July 00:00 to 15 July 00:00 has 14 July as its last day. The first
    // condition keeps an event whose start and end are the same midnight from losing its only day.
    if (event.end > event.start && end == lastDay.startOfDay(zone))
        lastDay = lastDay.addDays(-1);
    // Uses the zone's own start of day rather than adding 24 hours, since a day with a clock
    // change is shorter or longer.
    return {firstDay.startOfDay(zone), lastDay.addDays(1).startOfDay(zone)};
}

// A title that names the kind scores 3 to 5, any other 0 to 2, so before adjustment a match beats
// every non-match. Seven of ten pictures give 5 or 2, three of ten give 4 or 1.
int shareScore(bool kindMatch, double share)
{
    if (kindMatch)
        return share >= 0.6 ? 5 : share >= 0.3 ? 4 : 3;
    return share >= 0.6 ? 2 : share >= 0.3 ? 1 : 0;
}

int adjustment(const CalendarEvent &event, const Span &span, OccasionKind kind, bool kindMatch)
{
    if (kind == OccasionKind::trip) {
        if (event.allDay)
            return 1;
        // The span already holds the two hours of padding, so a timed event longer than 22 hours
        // counts as a long one. A shorter one loses 2, which leaves an event without a trip word
        // at 0 at best, below the 2 that bestEvent() asks for.
        return span.start.secsTo(span.end) > day ? 1 : -2;
    }
    // An all-day event without a word of the kind can't be chosen here: its best share score of 2
    // drops to 0.
    return event.allDay && !kindMatch ? -2 : 0;
}

std::optional<QString> birthdayName(const Occasion &occasion, const QList<Birthday> &birthdays, const QTimeZone &zone)
{
    if (occasion.kind != OccasionKind::birthday && occasion.kind != OccasionKind::party)
        return std::nullopt;
    const QDate first = occasion.start.toTimeZone(zone).date();
    const Birthday *found = nullptr;
    for (const Birthday &birthday : birthdays) {
        if (birthday.month != first.month() || birthday.day != first.day())
            continue;
        // Two contacts with the same birthday leave no way to tell whose it is, so neither is
        // used.
        if (found)
            return std::nullopt;
        found = &birthday;
    }
    if (!found)
        return std::nullopt;
    // The limits of cleaned() apply to the person's name alone: one under 3 characters gives no
    // name at all, and the ending added below isn't counted in the 48.
    const auto person = cleaned(found->name);
    if (!person)
        return std::nullopt;
    return *person + (occasion.kind == OccasionKind::birthday ? u"’s birthday"_s : u"’s birthday party"_s);
}

} // namespace

const QStringList &routineWords()
{
    static const QStringList words{
        u"meeting"_s,   u"standup"_s,     u"stand-up"_s, u"sync"_s,    u"1:1"_s,      u"one on one"_s,    u"call"_s,
        u"interview"_s, u"review"_s,      u"focus"_s,    u"busy"_s,    u"ooo"_s,      u"out of office"_s, u"commute"_s,
        u"gym"_s,       u"office"_s,      u"class"_s,    u"lecture"_s, u"deadline"_s, u"reminder"_s,      u"dentist"_s,
        u"doctor"_s,    u"appointment"_s, u"work"_s,     u"block"_s,   u"hold"_s,
    };
    return words;
}

const QStringList &kindWords(OccasionKind kind)
{
    return kindTable()[size_t(OccasionKind::Value(kind))];
}

bool matches(const QString &title, OccasionKind kind)
{
    // The expressions for all kinds are compiled together on the first call, in the row order of
    // kindTable(), so the kind's value finds its own list.
    static const std::array<QList<Regex>, OccasionKind::count> tests = [] {
        std::array<QList<Regex>, OccasionKind::count> made;
        for (size_t index = 0; index < made.size(); ++index)
            made[index] = wordTests(kindTable()[index]);
        return made;
    }();
    return holdsAny(tests[size_t(OccasionKind::Value(kind))], title);
}

std::optional<QString> cleaned(const QString &title)
{
    static const Regex whiteSpace(uR"(\s+)"_s);
    // Emoji go first because they leave gaps: "Beach", an emoji and "day" would keep two spaces,
    // which the white space step then makes one. Edges are trimmed last, when whatever the earlier
    // steps left at the ends is in view.
    QString text = trimmedEdges(whiteSpace.replacing(SafeNames::sanitize(withoutEmoji(title)), u" "_s));
    if (graphemeCount(text) > longestName) {
        text = leadingGraphemes(text, longestName);
        // Cuts back to the last space so that no word is left in part; a single word longer than
        // the limit keeps its first 48 characters.
        const qsizetype space = text.lastIndexOf(u' ');
        if (space >= 0)
            text.truncate(space);
    }
    // Measured after the cut, so "A" followed by a 60-letter word shrinks to "A" and gives
    // nothing.
    if (graphemeCount(text) < shortestName)
        return std::nullopt;
    return text;
}

std::optional<CalendarEvent> bestEvent(const Occasion &occasion, const QList<QDateTime> &taken,
                                       const QList<CalendarEvent> &events, const QTimeZone &zone)
{
    const QList<QDateTime> dates = taken.isEmpty() ? QList<QDateTime>{occasion.start, occasion.end} : taken;
    std::optional<CalendarEvent> chosen;
    int chosenScore = 0;
    for (const CalendarEvent &event : events) {
        if (isRoutine(event.title))
            continue;
        const Span span = spanOf(event, zone);
        const auto covered = std::count_if(
            dates.begin(), dates.end(), [&](const QDateTime &date) { return span.start <= date && date <= span.end; });
        if (covered == 0)
            continue;
        const bool kindMatch = matches(event.title, occasion.kind);
        const int score = shareScore(kindMatch, double(covered) / double(dates.size())) +
                          adjustment(event, span, occasion.kind, kindMatch);
        // For a birthday, a timed "Birthday brunch" covering seven of ten pictures scores 5 and
        // beats a timed "Lake picnic" covering all ten with 2. The strict comparison keeps the
        // earlier event on a tie.
        if (score >= 2 && (!chosen || score > chosenScore)) {
            chosen = event;
            chosenScore = score;
        }
    }
    return chosen;
}

std::optional<QString> name(const Occasion &occasion, const QList<QDateTime> &taken, const OccasionContext &context,
                            const QTimeZone &zone)
{
    // Once an event is chosen its title decides: if cleaned() finds nothing usable in it, the
    // result is empty and birthdays are not tried.
    if (const auto event = bestEvent(occasion, taken, context.events, zone))
        return cleaned(event->title);
    return birthdayName(occasion, context.birthdays, zone);
}

} // namespace pellam::OccasionNames
