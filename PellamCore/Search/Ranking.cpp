// The two rankings: by weighted fields, closeness in meaning and recency; and the plain one by names and content.
#include "Search/MeaningSearch.h"

#include "Search/QueryReader.h"

#include <QtConcurrent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Missing words are forgiven only this close in meaning.
constexpr double closeEnough = 0.72;
// Unit scaling rounds in 32-bit floats; a closeness that rounding moved below the mark still counts.
constexpr double roundingSlack = 1e-6;
constexpr double contentMatchWeight = 1.2;
constexpr double recencyBonus = 0.3;
constexpr double secondsPerYear = 31'536'000;
constexpr double setAsidePenalty = 1.5;
// A face above this share of the picture is up close; above the lower one a picture counts as people.
constexpr double faceUpClose = 0.06;
constexpr double faceSeen = 0.04;

QString quoted(const QString &word)
{
    return u'\u201C' + word + u'\u201D';
}

const MeaningSearch::Field *fieldHolding(const QString &stem, const QList<MeaningSearch::Field> &fields)
{
    const auto field =
        std::find_if(fields.cbegin(), fields.cend(), [&](const MeaningSearch::Field &f) { return f.has(stem); });
    return field == fields.cend() ? nullptr : &*field;
}

// The start of the first spoken piece whose words hold the stem by the fields' rule.
std::optional<double> spokenAt(const QString &stem, const SearchItem &item)
{
    for (const SpokenPiece &piece : item.spoken.value_or(QList<SpokenPiece>{})) {
        const QSet<QString> words = MeaningSearch::tokens(piece.text.toLower());
        const bool holds = words.contains(stem) ||
                           (stem.size() >= 4 && std::any_of(words.cbegin(), words.cend(), [&](const QString &word) {
                                return word.startsWith(stem);
                            }));
        if (holds)
            return piece.start;
    }
    return std::nullopt;
}

QString wordReason(const QString &word, const QString &stem, const MeaningSearch::Field &field, const SearchItem &item,
                   std::optional<double> &moment)
{
    if (field.name == "name"_L1)
        return quoted(word) + " in the name"_L1;
    if (field.name == "upcoming"_L1)
        return quoted(word) + " in its new name"_L1;
    if (field.name == "text"_L1)
        return quoted(word) + " in the text"_L1;
    if (field.name == "picture"_L1)
        return "Shows "_L1 + word;
    if (field.name == "folder"_L1)
        return item.folder.isEmpty() ? "Tagged "_L1 + quoted(word) : "In "_L1 + item.folder;
    if (field.name == "summary"_L1)
        return quoted(word) + " in what Quillory wrote"_L1;
    const std::optional<double> start = spokenAt(stem, item);
    if (!start)
        return "Says "_L1 + quoted(word);
    if (!moment)
        moment = start;
    return "Says "_L1 + quoted(word) + " at "_L1 + MeaningSearch::clock(*start);
}

bool matchesTheme(Theme theme, const SearchItem &item, std::optional<std::optional<Theme>> &pictureTheme)
{
    if (item.folder.contains(theme.folderName(), Qt::CaseInsensitive))
        return true;
    if (theme == Theme::people && (item.faces > 0 || item.largestFace > faceSeen))
        return true;
    if (!pictureTheme)
        pictureTheme = Theme::of(item.labels, item.text, item.faces, item.largestFace);
    return *pictureTheme == theme;
}

bool passesKinds(const SearchItem &item, const QSet<FileCategory> &kinds)
{
    if (!item.category)
        return false;
    if (kinds.contains(*item.category))
        return true;
    // A file sorted into a kind's folder answers for every kind of that folder.
    const QString topFolder = item.folder.section(u'/', 0, 0);
    return std::any_of(kinds.cbegin(), kinds.cend(), [&](FileCategory kind) { return kind.folderName() == topFolder; });
}

bool setAside(const SearchItem &item)
{
    for (const QStringView part : QStringView(item.folder).tokenize(u'/')) {
        if (part == u"Duplicates" || part == u"Old files")
            return true;
    }
    return false;
}

std::optional<double> closeness(const std::optional<QList<float>> &a, const std::optional<QList<float>> &b)
{
    if (!a || !b || a->isEmpty() || a->size() != b->size())
        return std::nullopt;
    float sum = 0;
    for (qsizetype index = 0; index < a->size(); ++index)
        sum += (*a)[index] * (*b)[index];
    return sum;
}

// The filter of passes(); `reasons`, when given, collects why the item passed, and `days` then writes its day.
bool filter(const SearchItem &item, const SearchQuery &query, LocalCalendar::DayWriter *days, QStringList *reasons)
{
    if (!query.kinds.isEmpty()) {
        if (!passesKinds(item, query.kinds))
            return false;
        if (reasons && query.themes.isEmpty())
            reasons->append(item.category->label());
    }
    if (!query.extensions.isEmpty() && !query.extensions.contains(item.id.pathExtension().toLower()))
        return false;
    if (!query.themes.isEmpty()) {
        std::optional<std::optional<Theme>> pictureTheme;
        const auto &themes = Theme::allCases();
        const auto matched = std::find_if(themes.cbegin(), themes.cend(), [&](Theme theme) {
            return query.themes.contains(theme) && matchesTheme(theme, item, pictureTheme);
        });
        if (matched == themes.cend())
            return false;
        if (reasons && *matched == Theme::people)
            reasons->append(item.largestFace > faceUpClose ? u"A face up close"_s : searchName(Theme::people));
        else if (reasons)
            reasons->append(searchName(*matched));
    }
    if (query.dates) {
        if (!query.dates->contains(item.date))
            return false;
        if (reasons)
            reasons->append((*days)(item.date));
    }
    return true;
}

