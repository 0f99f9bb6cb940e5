// The search index: opening and migrating, listing the folders, reading files into items, updating and saving.
#include "Search/SearchIndex.h"

#include "Async/Async.h"
#include "Async/FirstAnswer.h"
#include "Files/FileInspector.h"
#include "Files/FileSafety.h"
#include "Files/FinderMarks.h"
#include "Platform/BoundedFile.h"
#include "Platform/Processors.h"
#include "Reading/ContentCache.h"
#include "Reading/ContentReader.h"
#include "Reading/Documents/PdfReading.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Media/SpeechReader.h"
#include "Reading/ReadingGuard.h"
#include "Search/ItemDate.h"
#include "Search/SearchLog.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/TypeCategories.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <coroutine>
#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// The two texts differ in length: `item.text` is cut to SearchItem::keptText, while `body` holds
// the whole text plus name, comment, tags and speech. The body waits in `m_bodies` only until the
// next save().
struct SearchIndex::Reading
{
    SearchItem item;
    QString body; // what the word index keeps of the file
};

namespace {

// A PDF larger than this is read from its start only, as the content reader does.
constexpr qint64 pdfBytes = qint64(64) << 20;
// Speech is heard for at most this long.
constexpr double longestListening = 7200;
// Below this share of speech a recording is taken to say nothing.
constexpr double leastSpeech = 0.03;
// `saveEvery` has to stay a multiple of `progressEvery`, because updateHere() tests for a save
// only inside the progress step. With 25 and 200 every eighth report saves; with 30 and 200 the
// first save would come at 600.
constexpr int progressEvery = 25;
constexpr int saveEvery = 200;

// Files of these extensions that gave neither labels nor text are read again while contents are read.
const QSet<QString> &retriedExtensions()
{
    // Lower case only, so the caller lowers an extension before looking it up.
    static const QSet<QString> extensions{u"jpg"_s,  u"jpeg"_s, u"heic"_s, u"heif"_s, u"png"_s, u"webp"_s,
                                          u"tiff"_s, u"gif"_s,  u"pdf"_s,  u"mov"_s,  u"mp4"_s, u"m4v"_s};
    return extensions;
}

// Both the listing and outside() take their times from here. needsReading() compares the two for
// equality, so a different conversion on one side would make every file look changed.
QDateTime modifiedOf(const QFileInfo &info)
{
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified.toUTC() : SearchItem::distantPast();
}

// Tests the folder itself and then each parent up to and including "/". For "/a/b" that is "/a/b",
// "/a", "/". The path must be absolute, as reaching "/" is what ends the loop when no project is
// found.
bool insideProject(FileUrl folder)
{
    for (;;) {
        if (FileSafety::isProject(folder))
            return true;
        if (folder.path() == u"/"_s)
            return false;
        folder = folder.parent();
    }
}

// The path of the watched folder an item was found under: its file's folder less the part below the watched one.
QString rootOf(const SearchItem &item)
{
    // The inverse of how outside() fills `item.folder`. A file in "/u/Docs/a/b" with folder "a/b"
    // loses 3 + 1 characters, the extra one being the slash, which leaves "/u/Docs". An empty
    // folder means the file lies directly in the watched one.
    const QString parent = item.id.parent().path();
    return item.folder.isEmpty() ? parent : parent.chopped(item.folder.size() + 1);
}

// Depth first, entries by name; `depth` is that of the folder's own entries.
void walk(const FileUrl &folder, const FileUrl &root, int depth, QList<SearchIndex::Listed> &listed)
{
    // Hidden entries are left out because QDir::Hidden isn't asked for. Leaving out links also
    // keeps a link to a parent folder from sending the walk round in circles.
    const QFileInfoList entries =
        QDir(folder.path())
            .entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Tested before each entry, so once the limit is reached in a subfolder, the loops of all
        // the folders above it end at their next entry too.
        if (listed.size() >= SearchIndex::mostFiles)
            return;
        const FileUrl url = FileUrl::fromPath(entry.absoluteFilePath());
        if (entry.isDir()) {
            // files() starts at depth 1. With `deepest` at 3, "root/a/b/x.txt" is listed, since
            // the entries of "b" have depth 3, but a folder "root/a/b/c" isn't entered.
            if (depth < SearchIndex::deepest && !FileSafety::isCode(url))
                walk(url, root, depth + 1, listed);
        } else if (entry.isFile()) {
            listed.append({url, root, modifiedOf(entry), entry.size()});
        }
    }
}

