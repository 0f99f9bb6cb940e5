// The history store: loading from the database or the JSON file, saving, batch look-ups and clearing.
#include "History/HistoryStore.h"

#include "Async/Async.h"
#include "Platform/FileWriting.h"

#include <QDateTime>
#include <QFile>

#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

FileUrl databaseUrl(const FileUrl &fileUrl)
{
    const QString path = fileUrl.path();
    const QString extension = fileUrl.pathExtension();
    const QString base = extension.isEmpty() ? path : path.chopped(extension.size() + 1);
    return FileUrl::fromPath(base + u".sqlite"_s);
}

// A copy of a history file that could not be read whole, for whoever tries to rescue its entries.
bool keepAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmsszzz'Z'"_s);
    return QFile::copy(path, path + u".unreadable-"_s + stamp);
}

} // namespace

HistoryStore::HistoryStore(FileUrl fileUrl, std::shared_ptr<MoveJournal> journal, QObject *parent)
    : QObject(parent), m_fileUrl(std::move(fileUrl)), m_journal(std::move(journal)),
      m_database(HistoryDatabase::open(databaseUrl(m_fileUrl)))
{}

// The database goes first and runs its queued saves while the object can still take their announcements.
HistoryStore::~HistoryStore()
{
    m_database.reset();
}

FileUrl HistoryStore::fileIn(const FileUrl &supportFolder)
{
    return supportFolder.appending(QString::fromLatin1(fileName));
}

QCoro::Task<QList<HistoryEntry>> HistoryStore::load()
{
    struct Read
    {
        HistoryFileReading reading;
        bool keptAside = false;
    };
    const Read read = co_await onPool([path = m_fileUrl.path()] {
        Read read{readHistoryFile(path)};
        read.keptAside = read.reading.damaged && keepAside(path);
        return read;
    });
    m_fileKept = read.reading.damaged && !read.keptAside;
    const QList<HistoryEntry> &fromFile = read.reading.entries;
    if (!m_database)
        co_return fromFile;
    // A history kept before the database existed moves into it; the queue runs that before the query below.
    if (!fromFile.isEmpty() && co_await m_database->isEmpty())
        m_database->write(fromFile);
    const QList<HistoryEntry> newest = co_await m_database->newest(recent);
    co_return newest.isEmpty() ? fromFile : newest;
}

HistoryDatabase::Saved HistoryStore::afterSave(bool announce)
{
    return [this, journal = m_journal, announce](const QList<HistoryEntry> &durable) {
        if (journal)
            journal->forget(durable);
        if (announce)
            QMetaObject::invokeMethod(
                this, [this, durable] { Q_EMIT saved(durable); }, Qt::QueuedConnection);
    };
}

void HistoryStore::save(const QList<HistoryEntry> &history)
{
    FileWriting::makeFolder(m_fileUrl.parent());
    if (m_database) {
        m_database->write(history, m_fileKept ? std::nullopt : std::optional(m_fileUrl.path()), afterSave(true));
        return;
    }
    if (m_fileKept)
        throw std::runtime_error("the history file could not be read, so it is kept as it is");
    FileWriting::writeAtomically(m_fileUrl, historyFileText(history, recent));
    const QList<HistoryEntry> durable = history.mid(std::max<qsizetype>(0, history.size() - recent));
    if (m_journal)
        m_journal->forget(durable);
    Q_EMIT saved(durable);
}

void HistoryStore::saveOutsideFile(const QList<HistoryEntry> &entries)
{
    if (m_database)
        m_database->write(entries, std::nullopt, afterSave(false));
}

QCoro::Task<QList<HistoryEntry>> HistoryStore::entries(const QUuid &inBatch)
{
    if (!m_database)
        co_return {};
    co_return co_await m_database->batch(inBatch);
}

QCoro::Task<> HistoryStore::flush()
{
    if (m_database)
        co_await m_database->flush();
}

QCoro::Task<> HistoryStore::clear()
{
    if (m_database)
        co_await m_database->clear();
    QFile::remove(m_fileUrl.path());
    m_fileKept = false;
}

} // namespace pellam
