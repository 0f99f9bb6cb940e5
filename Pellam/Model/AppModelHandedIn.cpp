// Files handed in from outside, and sorting at once.
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"

#include "Look/Thumbnails.h"
#include "Model/OccasionFolder.h"

#include "Async/Async.h"
#include "Files/FileInspector.h"
#include "Foundation/Logging.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace pellam {

namespace {

// A sort at once waits for every answer, however long the engine takes.
constexpr double noLimit = std::numeric_limits<double>::infinity();

// Only what the file system calls a folder is one; a URL that can't be examined is taken for a file.
bool isFolder(const FileUrl &url)
{
    return QFileInfo(url.path()).isDir();
}

// One fresh proposal per file, one file after another, sharpened when its first answer asks for it.
QCoro::Task<QList<Proposal>> freshProposals(std::shared_ptr<const NamingEngine> engine, QList<FileUrl> files)
{
    QList<Proposal> proposals;
    for (const FileUrl &file : std::as_const(files)) {
        const FileUrl folder = file.parent();
        Proposal proposal = co_await engine->firstAnswer(file, folder, noLimit, CancelToken());
        if (proposal.sharpens)
            proposal = co_await engine->sharpened(std::move(proposal), folder, noLimit);
        proposals.append(std::move(proposal));
    }
    co_return proposals;
}

// Occasions are asked for folder by folder, with that folder's proposals in order. A name becomes one cleaned
// folder inside that folder's "Events", given to the first proposal of its file; a name that cleans to nothing is
// passed over.
QCoro::Task<QList<Proposal>> withOccasions(QPointer<AppModel> model, QList<Proposal> proposals)
{
    QList<FileUrl> folders;
    QHash<FileUrl, QList<Proposal>> groups;
    for (const Proposal &proposal : std::as_const(proposals)) {
        const FileUrl folder = proposal.original().parent();
        if (!groups.contains(folder))
            folders.append(folder);
        groups[folder].append(proposal);
    }
    for (const FileUrl &folder : std::as_const(folders)) {
        const QHash<FileUrl, QString> names = co_await model->occasions(groups.value(folder));
        if (!model)
            co_return proposals;
        for (auto name = names.cbegin(); name != names.cend(); ++name) {
            const auto destination = occasionFolder(folder, name.value());
            const auto first = std::find_if(proposals.begin(), proposals.end(), [&](const Proposal &proposal) {
                return proposal.original() == name.key();
            });
            if (!destination || first == proposals.end())
                continue;
            first->destinationFolder = destination;
            first->occasion = destination->fileName();
        }
    }
    co_return proposals;
}

// Nobody waits for a hand-in's sort; what it could not sort reaches the user.
QCoro::Task<> sortHandedIn(QPointer<AppModel> model, QList<FileUrl> files)
{
    const AppModel::SortedNow done = co_await model->sortNow(std::move(files));
    if (!model)
        co_return;
    if (const auto told = UndoReport::notSorted(done.failed))
        model->setMessage(*told);
}

} // namespace

void AppModel::reviewWaitingChanges()
{
    for (const FileUrl &folder : std::as_const(m_folders)) {
        if (m_states.value(folder).proposals.isEmpty())
            continue;
        showWindow(SidebarItem::folderPage(folder));
        setReviewing(folder);
        return;
    }
}

void AppModel::setReviewing(const std::optional<FileUrl> &value)
{
    assign(m_reviewing, value, &AppModel::reviewingChanged);
}

void AppModel::setChecking(const std::optional<FileUrl> &value)
{
    assign(m_checking, value, &AppModel::checkingChanged);
}

