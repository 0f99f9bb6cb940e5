// Closer looks at the files of folder pages, the full-window viewer that holds them back, and explanations of why a
// file got its name and place.
#pragma once

#include "Model/NamingEngine.h"
#include "Model/Previewing.h"
#include "Model/SearchParts.h"
#include "Model/Springs.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"
#include "Naming/ReadingRetries.h"
#include "Records/HistoryEntry.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class FolderPages;
class Navigation;

// Made and owned by the model over what it reads, which outlives it; main thread only. It owns the closer-look
// queues and their results, the viewer's file and the explanation shown; the pages it sharpens stay the folder
// pages' and are written through them. Its tasks hold it by QPointer and do nothing once it is gone. Assignments
// follow the model's rules (store always, tell only of a change). Nothing fails towards the caller: a closer look
// ends with whatever answer the engine gives, also when the language model fails or runs out of time.
//
// Closer looks: files whose first answer wants the language model wait per folder, are sharpened in the background
// (two at a time, one while the computer is easy-going, none while the viewer is open) and merged into their pages
// in small batches. A file whose reading ran out even so stays on its page waiting for its reading, and is read
// again through the retry queue (after a back-off, while no folder is read and no closer look runs); its answer is
// merged the same way.
class CloserLooks : public QObject
{
    Q_OBJECT

public:
    // What the looks read; the functions are called on the main thread, later than the looks are made.
    struct Sources
    {
        // The pages it sharpens and settles.
        FolderPages &pages;
        // The page shown: its folder's looks go first.
        const Navigation &navigation;
        // A naming engine over the current settings and lessons.
        std::function<std::shared_ptr<const NamingEngine>()> engine;
        // Makes an engine over the given settings and lessons, for the explanation's own.
        NamingEngine::Maker makeEngine;
        // The engine settings.
        std::function<const PellamSettings &()> settings;
        // The history, oldest first: the explanation's entry.
        std::function<QList<HistoryEntry>()> history;
        // The computer asks for restraint: one look at a time, for the folder shown only.
        std::function<bool()> easyGoing;
        Springs withSpring;
        Pause pause;
        // The back-off, tries and bound of the queue that reads files again.
        ReadingRetries::Timing readingRetries;
    };

    explicit CloserLooks(Sources sources);

    // Each folder's files waiting for a closer look, in order.
    const QHash<FileUrl, QList<FileUrl>> &closerLooks() const { return m_closerLooks; }
    // Closer looks running now.
    int lookingNow() const { return m_lookingNow; }
    // Sharpened answers waiting to be merged into their pages.
    const QHash<FileUrl, QList<Proposal>> &closerDone() const { return m_closerDone; }
    // Queues the folder's proposals that want a closer look and aren't queued yet, and starts looks.
    void lookCloser(const FileUrl &folder);
    // A full scan of the folder replaces its page: what waited for a closer look or a reading no longer does.
    void forgetQueue(const FileUrl &folder);
    // Files of all pages waiting to be read again.
    const ReadingRetries &readingRetries() const { return m_retries; }
    // Starts waiting looks up to the limit; called wherever a look may have become possible.
    void pumpCloserLooks();
    // Every file still floating in the folder's pond dissolves.
    void settleSphere(const FileUrl &folder);

    // What the full-window viewer shows; none while it is closed. Only the three operations below write it; closing
    // the viewer starts closer looks.
    const std::optional<Previewing> &previewing() const { return m_previewing; }
    // Opens the viewer on `file` (or shows it in the open viewer), stepping through `among` (with the file in front
    // when it lacks it), from `at` seconds in; with the "float" spring.
    void preview(const FileUrl &file, const QList<FileUrl> &among = {}, std::optional<double> at = std::nullopt);
    // The previous (-1) or next (+1) file of the viewer's list, wrapping around, from its beginning; with the
    // "easeInOut" change (0.18 seconds). Nothing with the viewer closed, its file not in its list, or a list of one.
    void stepPreview(int step);
    // Closes the viewer, with the "settle" spring.
    void closePreview();

    // Why a file got its name and place: the history entry that put it there, and the engine's proposal for it.
    struct Explanation
    {
        QUuid id;
        FileUrl url;
        std::optional<HistoryEntry> entry;
        std::optional<Proposal> proposal;
    };
    // Every assignment tells the observers; dismissing the sheet sets none.
    const std::optional<Explanation> &explaining() const { return m_explaining; }
    void setExplaining(const std::optional<Explanation> &value);
    // Shows the explanation at once and fills in the proposal when the engine has it.
    void explain(const FileUrl &file);

signals:
    void previewingChanged();
    void explainingChanged();

private:
    struct CloserLook
    {
        FileUrl folder;
        Proposal proposal;
    };
    void setPreviewing(const std::optional<Previewing> &value);
    std::optional<CloserLook> nextCloserLook();
    static QCoro::Task<> closerLookTask(QPointer<CloserLooks> looks, CloserLook look,
                                        std::shared_ptr<const NamingEngine> engine);
    void scheduleCloserFlush();
    void flushCloserLooks();
    bool readingIsQuiet() const;

    Sources m_sources;
    QHash<FileUrl, QList<FileUrl>> m_closerLooks;
    int m_lookingNow = 0;
    QHash<FileUrl, QList<Proposal>> m_closerDone;
    TaskHandle m_closerFlush;
    std::optional<Previewing> m_previewing;
    std::optional<Explanation> m_explaining;
    ReadingRetries m_retries;
};

} // namespace pellam
