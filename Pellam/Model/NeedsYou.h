// What needs the user, over the model: the home page's suggestions, the sidebar's count of them and their buttons.
#pragma once

#include "Model/Nudges.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

namespace pellam {

class AppModel;

// Made and owned by the model, living as long as it; main thread only. It keeps no list: every call builds the
// suggestions afresh from the model (Nudges::list), with the model's clock and the user's calendar. It owns the
// badge's last count and the one timer that reads it again. Nothing fails here: a nudge whose folder is no longer
// watched does nothing.
class NeedsYou : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int nudgeCount READ nudgeCount NOTIFY changed)

public:
    explicit NeedsYou(AppModel &model);

    // What the rules read, taken from the model now.
    Nudges::Inputs inputs() const;
    // The suggestions with `rules` (the page's rule suggestions; the badge passes none), urgent ones first.
    QList<Nudge> nudges(const QList<RuleSuggestion> &rules) const;
    // The number of suggestions without rule suggestions, for the sidebar's badge (Nudges::Badge). A count kept from
    // less than 2 s ago answers for changed inputs; then one more read is due when the 2 s are up, and `changed`
    // tells the readers so.
    int nudgeCount();
    // Brings what the suggestions are made of up to date, whichever page shows: the watched folders never read are
    // scanned, clean-up is looked for and the newest papers' key details are read; then `changed`. The model outlives
    // the wait.
    QCoro::Task<> gather();
    // The nudge's button: a folder's page, the file in the viewer, the rule added, the clean-up page, auto-sort
    // switched on, or the Settings window at its naming pane.
    void act(const Nudge &nudge);

signals:
    // What the suggestions are made of changed (the history, the folders and their pages, clean-up, similar photos,
    // the settings, the language model's status), or a count held back is due: read them again. The papers' key
    // details are not followed; they show at the next read.
    void changed();

private:
    AppModel &m_model;
    Nudges::Badge m_badge;
    QTimer m_recount;
};

} // namespace pellam
