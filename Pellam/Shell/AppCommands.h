// The application's own menu commands: the update check, quitting, the help items, "Undo Last Sort" and the "Go"
// menu.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

namespace pellam {

class AppModel;

// One per main window, made by the shell and handed to the window, whose menu items call it. None of the commands
// brings the window forward except the tour. It keeps the update check's answer while the window says it. Main thread
// only; a link the desktop can't open leaves one log line.
class AppCommands : public QObject
{
    Q_OBJECT
    // What "Check for Updates…" found when no notification could say it; empty otherwise.
    Q_PROPERTY(QString updateAnswer READ updateAnswer NOTIFY updateAnswerChanged)
    // Whether "Undo Last Sort" has anything to put back: on a folder's page whose last sort has a file not yet undone.
    Q_PROPERTY(bool canUndoLastSort READ canUndoLastSort NOTIFY canUndoLastSortChanged)

public:
    struct Services
    {
        // Opens a link with the desktop's default handler.
        std::function<bool(const QUrl &)> open;
        // "Check for Updates…": the answer when no notification took it, else nothing.
        std::function<QCoro::Task<QString>()> checkForUpdates;
        // The one-minute tour from its first step, the main window brought forward.
        std::function<void()> startTour;
        // Ends the application through its quit handling (the saves first).
        std::function<void()> quit;

        // The desktop's handler, the package manager's answer, the model's lesson, and the event loop's end.
        static Services standard(AppModel &model);
    };

    AppCommands(AppModel &model, Services services, QObject *parent = nullptr);

    // The answer comes later: in a notification, else in `updateAnswer`.
    Q_INVOKABLE void checkForUpdates();
    QString updateAnswer() const { return m_updateAnswer; }
    // The window has said the answer.
    Q_INVOKABLE void dismissUpdateAnswer();
    // "Quit Quillory".
    Q_INVOKABLE void quit();
    // The Settings window, on the pane shown last.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void takeTheTour();
    Q_INVOKABLE void openWebsite();
    // A mail to the support address with the product's name as its subject.
    Q_INVOKABLE void emailSupport();
    // On a folder's page, undoes that folder's last sort; on any other page nothing.
    Q_INVOKABLE void undoLastSort();
    bool canUndoLastSort() const { return m_canUndoLastSort; }
    // Shows or hides the command bar with the "snap" spring.
    Q_INVOKABLE void toggleCommandBar();
    // The first watched folder's page; nothing without folders.
    Q_INVOKABLE void goToFirstFolder();
    // The page of that case name ("overview"), as the sidebar's row of that key shows it. A folder page, which needs
    // its folder, and a name that is no page do nothing. Named rather than numbered: QML hands no namespaced enum over.
    Q_INVOKABLE void goTo(const QString &page);

signals:
    void updateAnswerChanged();
    void canUndoLastSortChanged();

private:
    void open(const QUrl &url);
    void setUpdateAnswer(const QString &answer);
    // Follows the page shown, the history and the undos under way.
    void updateCanUndoLastSort();
    static QCoro::Task<> awaitUpdateAnswer(QPointer<AppCommands> self, QCoro::Task<QString> asked);

    AppModel &m_model;
    Services m_services;
    QString m_updateAnswer;
    bool m_canUndoLastSort = false;
};

} // namespace pellam
