// The folder pages: each watched folder's state, its scan and reading, its sorting stage and the user's edits on it.
#pragma once

#include "Model/FlightDeck.h"
#include "Model/FolderScan.h"
#include "Model/FolderState.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace pellam {

class Lessons;
class NamingEngine;
class UserEdits;
struct PellamSettings;

// Owned by the application model, made as it starts; main thread only. Tasks that outlive a call hold the pages by
// QPointer and do nothing once they are gone.
//
// Every assignment of a state tells the observers (a state has no cheap equality): `stateChanged` for each folder
// whose state it may change, then `statesChanged` once. Whoever shows one folder follows `stateChanged` of that
// folder; whoever counts over all folders follows `statesChanged`. What the pages do to others (a lesson, a file left
// alone, a closer look) they announce by signal; the model connects those once. Nothing here fails towards its caller.
class FolderPages : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY statesChanged)

public:
    // What the pages read, each asked afresh when needed; the functions are called on the main thread and what they
    // return must outlive the call.
    struct Sources
    {
        // The engine settings: automatic sorting, duplicates, the folder names.
        std::function<const PellamSettings &()> settings;
        // The lessons, for the place of a kind the user taught.
        std::function<const Lessons &()> lessons;
        // Paths of files the user left alone: never proposed again.
        std::function<const QSet<QString> &()> ignored;
        // When automatic sorting was last switched on.
        std::function<std::optional<QDateTime>()> automaticSince;
        // Where the history put files, in entries not undone: such files stay off the pages.
        std::function<QSet<FileUrl>()> tidied;
        // Arrivals a run has taken care of: only those of the files that arrived since automatic sorting began show.
        std::function<QSet<FileUrl>()> handledArrivals;
        // The computer asks for restraint: fewer reading lanes.
        std::function<bool()> easyGoing;
        // A naming engine over the current settings and lessons.
        std::function<std::shared_ptr<const NamingEngine>()> engine;
        // Which proposals form occasions, under which folder names.
        std::function<QCoro::Task<QHash<FileUrl, QString>>(QList<Proposal>)> occasions;
        // Runs a change so that the signals it emits carry the named spring of the look.
        std::function<void(const char *spring, const std::function<void()> &change)> withSpring;
        Pause pause;
        // A folder page's sorting stage.
        std::function<std::unique_ptr<FlightDeck>()> makeDeck;
        // The processors reading lanes may use.
        std::function<int()> processors;
        // Where the user's edits of waiting files are kept (UserEdits).
        FileUrl supportFolder;
    };

    explicit FolderPages(Sources sources, QObject *parent = nullptr);
    ~FolderPages() override;

    const QHash<FileUrl, FolderState> &states() const { return m_states; }
    // Every folder that had or has a state is told; a change to one folder goes through storeState.
    void setStates(const QHash<FileUrl, FolderState> &value);
    // The folder's state, or a fresh one (not stored) for a folder never read.
    FolderState state(const FileUrl &folder) const { return m_states.value(folder); }
    // The folder's state becomes `state`; the observers are told.
    void storeState(const FileUrl &folder, const FolderState &state);
    // The folder's page goes (the folder is no longer watched); its observers are told when it had one.
    void removePage(const FileUrl &folder);
    // The folder's page forgets having seen `files`, so that its next scan takes them as new. Nothing shown changes,
    // so nobody is told; a folder without a page is passed over.
    void forgetSeen(const FileUrl &folder, const QList<FileUrl> &files);
    // Proposals waiting over all folder pages.
    int waitingCount() const;
    int pendingCount() const { return waitingCount(); }

    // Reads the folder for its page, replacing the folder's running scan: everything again (`onlyNew` false), or
    // only files the page hasn't seen (`changed` narrows that to the files the watcher named, in a big folder).
    // Returns at once; the listing and the engine work run away from the main thread.
    void scan(const FileUrl &folder, bool onlyNew, const std::optional<QSet<FileUrl>> &changed = std::nullopt);
    // Stops the folder's scan and look-again; the page stops showing progress.
    void stopScanning(const FileUrl &folder);
    // The folder's last full listing counted more than 5000 loose files.
    bool isBig(const FileUrl &folder) const;
    // An only-new scan of the folder shortly, once it no longer scans; each call replaces the one before.
    void lookAgainSoon(const FileUrl &folder);
    // The folder page's sorting stage, made on first use.
    FlightDeck &deck(const FileUrl &folder);
    // The card label of a destination folder (none: the file stays where it is), under the current folder names.
    QString group(const std::optional<FileUrl> &destination) const;
    const std::optional<FileUrl> &hoveredFile() const { return m_hoveredFile; }
    void setHoveredFile(const std::optional<FileUrl> &value) { m_hoveredFile = value; }
    // The card whose panel is open, and the card the keys focus; the window's change of page closes both.
    const std::optional<QString> &openGroup() const { return m_openGroup; }
    void setOpenGroup(const std::optional<QString> &value);
    const std::optional<QString> &focusedCard() const { return m_focusedCard; }
    void setFocusedCard(const std::optional<QString> &value);
    // Runs `change` so that the signals it emits carry the named spring of the look.
    void withSpring(const char *spring, const std::function<void()> &change) const
    {
        m_sources.withSpring(spring, change);
    }

    // Editing proposals before a sort: each change reaches the page at once, becomes a lesson and is kept on disk
    // for the file (UserEdits), so that the page shows it again after a restart.
    void skip(const Proposal &proposal, const FileUrl &folder);
    void rename(const Proposal &proposal, const QString &name, const FileUrl &folder);
    // True when at least one file changed card (a drop's result).
    bool move(const QList<FileUrl> &files, const QString &card, const FileUrl &folder);
    void teach(const Proposal &proposal, FileCategory category, const FileUrl &folder);
    // Whether any folder page holds a proposal for the file.
    bool isWaiting(const FileUrl &file) const;
    // Until when a drag that started inside the application counts as under way.
    const std::optional<QDateTime> &draggingInside() const { return m_draggingInside; }
    void setDraggingInside(const std::optional<QDateTime> &value) { m_draggingInside = value; }