// The text layer of the first two pages, read under the reading guard: a file that once ended the program gives
// nothing.
QCoro::Task<QString> pdfText(FileUrl url)
{
    // There may be no guard; the file is then read directly.
    const std::shared_ptr<ReadingGuard> guard = ReadingGuard::shared();
    if (guard && guard->isSuspect(url))
        co_return QString();
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine's own
    // frame. `work` is therefore a named local that outlives the awaited task. The inner lambda
    // copies `url` again for the pool thread.
    const auto work = [url]() -> QCoro::Task<QString> {
        co_return co_await onParserPool([url] {
            const std::optional<QByteArray> bytes = BoundedFile::firstBytes(url, pdfBytes);
            return bytes ? PdfReading::leadingText(*bytes, 2) : QString();
        });
    };
    if (!guard)
        co_return co_await work();
    co_return co_await guard->reading(url, work);
}

// `facts.type` must be set, as it is dereferenced without a test; readWithWords() checks it first.
// A type that fits none of the branches gives empty content.
QCoro::Task<FileContent> contentOf(FileFacts facts, OperationContext context)
{
    // Content already in the cache spares the file a second reading, whatever its type.
    if (std::optional<FileContent> cached = co_await ContentCache::shared().content(facts.url))
        co_return std::move(*cached);
    const ContentType &type = *facts.type;
    FileContent content;
    if (type.conforms(ContentType::image()) || type.conforms(ContentType::movie()) ||
        type.conforms(ContentType::audio()))
        content = co_await ContentReader::read(facts, context);
    else if (type.conforms(ContentType::pdf()))
        content.text = co_await pdfText(facts.url);
    else if (type.conforms(ContentType::plainText()))
        content.text = co_await onPool([url = facts.url] { return TextReading::readPrefix(url).value_or(QString()); });
    co_return content;
}

// `url` and `content` are references held across an await, so the caller must keep both alive
// until the task ends; readWithWords() does so by awaiting it at once. The sources are tried from
// cheapest to dearest, and the transcript is made only when the first two settle nothing.
QCoro::Task<std::optional<QList<SpokenPiece>>> spokenIn(const FileUrl &url, const FileContent &content,
                                                        OperationContext context)
{
    if (content.heardAll)
        co_return content.spoken;
    // An empty list, not an absent one: needsReading() takes an absent `spoken` as not yet
    // listened to and would pick the recording again on each update with contents.
    if (content.sounds && content.sounds->speech < leastSpeech)
        co_return QList<SpokenPiece>{};
    const auto transcript = co_await SpeechReader::segments(url, longestListening, std::nullopt, context);
    if (transcript && !transcript->segments.isEmpty())
        co_return transcript->segments;
    // Without a transcript, or with one that has no segments, whatever the content reading heard
    // is kept.
    co_return content.spoken;
}

// What the file system says: no content read.
struct Outside
{
    FileFacts facts;
    SearchItem item;
};

// Touches the disk several times and blocks, so readWithWords() runs it on the pool.
Outside outside(const FileUrl &url, const FileUrl &root)
{
    Outside read{FileInspector::facts(url), SearchItem{.id = url}};
    SearchItem &item = read.item;
    const QFileInfo info(url.path());
    // Stays in place when the file has vanished since it was listed; size and tags then keep their
    // defaults.
    item.modified = SearchItem::distantPast();
    if (info.exists()) {
        item.modified = modifiedOf(info);
        item.size = info.size();
        item.tags = FinderMarks::tags(url);
    }
    // For root "/u/Docs" and a file in "/u/Docs/a/b", cutting 7 characters leaves "/a/b", and the
    // loops below make it "a/b". rootOf() counts on there being no slash at either end.
    item.folder = url.parent().path().mid(root.path().size());
    while (item.folder.startsWith(u'/'))
        item.folder.remove(0, 1);
    while (item.folder.endsWith(u'/'))
        item.folder.chop(1);
    item.summary = FinderMarks::comment(url).value_or(QString());
    item.date = ItemDate::of(url);
    return read;
}

QString spokenPiecesText(const std::optional<QList<SpokenPiece>> &spoken)
{
    QStringList said;
    for (const SpokenPiece &piece : spoken.value_or(QList<SpokenPiece>{}))
        said.append(piece.text);
    return said.join(u' ');
}

