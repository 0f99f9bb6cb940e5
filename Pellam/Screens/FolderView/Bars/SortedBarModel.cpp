// The sorted bar's sentence, its rise after a sort and its countdown.
#include "Screens/FolderView/Bars/SortedBarModel.h"
#include "Model/Undoing.h"

#include "Async/Async.h"
#include "Look/AppLogging.h"
#include "Look/Localized.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/Board.h"
#include "Screens/FolderView/Page/TopBarText.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {} // namespace

SortedBarModel::SortedBarModel(QObject *parent)
    : SortedBarModel([](std::chrono::milliseconds duration, CancelToken token) { return sleep(duration, token); },
                     parent)
{}

SortedBarModel::SortedBarModel(Pause pause, QObject *parent) : QObject(parent), m_pause(std::move(pause)) {}

SortedBarModel::~SortedBarModel()
{
    m_countdown.cancel();
}

// Each group counts once, however many files went there: files in A, A and B give 2. The card is
// built only to ask isFolder, so this count follows the same rule as the top bar's ready line.
int SortedBarModel::folderCount(const QList<SortedFile> &sorted)
{
    QSet<QString> groups;
    for (const SortedFile &file : sorted) {
        if (CardModel{file.group, {}, {}}.isFolder())
            groups.insert(file.group);
    }
    return int(groups.size());
}

QString SortedBarModel::sentence(const QList<SortedFile> &sorted)
{
    const int folders = folderCount(sorted);
    // With no folder or just one, the folder part is dropped: 5 files into 1 folder read "Sorted 5
    // files".
    if (folders < 2)
        return TopBarText::counted(sorted.size(), u"Sorted %lld files"_s);
    const QString text = localized(u"Sorted %lld files into %lld folders"_s);
    // Both marks look alike, so only the order tells them apart: the inner call fills the file
    // count, the outer one the folder count.
    return TopBarText::fill(TopBarText::fill(text, u"%lld"_s, TopBarText::number(sorted.size())), u"%lld"_s,
                            TopBarText::number(folders));
}

bool SortedBarModel::visible(bool shown, const FolderState &state)
{
    return shown && !state.sorted.isEmpty() && !state.sorting;
}

void SortedBarModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        // Only sorts that finish from now on raise the bar.
        m_sortsFinished = now.sortRuns().sortsFinished();
        return QList{connect(&now, &FolderViewModel::changed, this, &SortedBarModel::changed),
                     connect(&now.sortRuns(), &SortRuns::sortsChanged, this, &SortedBarModel::sortsChanged)};
    });
    if (!repointed)
        return;
    // The bar goes down before the restart, which reads the shown flag: the old page's countdown
    // is cancelled and no new one begins.
    setShown(false);
    restartCountdown();
    emit pageChanged();
    emit changed();
}

void SortedBarModel::setHovering(bool hovering)
{
    // Without this, a repeated report of the same state would start the countdown afresh.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit hoveringChanged();
    restartCountdown();
}

void SortedBarModel::undo()
{
    if (m_page)
        m_page->undoing().undoLastSort(m_page->folder());
    setShown(false);
}

void SortedBarModel::showFolder()
{
    if (!m_page)
        return;
    // The fallback is xdg-open, which would start the handler of a file put where the folder was.
    if (!QFileInfo(m_page->folder().path()).isDir()) {
        qCWarning(logScreens) << "not shown: the folder" << m_page->folder().path() << "is gone";
        return;
    }
    FileManager::showFolder(m_page->folderUrl(), m_page->services().fileManager);
}

// The countdown is left running. If it reaches its end, lowering a bar that is already down does
// nothing; if a sort finishes first, restartCountdown cancels it.
void SortedBarModel::dismiss()
{
    setShown(false);
}

QString SortedBarModel::undoLabel()
{
    return localized(u"Undo"_s);
}

QString SortedBarModel::undoHelp()
{
    return localized(u"Put every file back where it was, with its old name (Ctrl+Alt+Z)"_s);
}

QString SortedBarModel::showLabel()
{
    return localized(u"Show in File Manager"_s);
}

QString SortedBarModel::showHelp()
{
    return localized(u"Open the folder, to see where everything went"_s);
}

QString SortedBarModel::dismissLabel()
{
    return localized(u"Dismiss"_s);
}

// The signal also comes when a sort starts, so the count of finished sorts decides: going from 2
// to 3 raises the bar, staying at 2 does nothing.
void SortedBarModel::sortsChanged()
{
    const int finished = m_page->sortRuns().sortsFinished();
    if (finished == m_sortsFinished)
        return; // a sort started
    m_sortsFinished = finished;
    setShown(true);
    // Needed even when the bar is already up: setShown then returns early, and the new sort would
    // be left with the rest of the old countdown.
    restartCountdown();
}

void SortedBarModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
    // The visible property depends on the shown flag but is announced by this signal, not by
    // shownChanged.
    emit changed();
}

void SortedBarModel::restartCountdown()
{
    m_countdown.cancel();
    // The old task keeps the cancelled token, so the next countdown needs one of its own.
    m_countdown = CancelToken();
    m_counting = m_shown && !m_hovering;
    if (!m_counting)
        return;
    emit countdownStarted();
    runCountdown(m_countdown);
}

void SortedBarModel::runCountdown(CancelToken token)
{
    // The lambda captures nothing: it is a temporary that is gone after this statement, while its
    // parameters live on in the coroutine. The QPointer lets the task notice that the model was
    // destroyed during the wait.
    [](QPointer<SortedBarModel> bar, Pause pause, CancelToken token) -> QCoro::Task<> {
        const bool ended = co_await pause(countdown, token);
        // A cancelled countdown never lowers the bar: a newer one, or the pointer, holds it.
        if (!ended || token.isCancelled() || !bar)
            co_return;
        // Cleared before the bar is lowered, so whoever reacts to the signals from setShown
        // already finds that no countdown is waiting.
        bar->m_counting = false;
        bar->setShown(false);
    }(QPointer<SortedBarModel>(this), m_pause, std::move(token));
}

bool SortedBarModel::visibleNow() const
{
    return m_page && visible(m_shown, m_page->state());
}

QString SortedBarModel::sentenceNow() const
{
    return m_page ? sentence(m_page->state().sorted) : QString();
}

} // namespace pellam
