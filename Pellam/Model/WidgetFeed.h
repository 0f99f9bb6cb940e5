// The summary file of the desktop widgets (what waits, what was sorted, the bills and renewals coming up) and the key
// details of sorted papers that fill its coming-up list.
#pragma once

#include "Model/Reminders.h"

#include "Foundation/FileUrl.h"
#include "QuilloryWidgetFace/WidgetSnapshot.h"
#include "Records/HistoryEntry.h"
#include "Understanding/KeyDetails.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace pellam {

// Made and owned by the application model over what it reads, which outlives it; main thread only. It owns the key
// details read so far, kept in memory only. Nothing fails here: a file that can't be read gives the details of its
// name alone, and a summary that can't be written is written again at the next change.
class WidgetFeed : public QObject
{
    Q_OBJECT

public:
    // What the summary is made of; the functions are called on the main thread.
    struct Sources
    {
        // The history, oldest first.
        std::function<const QList<HistoryEntry> &()> history;
        // How many files wait on the folder pages.
        std::function<int()> waiting;
        // Where the summary goes.
        FileUrl file;
    };

    explicit WidgetFeed(Sources sources);

    const QHash<FileUrl, KeyDetails> &detailCache() const { return m_detailCache; }
    void setDetailCache(QHash<FileUrl, KeyDetails> value) { m_detailCache = std::move(value); }
    // The file's key details: from the cache, else read off the main thread and cached. Never fails.
    QCoro::Task<KeyDetails> details(FileUrl file);
    // Builds the summary and writes it only when it differs from what the file holds.
    void updateWidgets();
    void updateWidgets(const QDateTime &now, const Reminders::Calendar &calendar);
    WidgetSnapshot widgetSnapshot(const QDateTime &now, const Reminders::Calendar &calendar) const;
    // The same after a change of the history, at most once a second: the first change is written at once, those of
    // the rest of that second together at its end.
    void updateWidgetsSoon();
    // Reads the key details of the papers among the newest entries, one file at a time, then updates the summary.
    QCoro::Task<> readRecentPaperwork();

private:
    Sources m_sources;
    QHash<FileUrl, KeyDetails> m_detailCache;
    QElapsedTimer m_sinceSoon;
    QTimer m_soon;
};

} // namespace pellam
