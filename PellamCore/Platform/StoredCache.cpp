// The stored cache's file: reading it once, the delayed save and the atomic write.
#include "Platform/StoredCache.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Platform/PropertyList.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace pellam {

StoredCache::StoredCache(std::chrono::milliseconds saveDelay, QString name, FileWriting::Access access)
    : m_name(std::move(name)), m_access(access), m_saving(this)
{
    m_saving.setSingleShot(true);
    m_saving.setInterval(saveDelay);
    // Nobody awaits the delayed save: its outcome is the saved() signal, or a logged failure.
    connect(&m_saving, &QTimer::timeout, this, [this] { save(); });
    // Delayed saves need an event loop: the application's thread has one for as long as the cache is in use.
    if (const auto *application = QCoreApplication::instance(); application && application->thread() != thread())
        moveToThread(application->thread());
}

StoredCache::~StoredCache() = default;

void StoredCache::use(const std::optional<FileUrl> &store)
{
    const std::lock_guard lock(m_lock);
    m_store = store;
    m_loaded = false;
    clear();
}

QCoro::Task<> StoredCache::save()
{
    const QPointer<StoredCache> self(this);
    if (co_await onPool([this] { return write(); }) && self)
        emit self->saved();
}

// Every change restarts the wait, so a run of changes gives one write.
void StoredCache::scheduleSave()
{
    QMetaObject::invokeMethod(this, [this] { m_saving.start(); });
}

// With m_lock held. A failed read is not tried again before the next use().
void StoredCache::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (!m_store)
        return;
    if (const auto tree = plist::read(*m_store))
        load(*tree, *m_store);
}

// On the thread pool. The snapshot is taken under the write lock, so writes land in the order of their snapshots.
bool StoredCache::write()
{
    const std::lock_guard writing(m_writeLock);
    FileUrl store;
    std::function<QVariant()> tree;
    {
        const std::lock_guard lock(m_lock);
        if (!m_store || !m_loaded)
            return false;
        store = *m_store;
        tree = snapshot();
    }
    try {
        FileWriting::makeFolder(store.parent());
    } catch (const std::system_error &error) {
        qCWarning(logPlatform) << m_name << "could not make its folder:" << error.what();
        return false;
    }
    return plist::write(store, tree(), m_access);
}

} // namespace pellam
