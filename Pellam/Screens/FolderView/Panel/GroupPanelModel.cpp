// The open card panel: its rows and texts from the page's state, its keys, and its pauses before closing and sorting.
#include "Screens/FolderView/Panel/GroupPanelModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Undoing.h"

#include "Look/AppLogging.h"
#include "Look/CountWording.h"
#include "Screens/FolderView/Panel/ProposalRow.h"
#include "Screens/FolderView/Panel/SortedRow.h"

#include "Async/Async.h"
#include "Look/Localized.h"
#include "Model/CloserLooks.h"
#include "Model/FileMenu.h"
#include "Model/Preferences.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

FileUrl fileOf(const QString &path)
{
    return FileUrl::fromPath(path);
}

} // namespace

GroupPanelModel::GroupPanelModel(QObject *parent)
    : GroupPanelModel(Services{[](std::chrono::milliseconds duration, CancelToken token) {
                          return sleep(duration, std::move(token));
                      }},
                      parent)
{}

GroupPanelModel::GroupPanelModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_rows([this](const FileUrl &file) -> std::optional<HistoryEntry> {
          return m_page ? m_page->historyKeeping().entry(file) : std::nullopt;
      })
{}

QString GroupPanelModel::subtitle(int proposals, int sorted)
{
    QStringList parts;
    if (proposals >= 1)
        parts.append(QString::number(proposals) + u" to sort"_s);
    if (sorted > 0)
        parts.append(QString::number(sorted) + u" sorted"_s);
    return parts.join(u" \u00B7 "_s);
}

QList<Proposal> GroupPanelModel::proposals(const Board &board, const QString &group)
{
    const std::optional<CardModel> card = board.card(group);
    if (!card)
        return {};
    QList<Proposal> listed = card->planned;
    std::stable_partition(listed.begin(), listed.end(), [](const Proposal &proposal) { return !proposal.sure; });
    return listed;
}

QList<SortedFile> GroupPanelModel::sortedFiles(const FolderState &state, const QString &group)
{
    QList<SortedFile> files;
    std::copy_if(state.sorted.cbegin(), state.sorted.cend(), std::back_inserter(files),
                 [&](const SortedFile &file) { return file.group == group; });
    return files;
}

std::optional<FileUrl> GroupPanelModel::step(int by, const std::optional<FileUrl> &chosen, const QList<Proposal> &among)
{
    if (among.isEmpty())
        return std::nullopt;
    const qsizetype count = among.size();
    const auto at = chosen ? std::find_if(among.cbegin(), among.cend(),
                                          [&](const Proposal &proposal) { return proposal.original() == *chosen; })
                           : among.cend();
    const qsizetype target = at != among.cend() ? (at - among.cbegin()) + by : (by >= 1 ? by - 1 : by + count);
    return among[std::clamp<qsizetype>(target, 0, count - 1)].original();
}

QString GroupPanelModel::kicker(const QString &group, bool hasProposals)
{
    if (hasProposals && group == Proposal::duplicatesFolder)
        return localized(u"Copies of other files"_s);
    const QString family = CardModel{group, {}, {}}.family().value_or(QString());
    return localized(hasProposals ? u"Moving into "_s : u"Sorted into "_s) + family;
}

QString GroupPanelModel::title(const QString &group, const QMap<QString, QString> &folderNames)
{
    if (group == Proposal::duplicatesFolder)
        return localized(u"Duplicates"_s);
    return CardModel{group, {}, {}}.title(folderNames);
}

QString GroupPanelModel::hint(const QString &group, bool hasProposals)
{
    if (group == Proposal::duplicatesFolder)
        return localized(u"Copies go into a Duplicates folder. Nothing is deleted."_s);
    if (hasProposals)
        return localized(u"\u2191\u2193 choose \u00B7 R rename \u00B7 Space look \u00B7 \u232B leave out"_s);
    return localized(u"Nothing is deleted or replaced. Undo puts everything back."_s);
}

QString GroupPanelModel::sortLabel(qsizetype count)
{
    return CountWording::counted(count, u"Sort %lld files"_s);
}

QPointF GroupPanelModel::anchor(const QRectF &card, const QRectF &panel)
{
    if (card.isNull() || panel.width() <= 0 || panel.height() <= 0)
        return {0.5, 0.5};
    return {(card.center().x() - panel.left()) / panel.width(), (card.center().y() - panel.top()) / panel.height()};
}

void GroupPanelModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{
            connect(&now, &FolderViewModel::changed, this, &GroupPanelModel::refresh),
            connect(&now.historyKeeping(), &HistoryKeeping::historyChanged, this, [this] { m_rows.historyChanged(); }),
            connect(&now.deck(), &FlightDeck::framesChanged, this, &GroupPanelModel::framesChanged)};
    });
    if (!repointed)
        return;
    refresh();
    emit pageChanged();
    emit framesChanged();
}

