// The history store: loading from the database or the JSON file, saving, batch look-ups and clearing, on its queue.
#include "History/HistoryStore.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QDateTime>
#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <future>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Loads and saves the history as jobs on one queue, so `m_database` and `m_fileKept` are touched
// only there, while `m_ahead` stays on the caller's side. The constructor's job opens the database
// first, so later jobs find it open or null. A load merges the JSON file into the database and
// reads the newest rows; a full save writes both, then reports what is durable.
FileUrl databaseUrl(const FileUrl &fileUrl)
{
    const QString path = fileUrl.path();
    const QString extension = fileUrl.pathExtension();
    // The extra 1 is the dot: "history.json" loses 5 characters and becomes "history.sqlite".
    const QString base = extension.isEmpty() ? path : path.chopped(extension.size() + 1);
    return FileUrl::fromPath(base + u".sqlite"_s);
}

// A copy of a history file that could not be read whole, for whoever tries to rescue its entries.
bool keepAside(const FileUrl &file)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmsszzz'Z'"_s);
    QFile damaged(file.path());
    if (damaged.copy(file.path() + u".unreadable-"_s + stamp))
        return true;
    qCWarning(logHistory) << "History file" << file.path()
                          << "not copied aside, so it is kept as it is:" << damaged.errorString();
    return false;
}

} // namespace

HistoryStore::HistoryStore(FileUrl fileUrl, std::shared_ptr<MoveJournal> journal, QObject *parent)
    : QObject(parent), m_fileUrl(std::move(fileUrl)), m_journal(std::move(journal))
{
    m_queue.post([this] { m_database = HistoryDatabase::open(databaseUrl(m_fileUrl)); });
}

// The connection closes on the queue too, after every job asked for; the queue then goes first (declared last).
HistoryStore::~HistoryStore()
{
    m_queue.post([this] { m_database.reset(); });
}

FileUrl HistoryStore::fileIn(const FileUrl &supportFolder)
{
    return supportFolder.appending(QString::fromLatin1(fileName));
}

QCoro::Task<bool> HistoryStore::hasDatabase()
{
    return m_queue.run([this] { return m_database != nullptr; });
}

QCoro::Task<QList<HistoryEntry>> HistoryStore::load()
{
    return m_queue.run([this] { return loadNow(); });
}

QCoro::Task<> HistoryStore::save(const QList<HistoryEntry> &history)
{
    // A load started ahead may hold the history from before this save, so its result is dropped;
    // the job itself still runs.
    m_ahead = {};
    return m_queue.run([this, history] { saveNow(history); });
}

QList<HistoryEntry> HistoryStore::loadWaiting()
{
    if (!m_ahead.valid())
        loadAhead();
    // Blocks until the queue has run the load, so a job on the queue calling this could wait
    // forever. The exchange empties `m_ahead`, so the next call loads anew.
    return std::exchange(m_ahead, {}).get();
}

void HistoryStore::loadAhead()
{
    // A packaged_task can only be moved; the shared pointer makes the job copyable and keeps the
    // task alive until it has run.
    auto task = std::make_shared<std::packaged_task<QList<HistoryEntry>()>>([this] { return loadNow(); });
    m_ahead = task->get_future().share();
    m_queue.post([task] { (*task)(); });
}

void HistoryStore::saveInBackground(const QList<HistoryEntry> &history, std::function<void()> whenDurable)
{
    m_ahead = {};
    m_queue.post([this, history, whenDurable = std::move(whenDurable)] {
        try {
            saveNow(history);
            // Reached only when saveNow() did not throw, and run on the queue, not the caller's
            // thread.
            whenDurable();
        } catch (const std::exception &error) {
            qCWarning(logHistory) << "History" << m_fileUrl.path() << "not saved:" << error.what();
        }
    });
}

void HistoryStore::saveOutsideFile(const QList<HistoryEntry> &entries)
{
    m_ahead = {};
    m_queue.post([this, entries] {
        if (m_database)
            afterSave(m_database->write(entries), false);
    });
}

QCoro::Task<QList<HistoryEntry>> HistoryStore::entries(const QUuid &inBatch)
{
    return m_queue.run([this, inBatch] { return m_database ? m_database->batch(inBatch) : QList<HistoryEntry>(); });
}

QCoro::Task<> HistoryStore::flush()
{
    return m_queue.run([] {});
}

QCoro::Task<> HistoryStore::clear()
{
    m_ahead = {};
    return m_queue.run([this] { clearNow(); });
}

QList<HistoryEntry> HistoryStore::loadNow()
{
    const HistoryFileReading reading = readHistoryFile(m_fileUrl);
    // Set when saves must leave the file alone: it is damaged and no copy of it could be made.
    m_fileKept = reading.damaged && !keepAside(m_fileUrl);
    if (!m_database)
        return reading.entries;
    // The file may hold entries the database lacks: a history kept before the database existed, or the saves of a
    // run that could not open it (locked, damaged or newer).
    m_database->adopt(reading.entries);
    const QList<HistoryEntry> newest = m_database->newest(recent);
    // No rows can also mean a failed read, so the file's entries stand in.
    return newest.isEmpty() ? reading.entries : newest;
}

void HistoryStore::saveNow(const QList<HistoryEntry> &history)
{
    FileWriting::makeFolder(m_fileUrl.parent());
    if (m_database) {
        afterSave(m_database->write(history, m_fileKept ? std::nullopt : std::optional(m_fileUrl)), true);
        return;
    }
    // The file is the only place left to save to; the throw keeps `whenDurable` from running for
    // entries stored nowhere.
    if (m_fileKept)
        throw std::runtime_error("the history file could not be read, so it is kept as it is");
    FileWriting::writeAtomically(m_fileUrl, historyFileText(history, recent));
    // Entries older than the last `recent` are not in the file, so the journal must not forget
    // them.
    afterSave(history.mid(std::max<qsizetype>(0, history.size() - recent)), true);
}

void HistoryStore::clearNow()
{
    if (m_database)
        m_database->clear();
    if (::unlink(m_fileUrl.nativePath().constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        qCWarning(logHistory) << "History file" << m_fileUrl.path() << "not removed:" << qt_error_string(error);
    }
    m_fileKept = false;
}

void HistoryStore::afterSave(const QList<HistoryEntry> &durable, bool announce)
{
    if (m_journal)
        m_journal->forget(durable);
    // This runs on the queue, so the signal is posted to the object's own thread, and dropped if
    // the object is gone by then.
    if (announce)
        QMetaObject::invokeMethod(
            this, [this, durable] { Q_EMIT saved(durable); }, Qt::QueuedConnection);
}

} // namespace pellam
