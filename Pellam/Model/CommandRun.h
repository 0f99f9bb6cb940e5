// Carries a typed move command out: the files found go into the command's folder inside each one's watched folder,
// as one batch of the history, to be undone whole or file by file.
#pragma once

#include "Model/SearchParts.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

namespace pellam {

class HistoryKeeping;
class Navigation;
class Preferences;
class SearchEntry;
class UserMessage;
class WatchedFolders;

namespace CommandRun {

// What a run reads as it starts, and the parts it tells when the moves are done; those go with the application model,
// and a run that finds them gone ends there.
struct Parts
{
    const Preferences &preferences;
    const WatchedFolders &watchedFolders;
    QPointer<HistoryKeeping> historyKeeping;
    QPointer<UserMessage> message;
    QPointer<SearchEntry> searchEntry;
    QPointer<Navigation> navigation;
};

// Main thread; the coroutine resumes there. Only the command's folder is read: what moves is the hits, in order.
// A hit's destination is its watched root (WatchedRoot, innermost) with the folder appended as a path; a file already
// in it is passed over, any other goes there under its own name (a number added when the name is taken), the moves
// running on the pool a watched root at a time, each confined to its root. Then the entries join the history and,
// once its save is done, the message becomes the failures (one description a line; a file gone is one too), followed by
// the history's save failure when there was one, or none. When anything moved, the search text is cleared and the
// main window is asked for on the History page; otherwise the text, its command and the page stay. Parts gone
// meanwhile end the run after the moves under way; nothing fails towards the caller.
QCoro::Task<> run(Parts parts, FileCommand command, QList<SearchHit> hits);

} // namespace CommandRun

} // namespace pellam
