// The application's search: searching, answering and keeping the index in step.
#include "Model/IndexedSearch.h"

#include "Model/Observed.h"
#include "Model/TypedCommand.h"

#include "Async/Async.h"
#include "Async/EnlistedPools.h"
#include "Search/FileQuestions.h"
#include "Search/ItemDate.h"
#include "Search/QueryReader.h"
#include "Search/SpotlightSearch.h"

#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace pellam {

namespace {

// What the user waits for: ranking and answering.
QThreadPool &interactivePool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setThreadPriority(QThread::HighPriority);
        enlistPool(*made);
        return made;
    }();
    return *pool;
}

// Upkeep nobody waits for: preparing the ranker.
QThreadPool &utilityPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setThreadPriority(QThread::LowPriority);
        enlistPool(*made);
        return made;
    }();
    return *pool;
}

QList<Proposal> waitingProposals(const QHash<FileUrl, FolderState> &pages)
{
    QList<FileUrl> folders = pages.keys();
    std::sort(folders.begin(), folders.end());
    QList<Proposal> waiting;
    for (const FileUrl &folder : folders)
        waiting.append(pages.value(folder).proposals);
    return waiting;
}

} // namespace

IndexedSearch::IndexedSearch(std::shared_ptr<MeaningSearch> meaning, ContentSearch contents)
    : m_meaning(std::move(meaning)), m_contents(std::move(contents))
{}

IndexedSearch::~IndexedSearch() = default;

IndexedSearch::ContentSearch IndexedSearch::desktopContents(const FileUrl &searchIndex)
{
    const FileUrl words = searchIndex.parent().appending(QString::fromLatin1(WordIndex::fileName));
    return [words](QStringList asked, QList<FileUrl> folders) {
        return SpotlightSearch::files(std::move(asked), std::move(folders), SpotlightSearch::desktopBackend(words));
    };
}

void IndexedSearch::attach(Sources sources)
{
    m_sources = std::move(sources);
}

// Before the model's parts go, so that no refresh or search reaches them meanwhile.
void IndexedSearch::detach()
{
    m_refresh = TaskHandle();
    m_sources.reset();
}

// The typed move commands are read elsewhere; until then no text reads as one.
std::optional<FileCommand> IndexedSearch::readCommand(const QString &text) const
{
    return TypedCommand::read(text);
}

bool IndexedSearch::isQuestion(const QString &text) const
{
    return FileQuestions::isQuestion(text);
}

std::shared_ptr<SearchIndex> IndexedSearch::index()
{
    if (!m_index && m_sources) {
        SearchIndex::Meaning meaning;
        if (m_meaning->hasEmbedding())
            meaning = [ranker = m_meaning](const SearchItem &item) { return ranker->meaning(item); };
        m_index = std::make_shared<SearchIndex>(m_sources->index, meaning);
    }
    return m_index;
}

// The snapshot is read from the index once, then replaced only when a refresh or a rebuild changed the index.
QCoro::Task<std::shared_ptr<const IndexSnapshot>> IndexedSearch::snapshot()
{
    // A copy: a task moves from what it is handed, and the kept snapshot must stay.
    if (m_snapshot)
        co_return std::shared_ptr<const IndexSnapshot>(m_snapshot);
    const QPointer<IndexedSearch> self(this);
    const auto index = this->index();
    if (!index)
        co_return IndexSnapshot::of({});
    auto made = IndexSnapshot::of(co_await index->all());
    if (self && !self->m_snapshot)
        self->m_snapshot = made;
    co_return made;
}

// Design: the model's values are taken on the main thread, all at once, so the list is the one the model held at that
// moment; merging them and asking the file system for each waiting file's date happen on the pool.
QCoro::Task<SearchItemList> IndexedSearch::searchableItems()
{
    if (!m_sources)
        co_return {};
    const QPointer<IndexedSearch> self(this);
    const auto index = co_await snapshot();
    if (!self || !self->m_sources)
        co_return {};
    const Sources &sources = *self->m_sources;
    co_return co_await onPool(interactivePool(), [index, history = sources.history(),
                                                  waiting = waitingProposals(sources.pages()), now = sources.now()] {
        return SearchableItems::of(
            *index, history, waiting, [](const FileUrl &file) { return std::optional(ItemDate::of(file)); }, now);
    });
}

QCoro::Task<QList<SearchHit>> IndexedSearch::ranked(SearchItemList items, SearchQuery query, QString text,
                                                    SearchStyle style, QSet<FileUrl> matches) const
{
    co_return co_await onPool(interactivePool(), [items, query, text, style, matches, ranker = m_meaning] {
        QList<SearchHit> hits = style == SearchStyle::classic ? ranker->classic(items, text, matches, classicLimit)
                                                              : ranker->rank(items, query, matches, smartLimit);
        // The limit counts before this: a file moved or deleted since it was read is not shown.
        hits.removeIf([](const SearchHit &hit) { return !QFileInfo::exists(hit.id().path()); });
        return hits;
    });
}

