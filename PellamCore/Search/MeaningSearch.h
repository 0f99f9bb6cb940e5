// The search's ranker: weighted word fields and unit sentence vectors prepared per item, and the two rankings.
#pragma once

#include "Platform/LocalCalendar.h"
#include "Platform/SentenceEmbedder.h"
#include "Search/FieldWords.h"
#include "Search/SearchHit.h"
#include "Search/SearchItem.h"
#include "Search/SearchItemList.h"
#include "Search/SearchQuery.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace pellam {

// One object for the application's life, shared by the search field, the index refresh and the questions: any
// thread may call any operation, also several at once. One lock guards the caches (the two maps only grow); it is held
// through a query vector's computation (vectors are computed one at a time) but not while an item is prepared (two
// threads may prepare the same item; both results are equal and the later one is kept). Looking a prepared item up
// shares the lock, so the chunks of one ranking, scored at once on Qt's global thread pool, read side by side.
// Nothing here fails or throws: without an embedder every vector is absent and the search works on words alone.
class MeaningSearch
{
public:
    // One weighted word field of an item.
    struct Field
    {
        QString name;
        double weight = 0;
        // The field's words, stemmed, sorted ascending and without repeats.
        QStringList ordered;

        // The word itself, or, for a word of four or more characters, a word it begins ("invo" finds "invoice").
        bool has(const QString &word) const;

        friend bool operator==(const Field &, const Field &) = default;
    };

    // What ranking needs of an item, kept until the item changes.
    struct Prepared
    {
        // The item as prepared; sameSignature() tells whether another item still gives these fields and vector.
        SearchItem signature;
        // Always the seven fields, in the order that decides which field a word is credited to.
        QList<Field> fields;
        // The item's meaning vector scaled to length 1; absent without a vector.
        std::optional<QList<float>> unit;
        // The fields' words in one table, for related().
        FieldWords words;
    };

    using Clock = std::function<QDateTime()>;

    // `embedding` may be null: no sentence vectors at all. The calendar writes the days of reasons; the clock is
    // the recency bonus's present.
    explicit MeaningSearch(
        std::shared_ptr<const SentenceEmbedder> embedding = SentenceEmbedder::english(),
        LocalCalendar calendar = LocalCalendar::user(), Clock now = [] { return QDateTime::currentDateTimeUtc(); });

    bool hasEmbedding() const { return bool(m_embedding); }

    // The embedding's raw vector of a text; remembered by text when `remember` is set.
    std::optional<QList<double>> vector(const QString &text, bool remember);
    // The raw vector of the item's description, in 32-bit floats: what the index stores as the item's `vector`.
    std::optional<QList<float>> meaning(const SearchItem &item) const;
    // The item's fields and unit vector, rebuilt only when its signature changed (its dates and size don't count).
    // Shared and never changed once made.
    std::shared_ptr<const Prepared> prepared(const SearchItem &item);
    // Warms the cache ahead of searching (after each index refresh).
    void prepare(const SearchItemList &items);

    // The search by meaning: at most `limit` hits, best first.
    QList<SearchHit> rank(const SearchItemList &items, const SearchQuery &query, const QSet<FileUrl> &contentMatches,
                          int limit);
    // The files most likely to answer a question, at most `limit`, best first: each scores 3 for every content word,
    // asked loose kind and first paper word it matches, plus the matched fields' weights and twice its closeness to
    // the question. None is dropped for a missing word; when any file matches something, those matching nothing go.
    // Hits carry the filter's reasons and no moment. `now` places the question's time span.
    QList<SearchHit> related(const SearchItemList &items, const QString &question, const QDateTime &now, int limit);
    // The question's sentence vector scaled to length 1; nothing for an empty text or without a vector.
    std::optional<QList<float>> questionVector(const QString &text);
    // The plain search: names holding every typed word, then content matches; newest first among equals.
    QList<SearchHit> classic(const SearchItemList &items, const QString &text, const QSet<FileUrl> &contentMatches,
                             int limit) const;

    // The item's reasons for passing the query's kinds, extensions, themes and span, or nothing when it fails one.
    // `days` writes the item's day for a span; one writer serves a whole pass.
    static std::optional<QStringList> passes(const SearchItem &item, const SearchQuery &query,
                                             LocalCalendar::DayWriter &days);
    // passes() without writing the reasons.
    static bool admits(const SearchItem &item, const SearchQuery &query);
    // The first field holding the word, stemmed, as its name and weight.
    static std::optional<std::pair<QString, double>> find(const QString &word, const QList<Field> &fields);
    // Seconds into a recording as "4:05" or "1:02:07"; a negative time counts as 0. The seconds must be finite.
    static QString clock(double seconds);

    // The text whose sentence vector stands for the item: its name, summary, first labels and kind.
    static QString description(const SearchItem &item);
    // True when the two items give the same fields and description: the same file, summary, labels, folder, tags,
    // upcoming name, text, kind and number of spoken pieces. Shared text compares at once, so a search over
    // unchanged items does not read their texts again.
    static bool sameSignature(const SearchItem &a, const SearchItem &b);
    static QList<Field> fields(const SearchItem &item);
    // The words of a text, and of the same text without hyphens ("e-mail" gives "e", "mail", "email").
    static QSet<QString> tokens(const QString &text);
    // The stemmed pieces between characters that are neither letters nor numbers; the caller lower-cases first.
    static QStringList words(const QString &text);
    // Plural endings off: "batteries" gives "battery", "boxes" "box", "files" "file"; short words stay.
    static QString stem(const QString &word);
    static QStringList stems(const QStringList &words);
    // Scaled to length 1; a zero vector comes back unchanged.
    static QList<float> unit(QList<float> vector);

private:
    // The prepared entries of items[from, to) still current, looked up under one hold of the lock; null where an
    // item must be prepared (again).
    QList<std::shared_ptr<const Prepared>> cached(const SearchItemList &items, qsizetype from, qsizetype to);

    std::shared_ptr<const SentenceEmbedder> m_embedding;
    LocalCalendar m_calendar;
    Clock m_now;
    std::shared_mutex m_lock;
    QHash<QString, QList<double>> m_vectors;
    // Looked up for every item of every search: a plain hash of the path's code units, not Qt's keyed string hash.
    struct PathHash
    {
        size_t operator()(const FileUrl &url) const noexcept;
    };
    std::unordered_map<FileUrl, std::shared_ptr<const Prepared>, PathHash> m_prepared;
    // The list of items related() last went through, held so that it cannot change, with the prepared entries found
    // for them by index (null for those never scored): asked about the same list again, it skips the look-ups.
    struct Snapshot
    {
        SearchItemList items;
        QList<std::shared_ptr<const Prepared>> prepared;
    };
    std::shared_ptr<const Snapshot> m_snapshot;
};

} // namespace pellam
