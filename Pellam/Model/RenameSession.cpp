// The files of one rename review and their names.
#include "Model/RenameSession.h"

#include <algorithm>

namespace pellam {

// Keeps one row per file through a review: suggest() fills a row, setName() edits its name, and
// changes() picks out the rows whose name differs. Rows are never added or removed after
// construction, so a row number stays valid throughout. Values are stored before the signals go
// out, so listeners read the new state.
RenameSession::RenameSession(const QList<FileUrl> &files, QObject *parent) : QObject(parent)
{
    for (const FileUrl &file : files)
        m_items.append(RenameItem{file, std::nullopt, QString(), std::nullopt});
}

bool RenameSession::ready() const
{
    return readCount() == m_items.size();
}

QList<RenameItem> RenameSession::changes() const
{
    QList<RenameItem> changing;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(changing),
                 [](const RenameItem &item) { return item.changes(); });
    return changing;
}

int RenameSession::readCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const RenameItem &item) { return item.suggestion.has_value(); }));
}

void RenameSession::setName(int row, const QString &name)
{
    // An unchanged name returns early, so a view writing back the name it was just told of causes
    // no further signals.
    if (row < 0 || row >= m_items.size() || m_items[row].name == name)
        return;
    m_items[row].name = name;
    emit itemChanged(row);
    emit stateChanged();
}

void RenameSession::suggest(int row, Proposal proposal)
{
    if (row < 0 || row >= m_items.size())
        return;
    RenameItem &item = m_items[row];
    proposal.destinationFolder = std::nullopt;
    // With no new name the row still counts as read, but changes() leaves it out.
    const QString suggestion = proposal.newName.isEmpty() ? item.presentName() : proposal.newName;
    item.proposal = std::move(proposal);
    item.suggestion = suggestion;
    // Replaces whatever setName() stored before the suggestion came.
    item.name = suggestion;
    emit itemChanged(row);
    emit stateChanged();
}

void RenameSession::setApplying(bool applying)
{
    if (m_applying == applying)
        return;
    m_applying = applying;
    emit stateChanged();
}

void RenameSession::setFinished()
{
    if (m_finished)
        return;
    m_finished = true;
    emit stateChanged();
    for (int row = 0; row < m_items.size(); ++row)
        emit itemChanged(row);
}

} // namespace pellam