void GroupPanelModel::setGroup(const QString &group)
{
    if (group == m_group)
        return;
    m_group = group;
    refresh();
    emit pageChanged();
    emit framesChanged();
}

void GroupPanelModel::refresh()
{
    // A panel gets its page and its card one after the other: the board is worked out only once it has both.
    if (m_page && !m_group.isEmpty()) {
        m_proposals = proposals(m_page->board(), m_group);
        m_sorted = sortedFiles(m_page->state(), m_group);
    } else {
        m_proposals.clear();
        m_sorted.clear();
    }
    m_rows.update(m_proposals, m_sorted);
    emit changed();
    emit selectionChanged();
}

void GroupPanelModel::appear()
{
    setAppeared(true);
}

void GroupPanelModel::close()
{
    setAppeared(false);
    if (!m_page)
        return;
    after(closing, [pages = QPointer<FolderPages>(&m_page->folderPages())] {
        if (pages && pages->openGroup())
            pages->setOpenGroup(std::nullopt);
    });
}

void GroupPanelModel::sort()
{
    if (!sortEnabled())
        return;
    close();
    after(sortDelay, [runs = QPointer<SortRuns>(&m_page->sortRuns()), sort = m_services.sort, listed = m_proposals,
                      folder = m_page->folder()] {
        if (runs)
            sort(*runs, listed, folder);
    });
}

void GroupPanelModel::step(int by)
{
    setChosen(step(by, m_chosen, m_proposals));
}

bool GroupPanelModel::press(int key, int modifiers, const QString &text)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Space:
        if (!m_chosen)
            return false;
        look(m_chosen->path());
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        const std::optional<Proposal> proposal = m_chosen ? listedProposal(m_chosen->path()) : std::nullopt;
        if (!proposal)
            return false;
        step(1);
        m_page->folderPages().skip(*proposal, m_page->folder());
        return true;
    }
    default:
        if (text.compare(u"r"_s, Qt::CaseInsensitive) != 0 || !m_chosen)
            return false;
        setRenaming(m_chosen->path());
        return true;
    }
}

void GroupPanelModel::choose(const QString &path)
{
    setChosen(path.isEmpty() ? std::nullopt : std::optional(fileOf(path)));
}

void GroupPanelModel::setRenaming(const QString &path)
{
    const std::optional<FileUrl> file = path.isEmpty() ? std::nullopt : std::optional(fileOf(path));
    if (file == m_renaming)
        return;
    m_renaming = file;
    emit selectionChanged();
}

bool GroupPanelModel::commit(const QString &path, const QString &draft)
{
    const std::optional<Proposal> proposal = listedProposal(path);
    if (!proposal) {
        setRenaming({});
        return true;
    }
    const ProposalRow::NameEdit edit = ProposalRow::commit(draft, proposal->newName);
    if (edit.outcome == ProposalRow::NameEdit::Outcome::refused) {
        qCInfo(logScreens) << "not one file name, not renamed:" << proposal->original().path();
        return false;
    }
    if (edit.outcome == ProposalRow::NameEdit::Outcome::rename)
        m_page->folderPages().rename(*proposal, edit.name, m_page->folder());
    setRenaming({});
    return true;
}

void GroupPanelModel::teach(const QString &path, const QString &kind)
{
    const std::optional<Proposal> proposal = listedProposal(path);
    const std::optional<FileCategory> category = FileCategory::fromRawValue(kind);
    const auto &teachable = FileCategory::teachable();
    if (!proposal || !category || std::find(teachable.begin(), teachable.end(), *category) == teachable.end())
        return;
    m_page->folderPages().teach(*proposal, *category, m_page->folder());
}

void GroupPanelModel::skip(const QString &path)
{
    if (const std::optional<Proposal> proposal = listedProposal(path))
        m_page->folderPages().skip(*proposal, m_page->folder());
}

void GroupPanelModel::reveal(const QString &path)
{
    if (m_page && !path.isEmpty())
        FileManager::showItem(QUrl::fromLocalFile(path), m_page->services().fileManager);
}

void GroupPanelModel::look(const QString &path)
{
    if (!m_page || path.isEmpty())
        return;
    m_page->closerLooks().preview(fileOf(path), amongFiles(path));
}

QList<QUrl> GroupPanelModel::among(const QString &path) const
{
    QList<QUrl> steps;
    for (const FileUrl &file : amongFiles(path))
        steps.append(QUrl::fromLocalFile(file.path()));
    return steps;
}

QList<FileUrl> GroupPanelModel::amongFiles(const QString &path) const
{
    QList<FileUrl> steps;
    if (path.isEmpty())
        return steps;
    if (listedProposal(path)) {
        for (const Proposal &proposal : m_proposals)
            steps.append(proposal.original());
    } else {
        for (const SortedFile &sorted : m_sorted)
            steps.append(sorted.id);
    }
    const FileUrl file = fileOf(path);
    if (!steps.contains(file))
        steps.prepend(file);
    return steps;
}

