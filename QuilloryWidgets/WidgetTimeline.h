// What the placed widgets show over time: one entry read from the summary file, rebuilt hourly and when it changes.
#pragma once

#include "Foundation/FileUrl.h"
#include "WidgetSnapshot.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace pellam {

// One timeline entry: the moment it is shown from and the summary it shows (the empty one when none could be read).
struct Entry
{
    QDateTime date;
    WidgetSnapshot snapshot;

    friend bool operator==(const Entry &, const Entry &) = default;
};

// Answers for the widgets from the summary file: stateless, every call reads the file anew; any thread.
class Provider
{
public:
    // A timeline is rebuilt this long after it was built, whatever the file held.
    static constexpr qint64 reloadSeconds = 3600;

    struct Timeline
    {
        QList<Entry> entries;
        QDateTime reloadAfter;
    };

    explicit Provider(FileUrl summary) : m_summary(std::move(summary)) {}

    // The sample summary, for a widget not drawn yet and for the gallery.
    Entry placeholder(const QDateTime &now) const;
    // The gallery's preview shows the sample; otherwise the summary read from the file.
    Entry snapshot(bool preview, const QDateTime &now) const;
    // One entry dated `now` from the file, and the rebuild an hour after `now`.
    Timeline timeline(const QDateTime &now) const;

    const FileUrl &summary() const { return m_summary; }

private:
    Entry read(const QDateTime &now) const;

    FileUrl m_summary;
};

// The placed widgets' one timeline. Main thread; owned by its QObject parent. Rebuilt when `reloadAfter` comes (a
// timer, so an idle program sleeps until then) and whenever the summary's folder changes: the application replaces
// the file by rename, which a watch on the file itself would lose. While the folder is missing its nearest existing
// ancestor is watched instead. A failed read gives the empty summary; nothing here fails.
class WidgetTimeline : public QObject
{
    Q_OBJECT

public:
    WidgetTimeline(Provider provider, std::function<QDateTime()> now, QObject *parent = nullptr);

    const Entry &entry() const { return m_timeline.entries.front(); }
    const QDateTime &reloadAfter() const { return m_timeline.reloadAfter; }
    // What is watched now: the summary's folder, or the ancestor that stands in for it.
    QStringList watched() const { return m_watcher.directories(); }

    // Builds the timeline again from the file.
    void rebuild();

signals:
    // The entry shows another summary, or an hour has passed (items due soon change with the time).
    void entryChanged();

private:
    void watchFolder();
    void build(bool told);

    Provider m_provider;
    std::function<QDateTime()> m_now;
    Provider::Timeline m_timeline;
    QFileSystemWatcher m_watcher;
    QTimer m_reload;
};

} // namespace pellam
