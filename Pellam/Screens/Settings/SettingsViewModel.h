// The settings window's rules: which pane it shows and how a request from elsewhere selects one, the tabs and their
// segments, and the engine settings its panes edit, each change one write. SettingsView.qml binds to these and draws.
#pragma once

#include "Screens/Settings/SettingsPane.h"
#include "Screens/Settings/SettingsRecord.h"

#include "Look/RowList.h"
#include "Model/SuggestedRulesList.h"

#include "Foundation/FileUrl.h"
#include "Reading/Media/SpeechLanguages.h"

#include <QObject>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pellam {

class Consent;
class FileManagerReach;
class HistoryKeeping;
class IndexedSearch;
class LanguageModelStatus;
class LessonsKeeping;
class LoginStart;
class Navigation;
class Preferences;
class Suggestions;
class UserDefaults;
class WatchedFolders;

// Made by the shell with the window, over the model's parts, which must outlive it; main thread only. It keeps the
// selected pane and the rows of the rule list; the settings themselves live only in the model's preferences. Every
// write of the settings goes through the preferences' one setter, so the model's change road runs once per write, equal
// or not, and `settingsChanged` is emitted once with the settings as they were before; a change made elsewhere is
// passed on the same way. Nothing here fails: an edit of a rule that is gone, or that changes nothing, writes
// nothing.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsViewModel)
    QML_UNCREATABLE("The settings window's rules belong to the shell")
    // The selected pane's name; a name that is no pane is not taken.
    Q_PROPERTY(QString pane READ paneName WRITE setPaneName NOTIFY paneChanged)
    // The value of the tab that shows the pane.
    Q_PROPERTY(QString tab READ tabName NOTIFY paneChanged)
    // Each tab: label, symbol, value and segments (title and pane each), the texts in the interface's language.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(pellam::SettingsRecord settings READ settings WRITE setSettings NOTIFY settingsChanged)
    // One row per rule, keyed by its id: ruleId, text, isOn, summary, kinds (case names), kindsTitle, action, folder.
    Q_PROPERTY(pellam::RowList *rules READ rules CONSTANT)
    // The kinds a rule can be given from its menu: value and label of every kind but "other", in the kinds' order.
    Q_PROPERTY(QVariantList ruleKinds READ ruleKinds CONSTANT)
    // The rules offered from what the user does; one adopted joins the end of the list.
    Q_PROPERTY(pellam::SuggestedRulesList *suggested READ suggested CONSTANT)
    // The window is never shorter: the tabs and a few rows of a pane.
    Q_PROPERTY(int minimumHeight READ minimumHeight CONSTANT)

public:
    // The parts of the application model the window and its panes read.
    struct Parts
    {
        Preferences &preferences;
        Suggestions &suggestions;
        Navigation &navigation;
        WatchedFolders &watchedFolders;
        LessonsKeeping &lessonsKeeping;
        LanguageModelStatus &modelStatus;
        // The preferences file, for the keys no part keeps.
        std::shared_ptr<UserDefaults> defaults;
        HistoryKeeping &historyKeeping;
        Consent &consent;
        LoginStart &loginStart;
        FileManagerReach &fileManager;
        // The index whose state the search pane shows; none shows an empty index.
        IndexedSearch *index;
        // Empties the search index and reads everything again.
        std::function<void()> rebuildIndex;
        // Where the application keeps its files, which the Privacy pane shows.
        FileUrl supportFolder;
        // Shows a file or folder selected in the desktop's file manager.
        std::function<void(const QUrl &)> showItem;
        // What the panes reach beyond the model: the shell gives the desktop's, tests their own.
        std::function<void()> showSample;
        std::function<void()> previewSounds;
        // Whether the desktop tells when Do Not Disturb is on.
        std::function<bool()> focusReadable;
        std::function<QCoro::Task<QList<SpeechLanguages::Language>>()> languages;
        std::function<QCoro::Task<>(QString locale, std::function<void(double)> progress)> download;
        // The desktop ids of the applications that can open folders, the default first.
        std::function<QStringList()> folderApplications;
        // The project's version ("" reads as "1.0") and the mailbox of its support.
        QString version;
        QString supportAddress;
    };

    explicit SettingsViewModel(Parts parts, QObject *parent = nullptr);

    static constexpr int shortest = 320;
    // Room left above and below the window on a screen too short for it.
    static constexpr int screenMargin = 60;

    // The height the window opens at: `wanted`, the whole of its tallest pane, within the screen's free height (none
    // known: 0 or less) less the margin, and never below the shortest.
    Q_INVOKABLE static int openingHeight(int wanted, int screen);
    int minimumHeight() const { return shortest; }

    SettingsPane pane() const { return m_pane; }
    void setPane(SettingsPane pane);
    QString paneName() const { return m_pane.rawValue(); }
    void setPaneName(const QString &name);
    QString tabName() const { return m_pane.tab().rawValue(); }
    QVariantList tabs() const;
    SettingsRecord settings() const;
    // One write of the whole record. Switching on the naming from the calendar goes through the preferences' own
    // call, which asks for the calendar outside a test profile.
    void setSettings(const SettingsRecord &value);
    RowList *rules() { return &m_rules; }
    QVariantList ruleKinds() const;
    SuggestedRulesList *suggested() { return &m_suggested; }

    // The pane a request names, when it names one, becomes the pane and the request is cleared; any other request
    // stays as it is. Run at start and on every request.
    void honourRequest();
    // The pane the tab's switcher shows: the selected pane when the tab has it, else the tab's first.
    Q_INVOKABLE QString shownIn(const QString &tab) const;

    // The rule list, one write each.
    void appendRule(const Rule &rule);
    // Moves the rules at `offsets` (before removal) to before the rule now at `to` (the end when it is the count),
    // keeping their order; offsets out of range are passed over.
    Q_INVOKABLE void moveRules(const QList<int> &offsets, int to);
    // Removes every rule with that id.
    Q_INVOKABLE void removeRules(const QString &id);
    // The stored rule with the same id becomes `rule`; nothing when none has it.
    void replaceRule(const Rule &rule);
    // Applies `edit` to the rule with that id; writes only when the rule changes.
    void changeRule(const QUuid &id, const std::function<void(Rule &)> &edit);

    // The edits of a rule row, through changeRule.
    Q_INVOKABLE void setRuleOn(const QString &id, bool on);
    Q_INVOKABLE void setRuleKind(const QString &id, const QString &kind, bool chosen);
    Q_INVOKABLE void setRuleAction(const QString &id, const QString &action);
    // The editor's four texts stored together.
    Q_INVOKABLE void saveRule(const QString &id, const QString &words, const QString &extensions, const QString &places,
                              const QString &folder);
    // The editor's four texts for the rule: words, extensions, places, folder; empty texts when it is gone.
    Q_INVOKABLE QVariantMap loadRule(const QString &id) const;

    const Parts &parts() const { return m_parts; }

signals:
    void paneChanged();
    void settingsChanged(const pellam::SettingsRecord &previous);

private:
    void write(const PellamSettings &value);
    void writeRules(const QList<Rule> &rules);
    void passOnOutsideChange();
    void fillRules();

    Parts m_parts;
    SettingsPane m_pane = SettingsPane::general;
    RowList m_rules;
    SuggestedRulesList m_suggested;
    // The settings as last announced, the previous value of a change made elsewhere.
    PellamSettings m_announced;
    bool m_writing = false;
};

} // namespace pellam
