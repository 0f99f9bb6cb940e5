// Rules offered from what the user keeps doing by hand: gathering them, adding one to the rules, refusing one.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/Habits.h"
#include "Understanding/KeyDetails.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pellam {

class LessonsKeeping;
class Preferences;
class UserDefaults;

// Made and owned by the model over what it reads, which outlives it; main thread only. It keeps nothing of its own:
// the counts of kept names ("keptNames") and the refused rules
// ("dismissedRules") live in the profile's preferences, the rules in the settings, the papers' key details in the
// model's cache. Nothing fails here: a stored value of another shape counts as empty, a paper that can't be read
// gives empty details.
class Suggestions : public QObject
{
    Q_OBJECT

public:
    // How many of the newest entries are looked at for the senders of invoices and receipts.
    static constexpr qsizetype sendersLookedAt = 300;

    // What the suggestions are gathered from; the functions are called on the main thread.
    struct Sources
    {
        std::function<QList<HistoryEntry>()> history;
        Preferences &preferences;
        const LessonsKeeping &lessonsKeeping;
        // The profile's preferences file.
        std::shared_ptr<UserDefaults> defaults;
        // The key details the model keeps, and the reading of a file's into them (never failing).
        std::function<const QHash<FileUrl, KeyDetails> &()> detailCache;
        std::function<QCoro::Task<KeyDetails>(FileUrl file)> details;
    };

    explicit Suggestions(Sources sources);

    // The suggestions of the engine (Habits::suggestions) over the history, the kept names, the refused rules, the
    // rules, the lessons and the folder names of the settings. First makes sure the key details of the invoices and
    // receipts among the newest entries are in the model's cache, reading the missing ones one after another away
    // from the main thread; the rest is read after those waits. Resumes on the main thread; an empty list when the
    // model goes meanwhile.
    QCoro::Task<QList<RuleSuggestion>> ruleSuggestions();
    // The suggestion's rule joins the end of the settings' rules, switched on, in one change of the settings (saved,
    // and taking effect like an edit of the rules).
    void adopt(const RuleSuggestion &suggestion);
    // The suggestion's rule text joins "dismissedRules", so it is never offered again.
    void dismiss(const RuleSuggestion &suggestion);

    // The stored counts per kind: nothing when the stored value is not an object of whole numbers; keys that are no
    // kind are left out.
    static QHash<FileCategory, int> keptNames(const std::optional<QByteArray> &stored);
    // Counts that the user kept a file's own name for a file of that kind.
    void noteKeptName(FileCategory category);
    // The stored refused texts; none when the value is missing or not a list of texts.
    QSet<QString> dismissedRules() const;

private:
    QList<RuleSuggestion> gathered() const;

    Sources m_sources;
};

} // namespace pellam
