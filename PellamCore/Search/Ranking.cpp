// The two rankings: by weighted fields, closeness in meaning and recency; and the plain one by names and content.
#include "Search/MeaningSearch.h"

#include "Search/QueryReader.h"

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
    const QStringList parts = item.folder.split(u'/');
    return parts.contains("Duplicates"_L1) || parts.contains("Old files"_L1);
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

QStringList stems(const QStringList &words)
{
    QStringList stemmed;
    for (const QString &word : words)
        stemmed.append(MeaningSearch::stem(word));
    return stemmed;
}

// One ranking pass: the query read once, then each item scored against it.
class Pass
{
public:
    Pass(const SearchQuery &query, const QSet<FileUrl> &contentMatches, std::optional<QList<float>> queryUnit,
         const LocalCalendar &calendar, QDateTime now)
        : query(query), contentMatches(contentMatches), queryUnit(std::move(queryUnit)), wordStems(stems(query.words)),
          looseStems(stems(query.looseWords)), withoutThemes(query), days(calendar), now(std::move(now))
    {
        withoutThemes.themes.clear();
        withoutThemes.kinds = query.askedKinds;
    }

    std::optional<SearchHit> score(const SearchItem &item, MeaningSearch &search);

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

    bool wordsAnswer(const SearchItem &item, const MeaningSearch::Prepared &prepared) const
    {
        return contentMatches.contains(item.id) ||
               std::all_of(wordStems.cbegin(), wordStems.cend(),
                           [&](const QString &stem) { return fieldHolding(stem, prepared.fields) != nullptr; });
    }

    // The base score of a query with paper words, adding its reason; nothing drops the item.
    std::optional<double> paperScore(const SearchItem &item, const MeaningSearch::Prepared &prepared,
                                     QStringList &reasons)
    {
        for (qsizetype index = 0; index < looseStems.size(); ++index) {
            const MeaningSearch::Field *field = fieldHolding(looseStems[index], prepared.fields);
            if (!field)
                continue;
            const QString &word = query.looseWords[index];
            if (field->name == "name"_L1)
                reasons.append(quoted(word) + " in the name"_L1);
            else if (field->name == "upcoming"_L1)
                reasons.append(quoted(word) + " in its new name"_L1);
            else
                reasons.append("Says "_L1 + quoted(word));
            if (query.narrowing.contains(word))
                narrowed.insert(item.id);
            return 3.0;
        }
        if (item.category && query.looseKinds.contains(*item.category)) {
            reasons.append(item.category->label());
            return 1.0;
        }
        return std::nullopt;
    }
};

std::optional<SearchHit> Pass::score(const SearchItem &item, MeaningSearch &search)
{
    std::optional<MeaningSearch::Prepared> prepared;
    std::optional<QStringList> reasons = MeaningSearch::passes(item, query, days);
    if (!reasons) {
        if (!query.wordsCanAnswer)
            return std::nullopt;
        prepared = search.prepared(item);
        if (!wordsAnswer(item, *prepared))
            return std::nullopt;
        reasons = MeaningSearch::passes(item, withoutThemes, days);
        if (!reasons)
            return std::nullopt;
    }
    if (!prepared)
        prepared = search.prepared(item);

    SearchHit hit{item, 1.0, *reasons, std::nullopt};
    if (!query.looseKinds.isEmpty()) {
        const std::optional<double> base = paperScore(item, *prepared, hit.reasons);
        if (!base)
            return std::nullopt;
        hit.score = *base;
    }
    bool missing = false;
    for (qsizetype index = 0; index < wordStems.size(); ++index) {
        if (const MeaningSearch::Field *field = fieldHolding(wordStems[index], prepared->fields)) {
            hit.score += field->weight;
            hit.reasons.append(wordReason(query.words[index], wordStems[index], *field, item, hit.moment));
        } else if (contentMatches.contains(item.id)) {
            hit.score += contentMatchWeight;
            hit.reasons.append(quoted(query.words[index]) + " in the text"_L1);
        } else {
            missing = true;
        }
    }
    const std::optional<double> close = closeness(queryUnit, prepared->unit);
    if (missing) {
        if (!close || *close + roundingSlack < closeEnough)
            return std::nullopt;
        hit.reasons.append(u"Close in meaning"_s);
    }
    hit.score += close.value_or(0);
    // Newer files rise a little; a date in the future counts as today, so a name dated 2099 tops nothing.
    const double age = double(item.date.msecsTo(now)) / 1000;
    hit.score += recencyBonus * std::clamp(1 - age / secondsPerYear, 0.0, 1.0);
    if (setAside(item))
        hit.score -= setAsidePenalty;
    hit.reasons.removeDuplicates();
    return hit;
}

void sortByScore(QList<SearchHit> &hits)
{
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit &a, const SearchHit &b) { return a.score > b.score; });
}

} // namespace

std::optional<QStringList> MeaningSearch::passes(const SearchItem &item, const SearchQuery &query,
                                                 LocalCalendar::DayWriter &days)
{
    QStringList reasons;
    if (!query.kinds.isEmpty()) {
        if (!passesKinds(item, query.kinds))
            return std::nullopt;
        if (query.themes.isEmpty())
            reasons.append(item.category->label());
    }
    if (!query.extensions.isEmpty() && !query.extensions.contains(item.id.pathExtension().toLower()))
        return std::nullopt;
    if (!query.themes.isEmpty()) {
        std::optional<std::optional<Theme>> pictureTheme;
        const auto &themes = Theme::allCases();
        const auto matched = std::find_if(themes.cbegin(), themes.cend(), [&](Theme theme) {
            return query.themes.contains(theme) && matchesTheme(theme, item, pictureTheme);
        });
        if (matched == themes.cend())
            return std::nullopt;
        if (*matched == Theme::people)
            reasons.append(item.largestFace > faceUpClose ? u"A face up close"_s : searchName(Theme::people));
        else
            reasons.append(searchName(*matched));
    }
    if (query.dates) {
        if (!query.dates->contains(item.date))
            return std::nullopt;
        reasons.append(days(item.date));
    }
    return reasons;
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

QList<SearchHit> MeaningSearch::rank(const QList<SearchItem> &items, const SearchQuery &query,
                                     const QSet<FileUrl> &contentMatches, int limit)
{
    if (query.isEmpty())
        return {};
    std::optional<QList<float>> queryUnit;
    if (!query.words.isEmpty()) {
        if (const std::optional<QList<double>> raw = vector(query.words.join(u' '), true))
            queryUnit = unit(QList<float>(raw->cbegin(), raw->cend()));
    }
    Pass pass(query, contentMatches, queryUnit, m_calendar, m_now());
    QList<SearchHit> hits;
    for (const SearchItem &item : items) {
        if (std::optional<SearchHit> hit = pass.score(item, *this))
            hits.append(std::move(*hit));
    }
    if (!pass.narrowed.isEmpty())
        hits.removeIf([&](const SearchHit &hit) { return !pass.narrowed.contains(hit.item.id); });
    sortByScore(hits);
    return hits.mid(0, std::max(0, limit));
}

QList<SearchHit> MeaningSearch::classic(const QList<SearchItem> &items, const QString &text,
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