// The folders first, each watched once and shown, the last one staying on screen; then the window, once. Files
// alone leave the window where it is.
void AppModel::receive(const QList<FileUrl> &urls)
{
    QList<FileUrl> files;
    bool folderHandedIn = false;
    for (const FileUrl &url : urls) {
        if (!isFolder(url)) {
            files.append(url);
            continue;
        }
        folderHandedIn = true;
        if (!m_folders.contains(url))
            setFolders(m_folders + QList<FileUrl>{url});
        setSelection(SidebarItem::folderPage(url));
        if (!m_states.contains(url))
            scan(url, false);
    }
    if (folderHandedIn)
        showWindow(std::nullopt);
    if (!files.isEmpty())
        sortHandedIn(QPointer<AppModel>(this), std::move(files));
}

// The listing runs off the main thread; a folder that can't be listed, or a code project, has nothing to sort.
QCoro::Task<AppModel::SortedNow> AppModel::sortNow(FileUrl folder)
{
    const QPointer<AppModel> model(this);
    QList<FileUrl> files = co_await onPool([folder] {
        try {
            return FileInspector::candidates(folder, QDateTime::currentDateTimeUtc());
        } catch (const std::exception &error) {
            qCInfo(logFiles) << "Nothing sorted at once in" << folder.path() << error.what();
            return QList<FileUrl>();
        }
    });
    if (!model)
        co_return SortedNow();
    co_return co_await model->sortNow(std::move(files));
}

// Nothing of a folder page is used: no preflight, no show, no sound. A file gone before its turn is passed over
// silently; any other failure is kept for the caller, and one the move journal refuses ends the run, since every
// later move would fail alike. Each file stays within its own folder.
QCoro::Task<AppModel::SortedNow> AppModel::sortNow(QList<FileUrl> files)
{
    const QPointer<AppModel> model(this);
    // Cancelled with the model: the moves stop after the file in hand.
    const CancelToken stop = m_sortWaits;
    QList<Proposal> proposals = co_await freshProposals(engine(), files);
    if (!model)
        co_return SortedNow();
    proposals = co_await withOccasions(model, std::move(proposals));
    if (!model)
        co_return SortedNow();
    proposals.removeIf([](const Proposal &proposal) { return !proposal.changesSomething(); });
    const auto outcomes = MoveRun{proposals, QUuid::createUuid(), preferences().settings(), FileUrl(), {}}.start(stop);
    SortedNow done;
    QList<Island::Sorted> sorted;
    while (const std::optional<MoveRun::Outcome> outcome = co_await outcomes->next(stop)) {
        if (!model)
            co_return done;
        const FileUrl file = outcome->proposal.original();
        if (outcome->applied) {
            const HistoryEntry &entry = outcome->applied->entry;
            historyKeeping().setHistory(historyKeeping().history() + QList<HistoryEntry>{entry});
            Thumbnails::shared().moved(file, entry.to);
            sorted.append({entry, outcome->proposal.category});
            if (outcome->applied->sourceKept)
                done.failed.append({file, std::make_exception_ptr(*outcome->applied->sourceKept)});
        } else if (!outcome->missing()) {
            done.failed.append({file, outcome->failure});
        }
    }
    if (!model || sorted.isEmpty())
        co_return done;
    done.sorted = int(sorted.size());
    sortedNow(sorted, files);
    co_return done;
}

// Once per run that moved anything: the index, one history save, the occasion covers, the island, and the pages of
// the files' folders read again.
void AppModel::sortedNow(const QList<Island::Sorted> &sorted, const QList<FileUrl> &files)
{
    refreshIndexSoon(std::chrono::seconds(2));
    historyKeeping().saveHistory();
    QList<HistoryEntry> entries;
    for (const Island::Sorted &one : sorted)
        entries.append(one.entry);
    coverOccasions(entries);
    if (preferences().showsIsland())
        m_services.island->show(sorted);
    QSet<FileUrl> rescanned;
    for (const FileUrl &file : files) {
        const FileUrl folder = file.parent();
        if (m_states.contains(folder) && !rescanned.contains(folder)) {
            rescanned.insert(folder);
            scan(folder, false);
        }
    }
}

} // namespace pellam
