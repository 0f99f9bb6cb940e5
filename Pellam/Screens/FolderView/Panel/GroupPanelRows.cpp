// The open card's rows, kept in step with the folder's state.
#include "Screens/FolderView/Panel/GroupPanelRows.h"

#include "Look/WhyLines.h"
#include "Screens/FolderView/Panel/ProposalRow.h"
#include "Screens/FolderView/Panel/SortedRow.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

QString keyOf(const Proposal &proposal)
{
    return u"p:"_s + proposal.original().path();
}

QString keyOf(const SortedFile &file)
{
    return u"s:"_s + file.id.path();
}

} // namespace

GroupPanelRows::GroupPanelRows(std::function<std::optional<HistoryEntry>(const FileUrl &)> entry, QObject *parent)
    : QAbstractListModel(parent), m_entry(std::move(entry))
{}

// The rows before the first difference and after the last one stay and take their new values; the ones between are
// replaced. A file left out, taught away or sorted is one such stretch.
void GroupPanelRows::update(const QList<Proposal> &proposals, const QList<SortedFile> &sorted)
{
    QList<Row> rows;
    rows.reserve(proposals.size() + sorted.size());
    for (const Proposal &proposal : proposals)
        rows.append({keyOf(proposal), proposal});
    for (const SortedFile &file : sorted)
        rows.append({keyOf(file), file});

    const qsizetype shorter = std::min(rows.size(), m_rows.size());
    qsizetype head = 0;
    while (head < shorter && rows[head].key == m_rows[head].key)
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && rows[rows.size() - 1 - tail].key == m_rows[m_rows.size() - 1 - tail].key)
        ++tail;
    const qsizetype removed = m_rows.size() - head - tail;
    const qsizetype added = rows.size() - head - tail;

    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        m_rows.remove(head, removed);
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        m_rows = rows;
        endInsertRows();
    }
    m_rows = std::move(rows);
    if (head > 0)
        emit dataChanged(index(0), index(int(head - 1)));
    if (tail > 0)
        emit dataChanged(index(int(m_rows.size() - tail)), index(int(m_rows.size() - 1)));
}

void GroupPanelRows::historyChanged()
{
    const auto firstSorted = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                          [](const Row &row) { return std::holds_alternative<SortedFile>(row.item); });
    if (firstSorted != m_rows.cend())
        emit dataChanged(index(int(firstSorted - m_rows.cbegin())), index(int(m_rows.size() - 1)), {putBackHelpRole});
}

int GroupPanelRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GroupPanelRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    if (const auto *proposal = std::get_if<Proposal>(&row.item))
        return proposalData(*proposal, role);
    return sortedData(std::get<SortedFile>(row.item), role);
}

QVariant GroupPanelRows::proposalData(const Proposal &proposal, int role) const
{
    switch (Role(role)) {
    case kindRole:
        return u"proposal"_s;
    case pathRole:
        return proposal.original().path();
    case fileRole:
        return QUrl::fromLocalFile(proposal.original().path());
    case nameRole:
        return proposal.newName;
    case secondLineRole:
        return ProposalRow::secondLine(proposal);
    case renamesRole:
        return !ProposalRow::keepsName(proposal);
    case sureRole:
        return proposal.sure;
    case ruleRole:
        return proposal.rule.value_or(QString());
    case whyRole:
        return proposal.rule ? QVariantList() : WhyLines::rows(proposal.why, 2);
    case putBackHelpRole:
        return QString();
    }
    return {};
}

QVariant GroupPanelRows::sortedData(const SortedFile &file, int role) const
{
    switch (Role(role)) {
    case kindRole:
        return u"sorted"_s;
    case pathRole:
        return file.id.path();
    case fileRole:
        return QUrl::fromLocalFile(file.id.path());
    case nameRole:
        return file.id.fileName();
    case secondLineRole:
        return SortedRow::secondLine(file);
    case renamesRole:
        return file.id.fileName() != file.original.fileName();
    case sureRole:
        return true;
    case ruleRole:
        return QString();
    case whyRole:
        return QVariantList();
    case putBackHelpRole: {
        const std::optional<HistoryEntry> entry = m_entry(file.id);
        return entry ? SortedRow::putBackHelp(*entry) : QString();
    }
    }
    return {};
}

QHash<int, QByteArray> GroupPanelRows::roleNames() const
{
    return {{kindRole, "kind"},
            {pathRole, "path"},
            {fileRole, "file"},
            {nameRole, "name"},
            {secondLineRole, "secondLine"},
            {renamesRole, "renames"},
            {sureRole, "sure"},
            {ruleRole, "rule"},
            {whyRole, "why"},
            {putBackHelpRole, "putBackHelp"}};
}

} // namespace pellam
