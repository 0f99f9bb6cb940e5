// The top bar's rules: phase, title, status texts and buttons.
#include "Screens/FolderView/Bars/TopBarModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Undoing.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"
#include "Model/DestinationGroups.h"
#include "Model/DiskFacts.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/TopBarText.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaEnum>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>

#include <algorithm>
#include <array>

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
    const QList<CardModel> cards = board.all();
    return int(std::count_if(cards.cbegin(), cards.cend(), [](const CardModel &card) {
        return !card.planned.isEmpty() && card.id != DestinationGroups::renamedInPlace() && !card.isDuplicates();
    }));
}

// Whole calendar months from `from` to `to`, never negative.
int wholeMonths(const QDateTime &from, const QDateTime &to)
{
    int months = (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return std::max(months, 0);
}

// The largest unit of which at least one whole has passed, and how many, as a relative-date formatter counts.
std::pair<double, URelativeDateTimeUnit> elapsed(const QDateTime &date, const QDateTime &now)
{
    const qint64 seconds = std::max<qint64>(date.secsTo(now), 0);
    const int months = wholeMonths(date, now);
    if (months >= 12)
        return {months / 12, UDAT_REL_UNIT_YEAR};
    if (months >= 1)
        return {months, UDAT_REL_UNIT_MONTH};
    constexpr std::array<std::pair<qint64, URelativeDateTimeUnit>, 4> steps{{{7 * 86400, UDAT_REL_UNIT_WEEK},
                                                                             {86400, UDAT_REL_UNIT_DAY},
                                                                             {3600, UDAT_REL_UNIT_HOUR},
                                                                             {60, UDAT_REL_UNIT_MINUTE}}};
    for (const auto &[size, unit] : steps) {
        if (seconds >= size)
            return {double(seconds / size), unit};
    }
    return {double(seconds), UDAT_REL_UNIT_SECOND};
}

} // namespace

TopBarModel::TopBarModel(QObject *parent) : QObject(parent) {}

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
        if (state.total <= 0)
            return localized(u"Looking through the folder\u2026"_s);
        return fill(
            fill(localized(u"Reading %lld of %lld"_s), u"%lld"_s, number(std::min(state.done + 1, state.total))),
            u"%lld"_s, number(state.total));
    case Phase::ready:
        return readyLine(state, board);
    case Phase::sorting:
        return localized(u"Arranging into folders\u2026"_s);
    case Phase::sorted:
        return counted(state.sorted.size(), u"Sorted 1 file"_s, u"Sorted %lld files"_s);
    case Phase::pellam:
        return idleLine(folder, history, now);
    case Phase::failed:
        break;
    }
    return localized(u"Can\u2019t read this folder"_s);
}

QString TopBarModel::readyLine(const FolderState &state, const Board &board)
{
    const QString files = counted(state.proposals.size(), u"1 file"_s, u"%lld files"_s);
    const int folders = folderCount(board);
    QStringList parts;
    if (folders == 0)
        parts.append(fill(localized(u"%@ to rename"_s), u"%@"_s, files));
    else if (folders == 1)
        parts.append(fill(localized(u"%@ into 1 folder"_s), u"%@"_s, files));
    else
        parts.append(fill(fill(localized(u"%@ into %lld folders"_s), u"%@"_s, files), u"%lld"_s, number(folders)));
    if (state.duplicates > 0)
        parts.append(counted(state.duplicates, u"1 duplicate"_s, u"%lld duplicates"_s));
    if (state.closerLeft > 0)
        parts.append(fill(localized(u"improving %lld"_s), u"%lld"_s, number(state.closerLeft)));
    if (state.waitingBeyond >= 1)
        parts.append(fill(localized(u"%@ more after these"_s), u"%@"_s, number(state.waitingBeyond)));
    if (const int unsure = unsureCount(state); unsure > 0)
        parts.append(fill(localized(u"%lld not sure"_s), u"%lld"_s, number(unsure)));
    return parts.join(u" \u00b7 "_s);
}

QString TopBarModel::idleLine(const FileUrl &folder, const QList<HistoryEntry> &history, const QDateTime &now)
{
    std::optional<QDateTime> newest;
    for (const HistoryEntry &entry : history) {
        if (!entry.undone && entry.from.parent() == folder && (!newest || entry.date > *newest))
            newest = entry.date;
    }
    if (!newest)
        return localized(u"Nothing waiting"_s);
    return fill(localized(u"Nothing waiting \u00b7 last sorted %@"_s), u"%@"_s, relative(*newest, now));
}

QString TopBarModel::relative(const QDateTime &date, const QDateTime &now)
{
    const auto [count, unit] = elapsed(date, now);
    UErrorCode error = U_ZERO_ERROR;
    const icu::RelativeDateTimeFormatter formatter(icu::Locale(QLocale().name().toUtf8().constData()), nullptr,
                                                   UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, error);
    icu::UnicodeString text;
    if (U_SUCCESS(error))
        formatter.format(-count, unit, text, error);
    if (U_FAILURE(error)) {
        qCWarning(logScreens) << "relative date" << date << "not phrased:" << u_errorName(error);
        return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
    }
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

bool TopBarModel::working(const FolderState &state)
{
    return state.scanning || state.sorting || state.closerLeft > 0;
}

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
        return counted(state.proposals.size(), u"Sort 1 File"_s, u"Sort %lld Files"_s);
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
    return counted(unsure, u"Check 1 Not Sure"_s, u"Check %lld Not Sure"_s);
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

void TopBarModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{
            connect(&now, &FolderViewModel::changed, this, &TopBarModel::changed),
            connect(&now.model().historyKeeping(), &HistoryKeeping::historyChanged, this, &TopBarModel::changed)};
    });
    if (!repointed)
        return;
    emit pageChanged();
    emit changed();
}

QString TopBarModel::folderName() const
{
    return m_page ? DiskFacts::displayName(m_page->folderUrl()) : QString();
}

void TopBarModel::sort()
{
    const FolderState state = stateNow();
    if (m_page && phase(state) == Phase::ready)
        m_page->model().sortRuns().sort(state.proposals, m_page->folder());
}

void TopBarModel::undo()
{
    if (m_page && actionNow() == Action::undo)
        m_page->model().undoing().undoLastSort(m_page->folder());
}

void TopBarModel::check()
{
    if (m_page && showsCheckNow())
        emit checkRequested(m_page->folderUrl());
}

QString TopBarModel::phaseName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Phase>().valueToKey(int(phaseNow())));
}

FolderState TopBarModel::stateNow() const
{
    return m_page ? m_page->state() : FolderState();
}

QString TopBarModel::statusNow() const
{
    if (!m_page)
        return {};
    const FolderState state = stateNow();
    // The board is only needed by the ready line.
    const Board board = phase(state) == Phase::ready ? m_page->board() : Board();
    return status(state, board, m_page->folder(), m_page->model().historyKeeping().history(), m_page->services().now());
}

} // namespace pellam
