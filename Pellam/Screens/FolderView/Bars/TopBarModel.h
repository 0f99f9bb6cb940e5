// The head of a folder's page: its phase, title, status line and the buttons of that phase.
#pragma once

#include "Model/FolderState.h"
#include "Records/HistoryEntry.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Page/PageLink.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace pellam {

// The rules are static and pure (any thread); an instance serves TopBar.qml on the main thread over the page it is
// given, which must outlive it or be cleared first. It keeps nothing of its own: every value is worked out again from
// the folder's state, the board and the history whenever the page or the history changes. Nothing fails here: a date
// ICU can't phrase is shown in the locale's short form, with one log line.
class TopBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::FolderViewModel *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    Q_PROPERTY(QString titleTemplate READ titleTemplateNow NOTIFY changed)
    Q_PROPERTY(QString folderName READ folderName NOTIFY pageChanged)
    Q_PROPERTY(QString status READ statusNow NOTIFY changed)
    Q_PROPERTY(bool working READ workingNow NOTIFY changed)
    Q_PROPERTY(bool showsSort READ showsSortNow NOTIFY changed)
    Q_PROPERTY(bool showsUndo READ showsUndoNow NOTIFY changed)
    Q_PROPERTY(QString sortLabel READ sortLabelNow NOTIFY changed)
    Q_PROPERTY(bool sortEnabled READ sortEnabledNow NOTIFY changed)
    Q_PROPERTY(bool showsCheck READ showsCheckNow NOTIFY changed)
    Q_PROPERTY(QString checkLabel READ checkLabelNow NOTIFY changed)
    Q_PROPERTY(QString sortHelp READ sortHelp CONSTANT)
    Q_PROPERTY(QString undoLabel READ undoLabel CONSTANT)
    Q_PROPERTY(QString undoHelp READ undoHelp CONSTANT)
    Q_PROPERTY(QString checkHelp READ checkHelp CONSTANT)
    Q_PROPERTY(QString sortShortcut READ sortShortcut CONSTANT)

public:
    enum class Phase { reading, ready, sorting, sorted, pellam, failed };
    Q_ENUM(Phase)
    enum class Action { none, sort, undo };
    Q_ENUM(Action)

    explicit TopBarModel(QObject *parent = nullptr);

    // First match wins: an error, a sort, a read, proposals waiting, files sorted, else the folder is in order.
    static Phase phase(const FolderState &state);
    // Proposals the engine isn't sure of.
    static int unsureCount(const FolderState &state);
    // The title with "%@" where the folder's name goes.
    static QString titleTemplate(Phase phase);
    // The line under the title; `now` dates the idle line.
    static QString status(const FolderState &state, const Board &board, const FileUrl &folder,
                          const QList<HistoryEntry> &history, const QDateTime &now);
    // "12 files into 3 folders · 1 duplicate · improving 4 · 1,234 more after these · 2 not sure".
    static QString readyLine(const FolderState &state, const Board &board);
    // "Nothing waiting", with when a file was last sorted out of `folder` and not put back.
    static QString idleLine(const FileUrl &folder, const QList<HistoryEntry> &history, const QDateTime &now);
    // When a file was last sorted out of `folder` and not put back; nothing when none was.
    static std::optional<QDateTime> lastSorted(const FileUrl &folder, const QList<HistoryEntry> &history);
    // How long the idle line's time holds: a second while it counts seconds, else a minute.
    static std::chrono::milliseconds timeHolds(const QDateTime &sorted, const QDateTime &now);
    // "yesterday", "2 hours ago": `date` against `now` in the current locale, in words.
    static QString relative(const QDateTime &date, const QDateTime &now);
    // Reading, sorting or still looking closer at files.
    static bool working(const FolderState &state);
    static Action action(const FolderState &state);
    static QString sortLabel(const FolderState &state);
    static bool showsCheck(const FolderState &state);
    static QString checkLabel(int unsure);

    FolderViewModel *page() const { return m_page; }
    void setPage(FolderViewModel *page);
    QString folderName() const;

    // The buttons, through the model; each does nothing without a page or when its button isn't shown.
    Q_INVOKABLE void sort();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void check();

    static QString sortHelp();
    static QString undoLabel();
    static QString undoHelp();
    static QString checkHelp();
    static QString sortShortcut() { return QStringLiteral("Ctrl+Return"); }

signals:
    void pageChanged();
    void changed();
    // The Check button asks for the folder's "not sure" questions; the page opens them.
    void checkRequested(const QUrl &folder);

private:
    FolderState stateNow() const;
    Phase phaseNow() const { return phase(stateNow()); }
    QString phaseName() const;
    QString titleTemplateNow() const { return titleTemplate(phaseNow()); }
    QString statusNow() const;
    bool workingNow() const { return working(stateNow()); }
    Action actionNow() const { return action(stateNow()); }
    bool showsSortNow() const { return actionNow() == Action::sort; }
    bool showsUndoNow() const { return actionNow() == Action::undo; }
    QString sortLabelNow() const { return sortLabel(stateNow()); }
    bool sortEnabledNow() const { return phaseNow() == Phase::ready; }
    bool showsCheckNow() const { return showsCheck(stateNow()); }
    QString checkLabelNow() const { return checkLabel(unsureCount(stateNow())); }

    // The idle line's time moves on: `changed` once it says another time. Stopped in every other phase.
    void keepTime();

    PageLink m_page;
    QTimer m_clock;
};

} // namespace pellam
