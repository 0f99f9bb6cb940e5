// Reading the summary for the widgets, and rebuilding it on time and on change.
#include "WidgetTimeline.h"

#include <QFileInfo>

#include <algorithm>

namespace pellam {

// Turns the summary file into dated entries and keeps the current one for all widgets. The timer
// and the folder watch both lead to build(), which replaces the timeline, starts the timer again
// and signals when the summary differs or the hour is up. An unreadable file gives an empty
// summary, so there is always an entry.
Entry Provider::placeholder(const QDateTime &now) const
{
    return {now, WidgetSnapshot::sample()};
}

Entry Provider::snapshot(bool preview, const QDateTime &now) const
{
    return preview ? placeholder(now) : read(now);
}

Provider::Timeline Provider::timeline(const QDateTime &now) const
{
    return {{read(now)}, now.addSecs(reloadSeconds)};
}

Entry Provider::read(const QDateTime &now) const
{
    return {now, WidgetSnapshot::load(m_summary).value_or(WidgetSnapshot{})};
}

WidgetTimeline::WidgetTimeline(Provider provider, std::function<QDateTime()> now, QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_now(std::move(now))
{
    m_reload.setSingleShot(true);
    m_reload.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_reload, &QTimer::timeout, this, [this] { build(true); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // The folder may just have appeared or gone, so the watch is moved before the file is
        // read.
        watchFolder();
        build(false);
    });
    watchFolder();
    build(false);
}

void WidgetTimeline::rebuild()
{
    build(false);
}

void WidgetTimeline::watchFolder()
{
    QString folder = m_provider.summary().parent().path();
    // Climbs to the first existing folder; the root is its own parent, which ends the loop.
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
        folder = QFileInfo(folder).path();
    const QStringList old = m_watcher.directories();
    if (old == QStringList{folder})
        return;
    if (!old.isEmpty())
        m_watcher.removePaths(old);
    m_watcher.addPath(folder);
}

// `told`: the hour is up, so the entry is new even when the summary is the same.
void WidgetTimeline::build(bool told)
{
    const QDateTime now = m_now();
    Provider::Timeline next = m_provider.timeline(now);
    // Compared before the old timeline is replaced; it is empty only at the first build.
    const bool changed = m_timeline.entries.isEmpty() || next.entries.front().snapshot != entry().snapshot;
    m_timeline = std::move(next);
    m_reload.start(std::clamp<qint64>(now.msecsTo(m_timeline.reloadAfter), 0, Provider::reloadSeconds * 1000));
    if (changed || told)
        emit entryChanged();
}

} // namespace pellam
