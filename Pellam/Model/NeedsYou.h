// What needs the user, over the model: the home page's suggestions, the sidebar's count of them and their buttons.
#pragma once

#include "Model/FolderState.h"
#include "Model/Nudges.h"
#include "Model/SearchParts.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <functional>

namespace pellam {

class CleanUp;
class Navigation;
class Preferences;

// Made and owned by the model over what it reads, which outlives it; main thread only. It keeps no list: every call
// builds the suggestions afresh from its sources (Nudges::list), with their clock and the user's calendar. It owns
// the badge's last count and the one timer that reads it again. What a button or a gathering asks of the pages, the
// viewer and the rules it announces by signal, for the model to connect. Nothing fails here: a nudge whose folder is
// no longer watched does nothing.
class NeedsYou : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int nudgeCount READ nudgeCount NOTIFY changed)

public:
    // What the suggestions are made of, read afresh at every call; the functions are called on the main thread.
    struct Sources
    {
        // The settings read, and switched to automatic sorting by a button.
        Preferences &preferences;
        // The page shown and the Settings window, which buttons ask for.
        Navigation &navigation;
        // The clean-up suggestions and similar photos, and their search.
        CleanUp &cleanUp;
        std::function<QList<HistoryEntry>()> history;
        // The papers' key details the model keeps.
        std::function<const QHash<FileUrl, KeyDetails> &()> detailCache;
        // The watched folders, in the user's order.
        std::function<QList<FileUrl>()> watchedFolders;
        // The folder pages' states, and the proposals waiting over all of them.
        std::function<const QHash<FileUrl, FolderState> &()> pages;
        std::function<int()> waitingCount;
        std::function<ModelStatus()> modelStatus;
        std::function<QDateTime()> now;
        // Reads the key details of the newest papers into `detailCache`; never fails.
        std::function<QCoro::Task<>()> readRecentPaperwork;
    };

    explicit NeedsYou(Sources sources);

    // What the rules read, taken from the sources now.
    Nudges::Inputs inputs() const;
    // The suggestions with `rules` (the page's rule suggestions; the badge passes none), urgent ones first.
    QList<Nudge> nudges(const QList<RuleSuggestion> &rules) const;
    // The number of suggestions without rule suggestions, for the sidebar's badge (Nudges::Badge). A count kept from
    // less than 2 s ago answers for changed inputs; then one more read is due when the 2 s are up, and `changed`
    // tells the readers so.
    int nudgeCount();
    // Whether a changed count is held back until its 2 s are up.
    bool holdsBackCount() const { return m_recount.isActive(); }
    // Brings what the suggestions are made of up to date, whichever page shows: the watched folders never read are
    // asked to be read (`readAsked`), clean-up is looked for and the newest papers' key details are read; then
    // `changed`. The sources outlive the wait.
    QCoro::Task<> gather();
    // The nudge's button: a folder's page, the file in the viewer (`previewAsked`), the rule added (`adoptAsked`),
    // the clean-up page, auto-sort switched on, or the Settings window at its naming pane.
    void act(const Nudge &nudge);

signals:
    // What the suggestions are made of changed (the model connects the history, the folders and their pages,
    // clean-up, similar photos, the settings, the language model's status), or a count held back is due: read them
    // again. The papers' key details are not followed; they show at the next read.
    void changed();
    // A watched folder without a page is to be read for one.
    void readAsked(const pellam::FileUrl &folder);
    // The file is to be shown in the viewer.
    void previewAsked(const pellam::FileUrl &file);
    // The suggested rule is to join the rules.
    void adoptAsked(const pellam::RuleSuggestion &suggestion);

private:
    Sources m_sources;
    Nudges::Badge m_badge;
    QTimer m_recount;
};

} // namespace pellam
