// The top bar's rules: phase, title, status texts and buttons.
#include "Screens/FolderView/Bars/TopBarModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Undoing.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"
#include "Look/RelativeDate.h"
#include "Model/DiskFacts.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/TopBarText.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaEnum>

#include <algorithm>

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;
using TopBarText::counted;
using TopBarText::fill;
using TopBarText::number;

// The destination folders the ready line counts: cards with planned files, leaving out files that stay and
// duplicates.
int folderCount(const Board &board)
{
    // Kept in a local so that both iterators below come from the same list.
    const QList<CardModel> cards = board.all();
    return int(std::count_if(cards.cbegin(), cards.cend(),
                             [](const CardModel &card) { return !card.planned.isEmpty() && card.isFolder(); }));
}

} // namespace

// Sets up a loop that keeps "last sorted" current: changed runs keepTime, which may start the
// clock, whose timeout emits changed again. The clock is single-shot because keepTime chooses the
// next wait, or none, on each turn.
TopBarModel::TopBarModel(QObject *parent) : QObject(parent)
{
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &TopBarModel::changed);
    connect(this, &TopBarModel::changed, this, &TopBarModel::keepTime);
}

// The order of the tests is the rule, as several can hold at once. An error hides everything else,
// running work comes before results, and files waiting come before files already sorted: a state
// with 3 proposals and 5 sorted files is ready, not sorted.
TopBarModel::Phase TopBarModel::phase(const FolderState &state)
{
    if (state.error)
        return Phase::failed;
    if (state.sorting)
        return Phase::sorting;
    if (state.scanning)
        return Phase::reading;
    if (!state.proposals.isEmpty())
        return Phase::ready;
    if (!state.sorted.isEmpty())
        return Phase::sorted;
    return Phase::pellam;
}

int TopBarModel::unsureCount(const FolderState &state)
{
    return int(std::count_if(state.proposals.cbegin(), state.proposals.cend(),
                             [](const Proposal &proposal) { return !proposal.sure; }));
}

// The %@ mark is left in the returned text for the folder's name; nothing is filled in here.
QString TopBarModel::titleTemplate(Phase phase)
{
    switch (phase) {
    case Phase::reading:
        return localized(u"Reading your %@ folder"_s);
    case Phase::ready:
        return localized(u"Your %@ folder, ready to sort"_s);
    case Phase::sorting:
        return localized(u"Sorting your %@ folder"_s);
    case Phase::sorted:
        return localized(u"Your %@ folder is sorted"_s);
    case Phase::pellam:
        return localized(u"Your %@ folder is in order"_s);
    case Phase::failed:
        break;
    }
    return localized(u"Can\u2019t open %@"_s);
}

QString TopBarModel::status(const FolderState &state, const Board &board, const FileUrl &folder,
                            const QList<HistoryEntry> &history, const QDateTime &now)
{
    switch (phase(state)) {
    case Phase::reading:
        // With no total yet there is nothing to count against, and the line below would read
        // "Reading 0 of 0".
        if (state.total <= 0)
            return localized(u"Looking through the folder\u2026"_s);
        // Shows the file being read rather than the number finished: 4 done of 10 reads "Reading 5
        // of 10". The cap keeps the end at "Reading 10 of 10" instead of 11.
        return fill(
            fill(localized(u"Reading %lld of %lld"_s), u"%lld"_s, number(std::min(state.done + 1, state.total))),
            u"%lld"_s, number(state.total));
    case Phase::ready:
        return readyLine(state, board);
    case Phase::sorting:
        return localized(u"Arranging into folders\u2026"_s);
    case Phase::sorted:
        return counted(state.sorted.size(), u"Sorted %lld files"_s);
    case Phase::pellam:
        return idleLine(folder, history, now);
    case Phase::failed:
        break;
    }
    return localized(u"Can\u2019t read this folder"_s);
}

