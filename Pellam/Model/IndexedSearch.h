// The application's search: the index of the watched folders kept in step, the searchable items, ranking in two
// passes and questions answered from the user's files.
#pragma once

#include "Model/SearchParts.h"
#include "Model/SearchableItems.h"
#include "Model/TaskHandle.h"

#include "Search/MeaningSearch.h"
#include "Search/SearchIndex.h"

#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace pellam {

// How far the reading of new and changed files has come.
struct IndexProgress
{
    int done = 0;
    int total = 0;
    friend bool operator==(const IndexProgress &, const IndexProgress &) = default;
};

// Made with the model's services and attached to one model, which it serves from the main thread only, over the
// sources it is given then; until attached and once detached it finds nothing and refreshes nothing. It owns the
// index (opened on first use at the sources' index file), the snapshot of its items that every search shares, the
// ranker, the folders a refresh owes, and the one refresh under way, which a newer refresh, a rebuild, the detach or
// its own end stops; a newer one takes on what a stopped one owed. Ranking and answering run on an interactive pool,
// the ranker's preparation on a utility one; they get values only. Nothing fails towards the caller: unreadable files
// are left to the index, a content search that finds nothing leaves the quick hits.
class IndexedSearch : public QObject, public SearchBody
{
    Q_OBJECT

public:
    // The files under `folders` whose contents hold every word; awaited on the main thread; never fails.
    using ContentSearch = std::function<QCoro::Task<QSet<FileUrl>>(QStringList words, QList<FileUrl> folders)>;

    // Without a content search, content matches are an empty set.
    explicit IndexedSearch(std::shared_ptr<MeaningSearch> meaning = std::make_shared<MeaningSearch>(),
                           ContentSearch contents = {});
    ~IndexedSearch() override;

    // The desktop's word search: its indexer when one answers, else the word index beside `searchIndex`.
    static ContentSearch desktopContents(const FileUrl &searchIndex);

    std::optional<FileCommand> readCommand(const QString &text) const override;
    bool isQuestion(const QString &text) const override;
    QCoro::Task<SearchFindings> find(QString query, SearchStyle style, CancelToken stop,
                                     std::function<void(const SearchFindings &)> quick) override;
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString question) override;
    void rebuildIndex() override;
    void refreshIndex(std::chrono::seconds delay) override;
    // Reads again only the folders reported changed since the last refresh, unless all of them are owed; a folder no
    // longer watched is passed over.
    void refreshFolder(const FileUrl &folder, std::chrono::seconds delay) override;
    void attach(Sources sources) override;
    void detach() override;

    // The index's items followed by the waiting files it lacks, with newer summaries and kinds: the snapshot's items
    // shared, never copied. Made on the interactive pool from what the sources give when called.
    QCoro::Task<SearchItemList> searchableItems() override;
    // Files read out of those to read while a refresh reads; nothing otherwise.
    const std::optional<IndexProgress> &indexing() const { return m_indexing; }
    // Files in the index after the last refresh.
    int indexedFiles() const { return m_indexedFiles; }

    // The most hits of a ranking, counted before the hits whose file is gone are dropped.
    static constexpr int smartLimit = 60;
    static constexpr int classicLimit = 200;

signals:
    void indexingChanged();
    void indexedFilesChanged();

private:
    std::shared_ptr<SearchIndex> index();
    QCoro::Task<std::shared_ptr<const IndexSnapshot>> snapshot();
    QCoro::Task<QList<SearchHit>> ranked(SearchItemList items, SearchQuery query, QString text, SearchStyle style,
                                         QSet<FileUrl> matches) const;
    void startRefresh(std::chrono::seconds delay);
    QCoro::Task<> refresh(std::chrono::seconds delay, QList<FileUrl> folders, bool whole, bool insides,
                          CancelToken stop);
    void prepareRanker(SearchItemList items) const;

    std::optional<Sources> m_sources;
    const std::shared_ptr<MeaningSearch> m_meaning;
    const ContentSearch m_contents;
    std::shared_ptr<SearchIndex> m_index;
    std::shared_ptr<const IndexSnapshot> m_snapshot;
    std::optional<IndexProgress> m_indexing;
    int m_indexedFiles = 0;
    // The folders the next refresh reads, until one ends unstopped; none: every watched folder.
    std::optional<QSet<FileUrl>> m_owed = QSet<FileUrl>();
    // The one refresh: waiting or running.
    TaskHandle m_refresh;
};

} // namespace pellam