// Resumes the one coroutine waiting for the reads on the index's thread, through its event loop.
struct Inbox
{
    std::deque<SearchIndex::Reading> readings;
    std::coroutine_handle<> waiter;
    QObject *home = nullptr;

    // There is no lock: put() and next() have to run on the same thread.
    void put(SearchIndex::Reading reading)
    {
        readings.push_back(std::move(reading));
        // The waiter is cleared before its resumption is queued, so a second reading that lands in
        // between can't resume the same coroutine twice; it just waits in the queue. Queueing also
        // keeps the update loop from running inside the reading coroutine that called put().
        if (auto waiting = std::exchange(waiter, nullptr))
            QMetaObject::invokeMethod(
                home, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
    auto next()
    {
        struct Awaiter
        {
            Inbox &inbox;
            // With a reading already there the coroutine goes on without suspending. The caller
            // must take one reading after each await, or the next one would be ready at once for
            // the same reading.
            bool await_ready() const { return !inbox.readings.empty(); }
            void await_suspend(std::coroutine_handle<> handle) { inbox.waiter = handle; }
            void await_resume() const {}
        };
        return Awaiter{*this};
    }
};

// Nobody awaits this task, so an exception from `work` is passed to the answer instead of being
// lost. Both parameters are taken by value: they live in the coroutine's frame for as long as the
// work lasts.
template <typename R> QCoro::Task<> relay(std::shared_ptr<FirstAnswer<R>> answer, std::function<QCoro::Task<R>()> work)
{
    try {
        if constexpr (std::is_void_v<R>) {
            co_await work();
            answer->give(std::monostate{});
        } else {
            answer->give(co_await work());
        }
    } catch (...) {
        answer->give(std::current_exception());
    }
}

} // namespace

// Returns without waiting for the store to open. `m_home` is moved before the thread starts and
// has no parent, which moveToThread() requires.
SearchIndex::SearchIndex(const FileUrl &store, Meaning meaning)
    : m_meaning(std::move(meaning)), m_thread(new QThread), m_home(new QObject)
{
    m_thread->setObjectName(u"search index"_s);
    m_home->moveToThread(m_thread);
    m_thread->start();
    // Queued first, so every later call finds the index open.
    QMetaObject::invokeMethod(
        m_home, [this, store] { open(store); }, Qt::QueuedConnection);
}

// Must not run on the index's own thread: a blocking queued call to the current thread would
// deadlock.
SearchIndex::~SearchIndex()
{
    // The store and the word index go on their own thread, the only one that used their connections.
    QMetaObject::invokeMethod(
        m_home,
        [this] {
            // `m_home` is deleted here too, on the thread it lives on and while that thread's
            // event loop still runs. Only then is the loop told to quit and waited for, as a
            // QThread may not be destroyed while running.
            m_store.reset();
            m_words.reset();
            delete m_home;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// For example 3 processors give 2 lanes, 6 give 3, and 8 or 16 give 4.
int SearchIndex::lanesFor(int processors)
{
    return processors <= 3 ? 2 : std::min(processors / 2, 4);
}

int SearchIndex::lanes()
{
    static const int lanes = lanesFor(activeProcessors());
    return lanes;
}

// The bridge onto the index's thread: the work is queued to `m_home`, relay() runs it there, and
// the caller waits for the shared answer. relay() gets its own copy of `work`, because the queued
// lambda is gone once the work first suspends, while the work's captures are still needed.
template <typename R> QCoro::Task<R> SearchIndex::here(std::function<QCoro::Task<R>()> work)
{
    auto answer = std::make_shared<FirstAnswer<R>>();
    QMetaObject::invokeMethod(
        m_home, [answer, work = std::move(work)] { relay<R>(answer, work); }, Qt::QueuedConnection);
    co_return co_await answer->wait();
}

void SearchIndex::open(const FileUrl &store)
{
    m_store = IndexStore::open(store);
    m_words = WordIndex::open(store.parent().appending(QString::fromLatin1(WordIndex::fileName)));
    // needsReading() picks each file missing from this set, so a new or emptied word index is
    // filled again by the next update.
    if (m_words)
        m_worded = m_words->paths();
    QList<SearchItem> loaded = m_store ? m_store->load() : QList<SearchItem>{};
    // The older file is looked at only when the store gave no rows, so it can't overwrite newer
    // ones.
    if (loaded.isEmpty()) {
        const FileUrl legacy = store.parent().appending(store.baseName() + u".json"_s);
        QFile file(legacy.path());
        if (file.open(QIODevice::ReadOnly)) {
            try {
                // When decoding throws, `loaded` stays empty and the file stays where it is.
                // Without a store the rows are still used, in memory only.
                loaded = json::Coder<QList<SearchItem>>::decode(json::parse(file.readAll()).array());
                // Deleted only once its rows are safely in the store: a failed write keeps it for the next start.
                if (m_store && m_store->write(loaded, {}))
                    QFile::remove(legacy.path());
            } catch (const DecodingError &error) {
                qCWarning(logSearch) << "Older search index" << legacy.path() << "not read:" << error.what();
            }
        }
    }
    for (SearchItem &item : loaded)
        m_items.insert(item.id.path(), std::move(item));
}

QCoro::Task<QList<SearchItem>> SearchIndex::all()
{
    return here<QList<SearchItem>>([this]() -> QCoro::Task<QList<SearchItem>> { co_return m_items.values(); });
}

QCoro::Task<int> SearchIndex::count()
{
    return here<int>([this]() -> QCoro::Task<int> { co_return int(m_items.size()); });
}

QCoro::Task<> SearchIndex::clear()
{
    return here<void>([this]() -> QCoro::Task<> {
        // The pending changes go with the items; otherwise the next save() would act on paths from
        // before the clearing.
        m_items.clear();
        m_changed.clear();
        m_gone.clear();
        m_bodies.clear();
        m_worded.clear();
        if (m_store)
            m_store->clear();
        if (m_words)
            m_words->clear();
        co_return;
    });
}

QCoro::Task<QSet<QString>> SearchIndex::contentMatches(QStringList words)
{
    return here<QSet<QString>>([this, words]() -> QCoro::Task<QSet<QString>> {
        co_return m_words ? m_words->matching(words) : QSet<QString>{};
    });
}

// Passes `whole` as true, so items found under folders missing from `folders` are dropped as well.
QCoro::Task<> SearchIndex::update(QList<FileUrl> folders, bool insides, Progress progress, CancelToken stop)
{
    return bringUpToDate(std::move(folders), true, insides, std::move(progress), std::move(stop));
}

QCoro::Task<> SearchIndex::updateFolders(QList<FileUrl> folders, bool insides, Progress progress, CancelToken stop)
{
    return bringUpToDate(std::move(folders), false, insides, std::move(progress), std::move(stop));
}

QCoro::Task<> SearchIndex::bringUpToDate(QList<FileUrl> folders, bool whole, bool insides, Progress progress,
                                         CancelToken stop)
{
    // The event dispatcher serves as an object that lives on the calling thread; calls queued to
    // it run in that thread's event loop.
    QObject *caller = QAbstractEventDispatcher::instance(QThread::currentThread());
    co_await here<void>([=, this] { return updateHere(folders, whole, insides, progress, caller, stop); });
    // The reports are queued to this thread before the answer, but an answer that is already there when awaited
    // resumes at once: one more queued turn lets every report land first.
    auto landed = std::make_shared<FirstAnswer<void>>();
    QMetaObject::invokeMethod(
        caller, [landed] { landed->give(std::monostate{}); }, Qt::QueuedConnection);
    co_await landed->wait();
}

bool SearchIndex::needsReading(const Listed &listed, bool insides) const
{
    const QString path = listed.url.path();
    const auto found = m_items.constFind(path);
    // A file is also read when only its word body is missing, even if its item is complete.
    if (found == m_items.cend() || (m_words && !m_worded.contains(path)))
        return true;
    const SearchItem &item = *found;
    // Compared for any difference, not for a later time, so a file replaced by an older copy is
    // read again too.
    if (item.modified != listed.modified || item.size != listed.size)
        return true;
    // readWithWords() doesn't open a placeholder's contents, so picking one for the sake of its
    // contents would gain nothing and recur at every update.
    const bool placeholder = FileSafety::isPlaceholder(listed.url);
    // This catches files first read without `insides`. One that truly yields neither labels nor
    // text is picked at every update with contents.
    if (insides && item.labels.isEmpty() && item.text.isEmpty() && !placeholder &&
        retriedExtensions().contains(listed.url.pathExtension().toLower()))
        return true;
    if (m_meaning && !item.vector)
        return true;
    // An absent `spoken` means not listened to; an empty list means listened to, with nothing
    // said.
    return insides && !item.spoken && !placeholder && canBeHeard(listed.url);
}

// Updating, on the index's thread:
// 1. list the folders; every item of theirs no longer listed moves from `m_items` to `m_gone`;
// 2. the files needsReading() picks are read, at most lanes() at once, each in its own coroutine that also asks for
//    the vector; each reading lands in the inbox and is taken in finishing order: stored, marked changed, counted;
// 3. every 25th reading is reported and every 200th saves; once `stop` is cancelled no further read starts;
// 4. when the last running read has landed: (total, total) is reported and everything saved.
QCoro::Task<> SearchIndex::updateHere(QList<FileUrl> folders, bool whole, bool insides, Progress progress,
                                      QObject *caller, CancelToken stop)
{
    // Other queued calls, such as all() or count(), can run on this thread whenever the coroutine
    // waits, so no iterator or reference into `m_items` may be held across an await.
    const QList<Listed> listed = relist(folders, whole);
    QList<Listed> toDo;
    for (const Listed &file : listed) {
        if (needsReading(file, insides))
            toDo.append(file);
    }

    const int total = int(toDo.size());
    // The queued lambda copies its values, since it runs later on the caller's thread, when `done`
    // has moved on or this frame is gone.
    const auto report = [&](int done) {
        if (progress)
            QMetaObject::invokeMethod(
                caller, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
    auto inbox = std::make_shared<Inbox>();
    inbox->home = m_home;
    const Meaning meaning = m_meaning;
    const auto start = [&](const Listed &file) {
        // Takes everything as parameters and captures nothing: parameters are copied into the
        // coroutine's frame, whereas captures would die with this temporary lambda at the end of
        // the statement. That frame also keeps `meaning` alive for the pool job that refers to it.
        [](std::shared_ptr<Inbox> inbox, Listed file, bool insides, Meaning meaning,
           CancelToken stop) -> QCoro::Task<> {
            Reading reading = co_await readWithWords(file.url, file.root, insides, stop);
            if (meaning)
                reading.item.vector = co_await onPool([&meaning, item = reading.item] { return meaning(item); });
            inbox->put(std::move(reading));
        }(inbox, file, insides, meaning, stop);
    };
    // `next` is the first file not yet started, `running` the reads not yet taken in. With 10
    // files and 4 lanes this loop starts 4; each reading taken below starts one more until `next`
    // is 10, and then `running` falls to 0.
    qsizetype next = 0;
    int running = 0;
    for (; next < toDo.size() && running < lanes(); ++next, ++running)
        start(toDo[next]);
    int done = 0;
    while (running > 0) {
        co_await inbox->next();
        Reading reading = std::move(inbox->readings.front());
        inbox->readings.pop_front();
        --running;
        // The path is copied out before the item is moved into the map.
        const QString path = reading.item.id.path();
        m_items.insert(path, std::move(reading.item));
        m_bodies.insert(path, std::move(reading.body));
        m_changed.insert(path);
        if (++done % progressEvery == 0) {
            report(done);
            if (done % saveEvery == 0)
                save();
        }
        if (!stop.isCancelled() && next < toDo.size()) {
            start(toDo[next++]);
            ++running;
        }
    }
    // Reported even with nothing to read, then as (0, 0). The save is needed in that case too, as
    // relist() may have put paths into `m_gone`.
    report(total);
    save();
}

QList<SearchIndex::Listed> SearchIndex::relist(const QList<FileUrl> &folders, bool whole)
{
    QSet<QString> roots;
    for (const FileUrl &folder : folders)
        roots.insert(folder.path());
    // Decides which items may be dropped at all. With `whole` false, an item under a folder not in
    // `folders` is kept although the listing lacks it.
    const auto refreshed = [&](const SearchItem &item) { return whole || roots.contains(rootOf(item)); };
    // The listing is cut at mostFiles, so an indexed file beyond the cut counts as no longer
    // listed.
    const QList<Listed> listed = files(folders);
    QSet<QString> paths;
    for (const Listed &file : listed)
        paths.insert(file.url.path());
    for (auto item = m_items.begin(); item != m_items.end();) {
        if (paths.contains(item.key()) || !refreshed(*item)) {
            ++item;
            continue;
        }
        // The key is copied before the erase, which makes the iterator invalid; the iterator it
        // returns already points to the next item, hence no increment here.
        m_gone.insert(item.key());
        item = m_items.erase(item);
    }
    return listed;
}

void SearchIndex::save()
{
    QList<SearchItem> rows;
    QHash<QString, QString> bodies;
    for (const QString &path : std::as_const(m_changed)) {
        // A path marked changed may since have been dropped by relist(); it is then only removed.
        if (const auto item = m_items.constFind(path); item != m_items.cend()) {
            rows.append(*item);
            bodies.insert(path, m_bodies.value(path));
        }
    }
    const QStringList removing(m_gone.cbegin(), m_gone.cend());
    if (m_store)
        (void)m_store->write(rows, removing);
    // `m_worded` changes only when the write succeeded. After a failure the new files stay out of
    // it, and needsReading() picks them again at the next update.
    if (m_words && m_words->write(bodies, removing)) {
        for (auto body = bodies.cbegin(); body != bodies.cend(); ++body)
            m_worded.insert(body.key());
        for (const QString &path : removing)
            m_worded.remove(path);
    }
    m_changed.clear();
    m_gone.clear();
    m_bodies.clear();
}

QList<SearchIndex::Listed> SearchIndex::files(const QList<FileUrl> &folders)
{
    QList<Listed> listed;
    for (const FileUrl &folder : folders) {
        // The limit is shared: if the first folder gives 19,990 files, the ones after it can add
        // 10 together.
        if (listed.size() >= mostFiles)
            break;
        // A watched folder that is a project, or lies in one, lists nothing; relist() then drops
        // the items it had.
        if (!insideProject(folder))
            walk(folder, folder, 1, listed);
    }
    return listed;
}

bool SearchIndex::canBeHeard(const FileUrl &url)
{
    // Judged by the extension alone; the file isn't opened.
    const ContentType type = ContentType::forExtension(FileSafety::lowercasedExtension(url.fileName()));
    return type.conforms(ContentType::movie()) || type.conforms(ContentType::audio());
}

QCoro::Task<SearchItem> SearchIndex::read(FileUrl url, FileUrl root, bool insides, CancelToken stop)
{
    co_return (co_await readWithWords(std::move(url), std::move(root), insides, std::move(stop))).item;
}

// Facts from the file system come first, then contents, speech, category and finally the word
// body, each step using the ones before it.
QCoro::Task<SearchIndex::Reading> SearchIndex::readWithWords(FileUrl url, FileUrl root, bool insides, CancelToken stop)
{
    Outside read = co_await onPool([url, root] { return outside(url, root); });
    // These refer into `read`, which lives in the coroutine's frame and so stays valid across the
    // awaits below.
    const FileFacts &facts = read.facts;
    SearchItem &item = read.item;
    const OperationContext context{stop};
    const bool placeholder = FileSafety::isPlaceholder(url);
    FileContent content;
    // Otherwise `content` stays at its defaults, and labels, faces and text are filled from those.
    if (insides && facts.type && !placeholder)
        content = co_await contentOf(facts, context);
    item.labels = content.imageLabels;
    item.faces = content.faceCount;
    item.largestFace = content.largestFace;
    const QString text =
        TextReading::pellam(content.text + u'\n' + content.subtitles + u'\n' + content.chapters.join(u'\n'));
    // Only the item's copy is shortened; the body below gets the whole `text`, so words beyond the
    // cut can still be found.
    item.text = text.left(SearchItem::keptText);
    if (insides && !placeholder && canBeHeard(url))
        item.spoken = co_await spokenIn(url, content, context);
    // A category fixed by the facts wins over anything read. A readable type is judged even when
    // its content came out empty; the fallback is left for unreadable types that gave nothing.
    if (const auto fixed = Classifier::fixedCategory(facts))
        item.category = fixed;
    else if (ContentReader::canRead(facts.type) || !content.isEmpty())
        item.category = Classifier::judge(facts, content).category;
    else
        item.category = Classifier::fallbackCategory(facts);
    // Built before the item is moved out on the next line, as it reads the item's summary, tags
    // and speech.
    QString body =
        QStringList{facts.name, item.summary, item.tags.join(u' '), text, spokenPiecesText(item.spoken)}.join(u'\n');
    co_return Reading{std::move(item), std::move(body)};
}

} // namespace pellam