// Design: two reports, the quick one from the index alone and the final one once the content search has answered;
// the second ranking runs only when the content search found a file the quick pass didn't show.
QCoro::Task<SearchFindings> IndexedSearch::find(QString text, SearchStyle style, CancelToken stop,
                                                std::function<void(const SearchFindings &)> quick)
{
    if (!m_sources)
        co_return {};
    const QPointer<IndexedSearch> self(this);
    const QList<FileUrl> folders = m_sources->folders();
    const SearchQuery query = QueryReader::read(text, QDateTime::currentDateTime(), LocalCalendar::user());
    const QStringList understood = style == SearchStyle::smart ? query.understood : QStringList();
    const SearchItemList items = co_await searchableItems();
    if (stop.isCancelled() || !self)
        co_return {};
    const QList<SearchHit> hits = co_await ranked(items, query, text, style, {});
    if (stop.isCancelled() || !self)
        co_return {};
    quick({hits, understood});
    if (stop.isCancelled()) // stopped as the quick hits were shown: no content search for a text gone
        co_return {};
    const QStringList words = style == SearchStyle::classic ? text.split(u' ', Qt::SkipEmptyParts) : query.words;
    const QSet<FileUrl> matches =
        words.isEmpty() || !m_contents ? QSet<FileUrl>() : co_await m_contents(words, folders);
    if (stop.isCancelled() || !self)
        co_return {};
    QSet<FileUrl> shown;
    for (const SearchHit &hit : hits)
        shown.insert(hit.id());
    if (shown.contains(matches))
        co_return SearchFindings{hits, understood};
    const QList<SearchHit> withContents = co_await ranked(items, query, text, style, matches);
    if (stop.isCancelled())
        co_return {};
    co_return SearchFindings{withContents, understood};
}

QCoro::Task<std::optional<FileQuestions::Answer>> IndexedSearch::ask(QString question)
{
    const SearchItemList items = co_await searchableItems();
    co_return co_await FileQuestions::ask(question, items, *m_meaning);
}

void IndexedSearch::refreshIndex(std::chrono::seconds delay)
{
    m_owed = std::nullopt;
    startRefresh(delay);
}

void IndexedSearch::refreshFolder(const FileUrl &folder, std::chrono::seconds delay)
{
    if (!m_sources || !m_sources->folders().contains(folder))
        return;
    if (m_owed)
        m_owed->insert(folder);
    startRefresh(delay);
}

void IndexedSearch::startRefresh(std::chrono::seconds delay)
{
    m_refresh = TaskHandle();
    if (!m_sources)
        return;
    const CancelToken stop;
    m_refresh = TaskHandle(stop);
    QList<FileUrl> folders = m_sources->folders();
    if (m_owed)
        folders.removeIf([owed = *m_owed](const FileUrl &folder) { return !owed.contains(folder); });
    refresh(delay, folders, !m_owed, m_sources->readsInsides(), stop);
}

// Design: the folders and the insides choice are read when the refresh is asked for; a refresh stopped while it
// waits does nothing, one stopped while it reads still publishes what the index now holds, also once detached, and
// leaves what it owed to the next; with the search gone it ends at once.
QCoro::Task<> IndexedSearch::refresh(std::chrono::seconds delay, QList<FileUrl> folders, bool whole, bool insides,
                                     CancelToken stop)
{
    const QPointer<IndexedSearch> self(this);
    const Pause pause = m_sources->pause;
    if (delay.count() > 0)
        co_await pause(delay, stop);
    if (stop.isCancelled() || !self)
        co_return;
    const auto index = self->index(); // opened here, so that a run that ends sooner never opens it
    if (!index)
        co_return;
    const auto progress = [self](int done, int total) {
        if (self)
            assignObserved(*self, self->m_indexing,
                           done < total ? std::optional(IndexProgress{done, total}) : std::nullopt,
                           &IndexedSearch::indexingChanged);
    };
    if (whole)
        co_await index->update(folders, insides, progress, stop);
    else
        co_await index->updateFolders(folders, insides, progress, stop);
    if (!self)
        co_return;
    if (!stop.isCancelled())
        self->m_owed = QSet<FileUrl>();
    const int count = co_await index->count();
    auto made = IndexSnapshot::of(co_await index->all());
    if (!self)
        co_return;
    self->m_snapshot = std::move(made);
    assignObserved(*self, self->m_indexing, std::optional<IndexProgress>(), &IndexedSearch::indexingChanged);
    assignObserved(*self, self->m_indexedFiles, count, &IndexedSearch::indexedFilesChanged);
    if (!self->m_sources)
        co_return;
    self->m_sources->refreshed();
    const SearchItemList items = co_await self->searchableItems();
    if (self)
        self->prepareRanker(items);
}

void IndexedSearch::prepareRanker(SearchItemList items) const
{
    utilityPool().start([ranker = m_meaning, items = std::move(items)] { ranker->prepare(items); });
}

void IndexedSearch::rebuildIndex()
{
    m_refresh = TaskHandle();
    [](QPointer<IndexedSearch> self, std::shared_ptr<SearchIndex> index) -> QCoro::Task<> {
        if (!index)
            co_return;
        co_await index->clear();
        if (!self)
            co_return;
        self->m_snapshot = IndexSnapshot::of({});
        self->refreshIndex(std::chrono::seconds(0));
    }(this, index());
}

} // namespace pellam