// Why a hit matched: written only for the hits returned, not for every item scored.
struct Why
{
    QStringList reasons;
    std::optional<double> moment;
};

// One ranking pass: the query read once, then each item scored against it.
class Pass
{
public:
    Pass(const SearchQuery &query, const QSet<FileUrl> &contentMatches, std::optional<QList<float>> queryUnit,
         const LocalCalendar &calendar, QDateTime now)
        : query(query), contentMatches(contentMatches), queryUnit(std::move(queryUnit)),
          wordStems(MeaningSearch::stems(query.words)), looseStems(MeaningSearch::stems(query.looseWords)),
          withoutThemes(query), days(calendar), now(std::move(now))
    {
        withoutThemes.themes.clear();
        withoutThemes.kinds = query.askedKinds;
    }

    // The item's score, or nothing when it drops out; `why`, when given, collects its reasons. Scoring an item
    // again gives the same score. `prepared` is the item's, or null to have the search prepare it.
    std::optional<double> score(const SearchItem &item, std::shared_ptr<const MeaningSearch::Prepared> prepared,
                                MeaningSearch &search, Why *why);

    // The files holding a specific paper word; when there are any, only they stay.
    QSet<FileUrl> narrowed;

private:
    const SearchQuery &query;
    const QSet<FileUrl> &contentMatches;
    const std::optional<QList<float>> queryUnit;
    const QStringList wordStems;
    const QStringList looseStems;
    // For an item the themes dropped, whose words may still answer.
    SearchQuery withoutThemes;
    LocalCalendar::DayWriter days;
    const QDateTime now;

    bool wordsAnswer(bool contentMatch, const MeaningSearch::Prepared &prepared) const
    {
        return contentMatch || std::all_of(wordStems.cbegin(), wordStems.cend(), [&](const QString &stem) {
                   return fieldHolding(stem, prepared.fields) != nullptr;
               });
    }

    // The base score of a query with paper words; nothing drops the item.
    std::optional<double> paperScore(const SearchItem &item, const MeaningSearch::Prepared &prepared, Why *why)
    {
        for (qsizetype index = 0; index < looseStems.size(); ++index) {
            const MeaningSearch::Field *field = fieldHolding(looseStems[index], prepared.fields);
            if (!field)
                continue;
            const QString &word = query.looseWords[index];
            if (why && field->name == "name"_L1)
                why->reasons.append(quoted(word) + " in the name"_L1);
            else if (why && field->name == "upcoming"_L1)
                why->reasons.append(quoted(word) + " in its new name"_L1);
            else if (why)
                why->reasons.append("Says "_L1 + quoted(word));
            if (query.narrowing.contains(word))
                narrowed.insert(item.id);
            return 3.0;
        }
        if (item.category && query.looseKinds.contains(*item.category)) {
            if (why)
                why->reasons.append(item.category->label());
            return 1.0;
        }
        return std::nullopt;
    }

    // The words' share of the score; false when a missing word leaves the item out.
    bool scoreWords(const SearchItem &item, const MeaningSearch::Prepared &prepared, bool contentMatch, double &score,
                    Why *why) const
    {
        bool missing = false;
        for (qsizetype index = 0; index < wordStems.size(); ++index) {
            if (const MeaningSearch::Field *field = fieldHolding(wordStems[index], prepared.fields)) {
                score += field->weight;
                if (why)
                    why->reasons.append(wordReason(query.words[index], wordStems[index], *field, item, why->moment));
            } else if (contentMatch) {
                score += contentMatchWeight;
                if (why)
                    why->reasons.append(quoted(query.words[index]) + " in the text"_L1);
            } else {
                missing = true;
            }
        }
        const std::optional<double> close = closeness(queryUnit, prepared.unit);
        if (missing) {
            if (!close || *close + roundingSlack < closeEnough)
                return false;
            if (why)
                why->reasons.append(u"Close in meaning"_s);
        }
        score += close.value_or(0);
        return true;
    }
};