// The first part is there in every case, the others only when their count is above zero. With 5
// proposals, 2 folders, 2 duplicates and 3 unsure files it reads "5 files into 2 folders · 2
// duplicates · 3 not sure".
QString TopBarModel::readyLine(const FolderState &state, const Board &board)
{
    const QString files = counted(state.proposals.size(), u"%lld files"_s);
    const int folders = folderCount(board);
    QStringList parts;
    // Proposals without a destination folder are files that stay where they are, so what is left
    // to do is renaming.
    if (folders == 0)
        parts.append(fill(localized(u"%@ to rename"_s), u"%@"_s, files));
    else if (folders == 1)
        parts.append(fill(localized(u"%@ into 1 folder"_s), u"%@"_s, files));
    else
        parts.append(fill(fill(localized(u"%@ into %lld folders"_s), u"%@"_s, files), u"%lld"_s, number(folders)));
    if (state.duplicates > 0)
        parts.append(counted(state.duplicates, u"%lld duplicates"_s));
    if (state.closerLeft > 0)
        parts.append(fill(localized(u"improving %lld"_s), u"%lld"_s, number(state.closerLeft)));
    if (state.waitingBeyond >= 1)
        parts.append(fill(localized(u"%@ more after these"_s), u"%@"_s, number(state.waitingBeyond)));
    if (const int unsure = unsureCount(state); unsure > 0)
        parts.append(fill(localized(u"%lld not sure"_s), u"%lld"_s, number(unsure)));
    return parts.join(u" \u00b7 "_s);
}

// Finds the newest change, not put back, of a file that lay directly in this folder; one from a
// subfolder has another parent and doesn't count. The history may be in any order, as every entry
// is compared. Empty when no entry fits, for example after all of them were undone.
std::optional<QDateTime> TopBarModel::lastSorted(const FileUrl &folder, const QList<HistoryEntry> &history)
{
    std::optional<QDateTime> newest;
    for (const HistoryEntry &entry : history) {
        if (!entry.undone && entry.from.parent() == folder && (!newest || entry.date > *newest))
            newest = entry.date;
    }
    return newest;
}

// How long the idle line may stand before it is worked out again: a second while the sort is less
// than a minute old, then a minute. A sort 59 seconds ago gives 1s, one 60 seconds ago gives 60s.
// A sort date ahead of now gives a negative age and so 1s.
std::chrono::milliseconds TopBarModel::timeHolds(const QDateTime &sorted, const QDateTime &now)
{
    using namespace std::chrono_literals;
    return sorted.secsTo(now) < 60 ? 1s : 60s;
}

QString TopBarModel::idleLine(const FileUrl &folder, const QList<HistoryEntry> &history, const QDateTime &now)
{
    const std::optional<QDateTime> newest = lastSorted(folder, history);
    if (!newest)
        return localized(u"Nothing waiting"_s);
    return fill(localized(u"Nothing waiting \u00b7 last sorted %@"_s), u"%@"_s, relative(*newest, now));
}

QString TopBarModel::relative(const QDateTime &date, const QDateTime &now)
{
    return relativeDate(date, now);
}

// Wider than the reading and sorting phases: a folder in the ready phase still counts as working
// while closerLeft is above zero.
bool TopBarModel::working(const FolderState &state)
{
    return state.scanning || state.sorting || state.closerLeft > 0;
}

// Sort is also the answer while the folder is being read or sorted, when there is nothing to start
// yet; sort() checks the phase itself. Waiting proposals come before undo, so undo is offered only
// when sorted files are all that is left.
TopBarModel::Action TopBarModel::action(const FolderState &state)
{
    if (state.error)
        return Action::none;
    if (state.sorting || state.scanning || !state.proposals.isEmpty())
        return Action::sort;
    return state.sorted.isEmpty() ? Action::none : Action::undo;
}