QObject *GroupPanelModel::fileMenu() const
{
    return m_page ? m_page->fileMenu() : nullptr;
}

void GroupPanelModel::putBack(const QString &path, bool animated)
{
    if (!m_page)
        return;
    const std::optional<HistoryEntry> entry = m_page->historyKeeping().entry(fileOf(path));
    if (!entry)
        return;
    Undoing &undoing = m_page->undoing();
    if (animated)
        m_page->withSpring("settle", [&] { undoing.undo(*entry); });
    else
        undoing.undo(*entry);
}

void GroupPanelModel::showFolder()
{
    const QUrl folder = cardFolder();
    if (!m_page || folder.isEmpty())
        return;
    // The file manager's fallback opens the path with xdg-open: only a folder may go there, never a file's handler.
    if (!QFileInfo(folder.toLocalFile()).isDir()) {
        qCInfo(logScreens) << "the card's folder is no folder now, not shown:" << folder.toLocalFile();
        return;
    }
    FileManager::showFolder(folder, m_page->services().fileManager);
}

int GroupPanelModel::chosenIndex() const
{
    if (!m_chosen)
        return -1;
    const auto at = std::find_if(m_proposals.cbegin(), m_proposals.cend(),
                                 [&](const Proposal &proposal) { return proposal.original() == *m_chosen; });
    return at == m_proposals.cend() ? -1 : int(at - m_proposals.cbegin());
}

QString GroupPanelModel::titleNow() const
{
    return m_page ? title(m_group, m_page->preferences().settings().folderNames) : QString();
}

bool GroupPanelModel::occasion() const
{
    return m_group.startsWith(Proposal::eventsFolder + u'/');
}

QUrl GroupPanelModel::cardFolder() const
{
    return m_sorted.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_sorted.first().id.parent().path());
}

bool GroupPanelModel::sortEnabled() const
{
    return m_page && !m_proposals.isEmpty() && !m_page->state().sorting;
}

QRectF GroupPanelModel::cardFrame() const
{
    return m_page ? m_page->deck().cardFrames().value(m_group) : QRectF();
}

QString GroupPanelModel::closeLabel()
{
    return localized(u"Close"_s);
}

QString GroupPanelModel::showLabel()
{
    return localized(u"Show in Finder"_s);
}

QVariantList GroupPanelModel::kinds()
{
    return ProposalRow::kinds();
}

QString GroupPanelModel::renameHelp()
{
    return ProposalRow::renameHelp();
}

QString GroupPanelModel::kindsHelp()
{
    return ProposalRow::kindsHelp();
}

QString GroupPanelModel::kindsName()
{
    return ProposalRow::kindsAccessibleName();
}

QString GroupPanelModel::revealHelp()
{
    return ProposalRow::revealHelp();
}

QString GroupPanelModel::leaveOutHelp()
{
    return ProposalRow::leaveOutHelp();
}

QString GroupPanelModel::ruleHelp()
{
    return ProposalRow::ruleHelp();
}

QString GroupPanelModel::namePrompt()
{
    return ProposalRow::namePrompt();
}

QString GroupPanelModel::renameMenuTitle()
{
    return ProposalRow::renameMenuTitle();
}

QString GroupPanelModel::kindsMenuTitle()
{
    return ProposalRow::kindsMenuTitle();
}

QString GroupPanelModel::putBackTitle()
{
    return SortedRow::putBackTitle();
}

QString GroupPanelModel::seal()
{
    return SortedRow::seal();
}

void GroupPanelModel::setChosen(const std::optional<FileUrl> &file)
{
    if (file == m_chosen)
        return;
    m_chosen = file;
    emit selectionChanged();
}

void GroupPanelModel::setAppeared(bool appeared)
{
    if (appeared == m_appeared)
        return;
    m_appeared = appeared;
    emit appearedChanged();
}

std::optional<Proposal> GroupPanelModel::listedProposal(const QString &path) const
{
    if (!m_page || path.isEmpty())
        return std::nullopt;
    const FileUrl file = fileOf(path);
    const auto at = std::find_if(m_proposals.cbegin(), m_proposals.cend(),
                                 [&](const Proposal &proposal) { return proposal.original() == file; });
    return at == m_proposals.cend() ? std::nullopt : std::optional(*at);
}

void GroupPanelModel::after(std::chrono::milliseconds delay, std::function<void()> then) const
{
    [](Pause pause, std::chrono::milliseconds delay, std::function<void()> then) -> QCoro::Task<> {
        // Also when the pause was cut short: the close and the sort always follow.
        co_await pause(delay, CancelToken());
        then();
    }(m_services.pause, delay, std::move(then));
}

} // namespace pellam