std::optional<double> Pass::score(const SearchItem &item, std::shared_ptr<const MeaningSearch::Prepared> prepared,
                                  MeaningSearch &search, Why *why)
{
    const bool contentMatch = !contentMatches.isEmpty() && contentMatches.contains(item.id);
    QStringList *reasons = why ? &why->reasons : nullptr;
    if (!filter(item, query, &days, reasons)) {
        if (!query.wordsCanAnswer)
            return std::nullopt;
        if (!prepared)
            prepared = search.prepared(item);
        if (!wordsAnswer(contentMatch, *prepared) || !filter(item, withoutThemes, &days, reasons))
            return std::nullopt;
    }
    if (!prepared)
        prepared = search.prepared(item);

    double score = 1.0;
    if (!query.looseKinds.isEmpty()) {
        const std::optional<double> base = paperScore(item, *prepared, why);
        if (!base)
            return std::nullopt;
        score = *base;
    }
    if (!scoreWords(item, *prepared, contentMatch, score, why))
        return std::nullopt;
    // Newer files rise a little; a date in the future counts as today, so a name dated 2099 tops nothing.
    const double age = double(item.date.msecsTo(now)) / 1000;
    score += recencyBonus * std::clamp(1 - age / secondsPerYear, 0.0, 1.0);
    if (setAside(item))
        score -= setAsidePenalty;
    return score;
}

// The items one task scores.
constexpr qsizetype itemsPerRankedChunk = 1024;

struct Ranked
{
    qsizetype index;
    double score;
};

struct RankedChunk
{
    QList<Ranked> ranked;
    QSet<FileUrl> narrowed;
};

} // namespace

std::optional<QStringList> MeaningSearch::passes(const SearchItem &item, const SearchQuery &query,
                                                 LocalCalendar::DayWriter &days)
{
    QStringList reasons;
    if (!filter(item, query, &days, &reasons))
        return std::nullopt;
    return reasons;
}

bool MeaningSearch::admits(const SearchItem &item, const SearchQuery &query)
{
    return filter(item, query, nullptr, nullptr);
}

std::optional<std::pair<QString, double>> MeaningSearch::find(const QString &word, const QList<Field> &fields)
{
    const Field *field = fieldHolding(stem(word), fields);
    if (!field)
        return std::nullopt;
    return std::pair(field->name, field->weight);
}

QString MeaningSearch::clock(double seconds)
{
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    if (whole < 3600)
        return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

QList<SearchHit> MeaningSearch::rank(const SearchItemList &items, const SearchQuery &query,
                                     const QSet<FileUrl> &contentMatches, int limit)
{
    if (query.isEmpty())
        return {};
    std::optional<QList<float>> queryUnit;
    if (!query.words.isEmpty()) {
        if (const std::optional<QList<double>> raw = vector(query.words.join(u' '), true))
            queryUnit = unit(QList<float>(raw->cbegin(), raw->cend()));
    }
    const QDateTime present = m_now();
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < items.size(); start += itemsPerRankedChunk)
        starts.append(start);
    // Each chunk scores its items with a pass of its own; chunks come back in item order, so the stable sort below
    // keeps the items' order among equal scores.
    const QList<RankedChunk> chunks = QtConcurrent::blockingMapped(starts, [&](qsizetype start) {
        Pass pass(query, contentMatches, queryUnit, m_calendar, present);
        const qsizetype end = std::min(items.size(), start + itemsPerRankedChunk);
        const QList<std::shared_ptr<const Prepared>> ready = cached(items, start, end);
        RankedChunk chunk;
        for (qsizetype index = start; index < end; ++index) {
            if (const std::optional<double> score = pass.score(items[index], ready[index - start], *this, nullptr))
                chunk.ranked.append({index, *score});
        }
        chunk.narrowed = pass.narrowed;
        return chunk;
    });
    QList<Ranked> ranked;
    QSet<FileUrl> narrowed;
    for (const RankedChunk &chunk : chunks) {
        ranked.append(chunk.ranked);
        narrowed.unite(chunk.narrowed);
    }
    if (!narrowed.isEmpty())
        ranked.removeIf([&](const Ranked &hit) { return !narrowed.contains(items[hit.index].id); });
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) { return a.score > b.score; });

    Pass explaining(query, contentMatches, queryUnit, m_calendar, present);
    QList<SearchHit> hits;
    for (const Ranked &best : ranked.mid(0, std::max(0, limit))) {
        Why why;
        explaining.score(items[best.index], nullptr, *this, &why);
        why.reasons.removeDuplicates();
        hits.append({items[best.index], best.score, why.reasons, why.moment});
    }
    return hits;
}

QList<SearchHit> MeaningSearch::classic(const SearchItemList &items, const QString &text,
                                        const QSet<FileUrl> &contentMatches, int limit) const
{
    const QStringList typed = text.toLower().split(u' ', Qt::SkipEmptyParts);
    if (typed.isEmpty())
        return {};
    QList<SearchHit> hits;
    for (const SearchItem &item : items) {
        const QString name = item.id.fileName().toLower();
        if (std::all_of(typed.cbegin(), typed.cend(), [&](const QString &word) { return name.contains(word); }))
            hits.append({item, 2.0, {u"Name matches"_s}, std::nullopt});
        else if (contentMatches.contains(item.id))
            hits.append({item, 1.0, {u"In the text"_s}, std::nullopt});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit &a, const SearchHit &b) {
        return a.score != b.score ? a.score > b.score : a.item.date > b.item.date;
    });
    return hits.mid(0, std::max(0, limit));
}

} // namespace pellam
