// The application's one service on the session bus, "com.quillory.app": a second start, scripts and the desktop
// hand the running application their links, paths, file-manager actions and actions through it.
#pragma once

#include "Shell/AppDoors.h"
#include "Shell/Intents.h"

#include "Foundation/FileUrl.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellam {

class AppModel;

// Object "/com/quillory/app", interface "com.quillory.app". Made and claimed by main() before the model, so that two
// starts never both make one; the calls that come before serve() wait for it, and so do their answers. Kept for the
// process; main thread only. A caller on the session bus is the user's own, but every argument is checked:
// paths must be absolute, links are only read, and no hidden, home or system place is sorted, watched or renamed
// (SortablePlaces). A rename at once, which renames without asking, is taken only from this application itself (the
// connection that owns the name) or from a start of the `quillory` command that the file manager made
// (AppDoors::senderOf), since anyone can run the command that hands links over. Bad arguments get an InvalidArgs error
// reply; a refused request gets AccessDenied with the reason, and nothing of it is done; an action that can't run gets
// "com.quillory.app.Error.NeedsValue" (its question) or "com.quillory.app.Error.Failed".
class AppService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quillory.app")

public:
    // An action run on the model.
    using Perform = std::function<QCoro::Task<IntentResult>(AppModel &)>;

    explicit AppService(QObject *parent = nullptr);

    // Registers the object and asks for the name without queueing and without taking it from an owner. False when
    // another process owns the name (or the bus refused); then nothing stays registered.
    [[nodiscard]] bool claim(QDBusConnection bus);
    // From now on the calls go to `doors` and `model`; the ones that waited go first, in their order.
    void serve(AppDoors &doors, AppModel &model);
    // For a process started for one command's answer: once no action is left to answer and `mayEnd` agrees (no
    // window was opened meanwhile), the application quits.
    void endAfterAnswers(std::function<bool()> mayEnd);
    // A sort still unanswered when the application quits is answered with what it moved so far, as the error
    // "com.quillory.app.Error.Stopped" ("Quillory stopped before sorting; nothing was moved." or the files moved).
    void answerStoppedSorts();

    // An action asked for and not answered yet; the first answer sent is the one.
    struct Unanswered
    {
        QDBusConnection bus;
        QDBusMessage call;
        qsizetype recordedBefore = 0; // history entries when it was asked
        bool sorts = false;
        bool sent = false;
    };

public slots:
    void Open(const QStringList &links, const QStringList &paths);
    // Brings the main window forward.
    void Activate();
    // Quits the application, its saves first; the caller is answered before.
    void Quit();
    // A file-manager command: kind "sort", "rename", "rename-now" or "why".
    void Service(const QString &kind, const QStringList &paths);
    // The actions, answered when they end.
    int SortFolder(const QString &folder, QString &dialog);
    int SortDownloads(QString &dialog);
    void FindFiles(const QString &question);

private:
    // The paths when every one is absolute; otherwise the caller gets an error reply and nothing.
    std::optional<QList<FileUrl>> absolutePaths(const QStringList &paths);
    // Who made the call: this application's own connection, the file manager's start of the `quillory` command (the
    // bus daemon tells the caller's process), or anyone else.
    AppDoors::Sender sender() const;
    void whenServing(std::function<void()> call);
    // The caller is answered when the action ends.
    void answerLater(Perform perform, bool withValue, bool sorts = false);
    // The caller is answered once the doors have taken the request, or refused it.
    void answerWhenTaken(std::function<std::optional<QString>()> take);

    // An action's answer was sent.
    void answered(const std::shared_ptr<Unanswered> &call);

    AppDoors *m_doors = nullptr;
    QPointer<AppModel> m_model;
    QList<std::function<void()>> m_waiting;
    QList<std::shared_ptr<Unanswered>> m_unanswered;
    std::function<bool()> m_mayEnd;
};

} // namespace pellam
