// A typed move command carried out: proposals that keep each name, moved as one batch, then the history and the page.
#include "Model/CommandRun.h"

#include "Look/Thumbnails.h"
#include "Model/HistoryKeeping.h"
#include "Model/MoveRun.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/SearchEntry.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"
#include "Model/WatchedRoot.h"

#include <QUuid>

#include <utility>

namespace pellam::CommandRun {

namespace {

// The proposals of one watched root, in hit order.
struct RootMoves
{
    FileUrl root;
    QList<Proposal> proposals;
};

// Consecutive hits under the same root share one run, so the moves keep the hits' order.
QList<RootMoves> movesOf(const FileCommand &command, const QList<SearchHit> &hits, const QList<FileUrl> &folders)
{
    QList<RootMoves> moves;
    for (const SearchHit &hit : hits) {
        const FileUrl &file = hit.item.id;
        const FileUrl root = WatchedRoot::of(file, folders, WatchedRoot::Policy::innermost);
        const FileUrl destination = root.appending(command.folder);
        if (file.parent() == destination)
            continue;
        if (moves.isEmpty() || moves.last().root != root)
            moves.append({root, {}});
        moves.last().proposals.append(Proposal(file, file.fileName(), destination,
                                               hit.item.category.value_or(FileCategory::other), hit.item.summary,
                                               Proposal::Source::unchanged, std::nullopt));
    }
    return moves;
}

bool standing(const Parts &parts)
{
    return parts.historyKeeping && parts.message && parts.searchEntry && parts.navigation;
}

} // namespace

QCoro::Task<> run(Parts parts, FileCommand command, QList<SearchHit> hits)
{
    if (!standing(parts))
        co_return;
    const QUuid batch = QUuid::createUuid();
    const PellamSettings settings = parts.preferences.settings();
    QList<MoveRun> runs;
    for (RootMoves &moves : movesOf(command, hits, parts.watchedFolders.folders()))
        runs.append(MoveRun{std::move(moves.proposals), batch, settings, moves.root, {}});
    // A model gone meanwhile takes its journal along, which ends the moves after the one under way.
    MoveRun::Moved moved = co_await MoveRun::inTurn(std::move(runs), CancelToken());
    for (const HistoryEntry &entry : moved.entries)
        Thumbnails::shared().moved(entry.from, entry.to);
    if (!standing(parts))
        co_return;
    const std::optional<QString> unsaved = co_await parts.historyKeeping->recordSaved(moved.entries);
    if (!standing(parts))
        co_return;
    if (unsaved)
        moved.failures.append(*unsaved);
    parts.message->setMessage(moved.failures.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(moved.failures.join(u'\n')));
    if (moved.entries.isEmpty())
        co_return;
    parts.searchEntry->setSearchText(QString());
    parts.navigation->showWindow(SidebarItem::page(SidebarItem::Page::history));
}

} // namespace pellam::CommandRun
