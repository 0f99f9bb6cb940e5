/*
 * Turns menu choices into calls on the model or on a set of replaceable functions, which stand for
 * what reaches outside it: opening links, the update check, the tour and quitting. Two values are
 * kept for the window, the update check's answer and whether the last sort can be undone, and each
 * signals only when it really changes. The second is worked out anew whenever the page, the
 * history or the running undos change.
 */
#include "Shell/AppCommands.h"

#include "Look/AppLogging.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Lesson.h"
#include "Model/Navigation.h"
#include "Model/SidebarItem.h"
#include "Model/Undoing.h"
#include "Model/WatchedFolders.h"
#include "Shell/Project.h"
#include "Shell/Updates.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrlQuery>

namespace pellam {

AppCommands::Services AppCommands::Services::standard(AppModel &model)
{
    // The tour's function holds the model by reference, so the model must outlive these services.
    return Services{.open = &QDesktopServices::openUrl,
                    .checkForUpdates = [] { return Updates::shared().checkForUpdates(); },
                    .startTour = [&model] { model.lesson().startTour(); },
                    .quit = &QCoreApplication::quit};
}

AppCommands::AppCommands(AppModel &model, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_services(std::move(services))
{
    connect(&model.navigation(), &Navigation::selectionChanged, this, &AppCommands::updateCanUndoLastSort);
    connect(&model.historyKeeping(), &HistoryKeeping::historyChanged, this, &AppCommands::updateCanUndoLastSort);
    connect(&model.undoing(), &Undoing::undoingChanged, this, &AppCommands::updateCanUndoLastSort);
    // Sets the first value, since none of the three signals need have fired by now.
    updateCanUndoLastSort();
}

void AppCommands::checkForUpdates()
{
    // The returned task is dropped on purpose: the coroutine runs on by itself and the menu
    // doesn't wait.
    awaitUpdateAnswer(this, m_services.checkForUpdates());
}

// Static, with a guarded pointer in place of `this`: the window may close and take this object
// along while the check is still under way. The pointer is therefore tested after the wait, not
// before it.
QCoro::Task<> AppCommands::awaitUpdateAnswer(QPointer<AppCommands> self, QCoro::Task<QString> asked)
{
    const QString answer = co_await std::move(asked);
    if (self && !answer.isEmpty())
        self->setUpdateAnswer(answer);
}

void AppCommands::dismissUpdateAnswer()
{
    setUpdateAnswer(QString());
}

void AppCommands::setUpdateAnswer(const QString &answer)
{
    // The same answer twice in a row sends no signal unless it was dismissed in between, as
    // dismissing sets it to empty.
    if (answer == m_updateAnswer)
        return;
    m_updateAnswer = answer;
    emit updateAnswerChanged();
}

void AppCommands::quit()
{
    m_services.quit();
}

void AppCommands::openSettings()
{
    m_model.navigation().showSettings(std::nullopt);
}

void AppCommands::takeTheTour()
{
    m_services.startTour();
}

void AppCommands::openWebsite()
{
    open(QUrl(QString::fromLatin1(Project::website)));
}

void AppCommands::emailSupport()
{
    QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(Project::supportAddress));
    // Built as a query so that characters with a meaning in a link are encoded in the subject.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(Project::name));
    mail.setQuery(query);
    open(mail);
}

void AppCommands::undoLastSort()
{
    // The page is looked at again here and not taken from `m_canUndoLastSort`; folder() is read
    // only once the page is known to be a folder's.
    const SidebarItem &page = m_model.navigation().selection();
    if (page.kind() == SidebarItem::Page::folder)
        m_model.undoing().undoLastSort(page.folder());
}

void AppCommands::updateCanUndoLastSort()
{
    const SidebarItem &page = m_model.navigation().selection();
    // The order matters: folder() is asked for only on a folder's page, and any other page gives
    // false.
    const bool can = page.kind() == SidebarItem::Page::folder && m_model.undoing().canUndoLastSort(page.folder());
    if (can == m_canUndoLastSort)
        return;
    m_canUndoLastSort = can;
    emit canUndoLastSortChanged();
}

void AppCommands::toggleCommandBar()
{
    // The change is made inside the function handed over, so that it falls under the spring; the
    // value is read there too, at the moment it is flipped.
    m_model.withSpring("snap",
                       [this] { m_model.navigation().setCommandBarShown(!m_model.navigation().commandBarShown()); });
}

void AppCommands::goToFirstFolder()
{
    if (!m_model.watchedFolders().folders().isEmpty())
        m_model.navigation().setSelection(SidebarItem::folderPage(m_model.watchedFolders().folders().first()));
}

void AppCommands::goTo(const QString &page)
{
    // An unknown name gives no value. "folder" is a real page but is turned away, since a name
    // alone doesn't say which folder.
    const std::optional<SidebarItem::Page> kind = SidebarItem::Page::fromRawValue(page);
    if (kind && *kind != SidebarItem::Page::folder)
        m_model.navigation().setSelection(SidebarItem::page(*kind));
}

void AppCommands::open(const QUrl &url)
{
    // A failure goes no further than the log; the commands that call this have no result to give
    // back.
    if (!m_services.open(url))
        qCWarning(logShell) << "The desktop didn't open" << url.toString();
}

} // namespace pellam
