// When an insights or spending page loads again, and which of its results may still be shown.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace pellam {

class FolderPages;
class HistoryKeeping;
class InsightInputs;
class WatchedFolders;

// Owned by one page's controller over the model's parts, which outlive it; main thread only. The page's loading task
// is keyed by its identity: the waiting and history counts, each on its own (sorting N waiting files changes both),
// and the insights' change count; a change of it starts the page's load again. Each load takes a sequence number,
// and a result of a load older than one already shown is not shown.
class PageLoads : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        InsightInputs &inputs;
        FolderPages &folderPages;
        const HistoryKeeping &historyKeeping;
        const WatchedFolders &watchedFolders;
    };

    // `start` runs a load with the sequence number given.
    PageLoads(Parts parts, std::function<void(int sequence)> start, QObject *parent = nullptr);

    // "waiting history changes".
    QString identity() const;
    // The page came on screen: each watched folder never read is read (not awaited), then a load starts.
    void appeared();
    // True when the result of load `sequence` may be shown; it then becomes the newest shown.
    bool shows(int sequence);

private:
    void follow();

    Parts m_parts;
    std::function<void(int)> m_start;
    QString m_identity;
    bool m_appeared = false;
    int m_started = 0;
    int m_shown = 0;
};

} // namespace pellam