signals:
    void statesChanged();
    // One folder's state changed (or went); `statesChanged` follows.
    void stateChanged(const pellam::FileUrl &folder);
    void scansChanged();
    void openGroupChanged();
    void focusedCardChanged();
    // A scan of the folder begins (not one passed over because the folder scans already).
    void scanStarting(const pellam::FileUrl &folder, bool onlyNew);
    // The folder's reading ended with every file answered and its occasions gathered.
    void readingEnded(const pellam::FileUrl &folder);
    // The user left the file at `path` alone.
    void leftAlone(const QString &path);
    // The user gave the proposal's file a kind.
    void kindTaught(const pellam::Proposal &proposal, pellam::FileCategory category);
    // The user kept a file's own name for a file of that kind.
    void nameKept(pellam::FileCategory category);

private:
    // The folder's state changed in place: its observers are told, then those of all states.
    void tellState(const FileUrl &folder);

    struct Reading;
    struct ScanRequest
    {
        FileUrl folder;
        bool onlyNew = false;
        int limit = 0;
        std::optional<QDateTime> cutOff;
        std::optional<QSet<FileUrl>> changed;
    };
    static QCoro::Task<> scanTask(QPointer<FolderPages> pages, ScanRequest request, CancelToken stop);
    void read(const FileUrl &folder, const FolderScan::Outcome &listed, bool onlyNew, const QSet<FileUrl> &arriving);
    void startReading(const FileUrl &folder, const QList<FileUrl> &files, const QList<FileUrl> &searchList);
    static QCoro::Task<> readTask(QPointer<FolderPages> pages, std::shared_ptr<Reading> reading);
    void recordAnswer(Reading &reading, const FileUrl &file, const Proposal &proposal);
    void flushIfDue(Reading &reading);
    void flush(Reading &reading);
    QList<FileUrl> stillUnanswered(const Reading &reading) const;
    static QCoro::Task<> gatherOccasions(QPointer<FolderPages> pages, FileUrl folder);
    void endReading(const FileUrl &folder);

    // The user's kept word on each newly read proposal of the folder: its kind and its name.
    void takeUserEdits(QList<Proposal> &proposals, FolderState &state, const FileUrl &folder) const;

    Sources m_sources;
    std::unique_ptr<UserEdits> m_userEdits;
    QHash<FileUrl, FolderState> m_states;
    std::unordered_map<FileUrl, std::unique_ptr<FlightDeck>> m_decks;
    std::optional<FileUrl> m_hoveredFile;
    std::optional<QString> m_openGroup;
    std::optional<QString> m_focusedCard;
    std::optional<QDateTime> m_draggingInside;
    // Last: they go first, and the tasks with them, while everything the tasks touch still stands.
    std::unordered_map<FileUrl, TaskHandle> m_scans;
    std::unordered_map<FileUrl, TaskHandle> m_lookAgain;
};

} // namespace pellam
