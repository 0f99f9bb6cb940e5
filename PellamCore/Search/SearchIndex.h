// The index of the files in the watched folders: one search item per file, kept up to date and on disk, with a word
// search over what was read.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Search/IndexStore.h"
#include "Search/SearchItem.h"
#include "Search/WordIndex.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace pellam {

// An actor: its items, the pending changes, the store and the word index live on a thread of its own, and every
// public operation runs there one step at a time, resuming the caller on the caller's thread (which must have an
// event loop). Files are read in `lanes` coroutines at once; their blocking work runs on the thread pools. The
// application holds one for its whole life; destroy it only when no operation is under way. Nothing here throws or
// reports errors: what can't be read is left empty, a store that can't be opened leaves the index in memory only.
class SearchIndex
{
public:
    // The most files a listing gives, over all folders together.
    static constexpr int mostFiles = 20000;
    // Deeper entries are neither listed nor entered.
    static constexpr int deepest = 3;

    // One file found by the listing.
    struct Listed
    {
        FileUrl url;
        FileUrl root; // the watched folder it was found under
        QDateTime modified;
        qint64 size = 0;

        friend bool operator==(const Listed &, const Listed &) = default;
    };

    // An item's sentence vector, or nothing; called on the thread pool, several at once. Left empty when the
    // meaning search has no embedder, so that items without vectors aren't read again on every refresh.
    using Meaning = std::function<std::optional<QList<float>>(const SearchItem &)>;
    // (done, total) files read; called on the thread that called update(), in order, before update() resumes it.
    using Progress = std::function<void(int done, int total)>;

    // Opens the store at `store` and the word index beside it (WordIndex::fileName), loads the items and moves an
    // older JSON index (`store` with the extension "json") in once.
    explicit SearchIndex(const FileUrl &store, Meaning meaning = {});
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // How many files are read at once for `processors` processors: 2 up to 3, else half, at most 4.
    static int lanesFor(int processors);
    // lanesFor() of this computer, computed once.
    static int lanes();

    // Every item, in no particular order.
    QCoro::Task<QList<SearchItem>> all();
    QCoro::Task<int> count();
    // Brings the index up to date for `folders`: drops the files no longer listed, reads new and changed ones
    // (contents only when `insides`), saves. `stop` ends it early: no further read starts, the running ones are told
    // to stop, what they give is still kept and saved, and the last progress is still (total, total).
    QCoro::Task<> update(QList<FileUrl> folders, bool insides, Progress progress = {}, CancelToken stop = {});
    // As update(), for `folders` alone among the indexed ones: the files found under other folders stay as they are
    // until a whole update.
    QCoro::Task<> updateFolders(QList<FileUrl> folders, bool insides, Progress progress = {}, CancelToken stop = {});
    // Forgets every item at once and empties the store and the word index.
    QCoro::Task<> clear();
    // The paths of the indexed files holding every word (see WordIndex::matching); empty without a word index.
    QCoro::Task<QSet<QString>> contentMatches(QStringList words);

    // The listing of `folders`, in order, at most mostFiles. Follows no link; skips hidden entries, project folders
    // (and folders inside one) and code folders. Blocking; any thread.
    static QList<Listed> files(const QList<FileUrl> &folders);
    // One file read into an item. Never fails. Await on a thread with an event loop.
    static QCoro::Task<SearchItem> read(FileUrl url, FileUrl root, bool insides, CancelToken stop = {});
    // Whether the file's type is a movie or a sound. Blocking; any thread.
    static bool canBeHeard(const FileUrl &url);

    // One file as read: its item and what the word index keeps of it.
    struct Reading;

private:
    static QCoro::Task<Reading> readWithWords(FileUrl url, FileUrl root, bool insides, CancelToken stop);

    void open(const FileUrl &store);
    QCoro::Task<> bringUpToDate(QList<FileUrl> folders, bool whole, bool insides, Progress progress, CancelToken stop);
    QCoro::Task<> updateHere(QList<FileUrl> folders, bool whole, bool insides, Progress progress, QObject *caller,
                             CancelToken stop);
    // Lists `folders`; the items found under them (every item with `whole`) that are no longer listed go.
    QList<Listed> relist(const QList<FileUrl> &folders, bool whole);
    bool needsReading(const Listed &listed, bool insides) const;
    void save();
    template <typename R> QCoro::Task<R> here(std::function<QCoro::Task<R>()> work);

    const Meaning m_meaning;
    QThread *m_thread;
    QObject *m_home; // lives on m_thread; every job is queued to it
    // The rest is touched on m_thread only.
    std::unique_ptr<IndexStore> m_store;
    std::unique_ptr<WordIndex> m_words;
    QSet<QString> m_worded; // paths the word index has a body for
    QHash<QString, SearchItem> m_items;
    QSet<QString> m_changed;
    QSet<QString> m_gone;
    QHash<QString, QString> m_bodies; // word bodies read since the last save
};

} // namespace pellam