QString TopBarModel::sortLabel(const FolderState &state)
{
    switch (phase(state)) {
    case Phase::sorting:
        return localized(u"Sorting\u2026"_s);
    case Phase::ready:
        return counted(state.proposals.size(), u"Sort %lld Files"_s);
    // While reading, the label carries no number even if some proposals are already there.
    default:
        return localized(u"Sort"_s);
    }
}

bool TopBarModel::showsCheck(const FolderState &state)
{
    return phase(state) == Phase::ready && unsureCount(state) > 0;
}

QString TopBarModel::checkLabel(int unsure)
{
    return counted(unsure, u"Check %lld Not Sure"_s);
}

QString TopBarModel::sortHelp()
{
    return localized(u"Move every file into its folder (Ctrl+Return). Undo puts them all back."_s);
}

QString TopBarModel::undoLabel()
{
    return localized(u"Undo"_s);
}

QString TopBarModel::undoHelp()
{
    return localized(u"Put every file back where it was, with its old name (Ctrl+Alt+Z)"_s);
}

QString TopBarModel::checkHelp()
{
    return localized(u"Go through the files Quillory isn't sure of, one at a time"_s);
}

// Both signals end in changed, because the idle line depends on the history as well as on the
// page's state. The changed emitted at the end also runs keepTime, so the clock is set for the new
// page, or stopped when there is none.
void TopBarModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &TopBarModel::changed),
                     connect(&now.historyKeeping(), &HistoryKeeping::historyChanged, this, &TopBarModel::changed)};
    });
    if (!repointed)
        return;
    emit pageChanged();
    emit changed();
}

// Runs on every change. The idle phase with an earlier sort is the only one whose text ages by
// itself, so in any other case the clock stops and the bar waits for a real change.
void TopBarModel::keepTime()
{
    const std::optional<QDateTime> sorted = m_page && phaseNow() == Phase::pellam
                                                ? lastSorted(m_page->folder(), m_page->historyKeeping().history())
                                                : std::nullopt;
    if (!sorted) {
        m_clock.stop();
        return;
    }
    // Starting a running timer replaces its wait, so many changes in a row still leave a single
    // timeout pending.
    m_clock.start(timeHolds(*sorted, m_page->services().now()));
}

QString TopBarModel::folderName() const
{
    return m_page ? DiskFacts::displayName(m_page->folderUrl()) : QString();
}

// Works on one copy of the state, so the phase that was checked and the proposals handed over
// belong together, even if the page's state changes once the sort begins. Outside the ready phase
// it does nothing.
void TopBarModel::sort()
{
    const FolderState state = stateNow();
    if (m_page && phase(state) == Phase::ready)
        m_page->sortRuns().sort(state.proposals, m_page->folder());
}

void TopBarModel::undo()
{
    // The action is worked out again at the time of the call: if new proposals have arrived since
    // the button showed Undo, the action is now sort and nothing is undone.
    if (m_page && actionNow() == Action::undo)
        m_page->undoing().undoLastSort(m_page->folder());
}

void TopBarModel::check()
{
    // Only asks: whoever listens to the signal opens the check for this folder.
    if (m_page && showsCheckNow())
        emit checkRequested(m_page->folderUrl());
}

QString TopBarModel::phaseName() const
{
    // Gives the enumerator's own name, such as "ready", so renaming a Phase value changes this
    // text too.
    return QString::fromLatin1(QMetaEnum::fromType<Phase>().valueToKey(int(phaseNow())));
}

// Without a page this is a default state, so the rules that take a state can run without a null
// check of their own.
FolderState TopBarModel::stateNow() const
{
    return m_page ? m_page->state() : FolderState();
}

QString TopBarModel::statusNow() const
{
    // The folder, history and clock used below all come from the page, so a default state would
    // not be enough here.
    if (!m_page)
        return {};
    const FolderState state = stateNow();
    // The board is only needed by the ready line.
    const Board board = phase(state) == Phase::ready ? m_page->board() : Board();
    return status(state, board, m_page->folder(), m_page->historyKeeping().history(), m_page->services().now());
}

} // namespace pellam
