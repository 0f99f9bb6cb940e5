// The rows of an open card: its planned files, then its sorted files, as one list for the panel's lazy ListView.
#pragma once

#include "Model/FolderState.h"
#include "Records/HistoryEntry.h"
#include "Records/Proposal.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <optional>
#include <variant>

namespace pellam {

// Owned by its GroupPanelModel. Main thread only. Each row's texts are worked out when the view asks for them, so a
// card of thousands of files costs only the rows in view. `update` keeps the rows that stay (the view keeps their
// delegates and its place) and tells the view of the ones that came or went.
class GroupPanelRows : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        kindRole = Qt::UserRole + 1, // "proposal" or "sorted"
        pathRole,                    // the file's path: the row's identity
        fileRole,                    // the file's URL
        nameRole,                    // the proposed name, or the sorted file's present name
        secondLineRole,
        renamesRole,    // the proposed name differs from the present one
        sureRole,       // a sorted row counts as sure
        ruleRole,       // the user's rule that decided, or empty
        whyRole,        // at most two reason lines, for WhyLines.qml; none when a rule decided
        putBackHelpRole // the put-back button's help; empty when no history entry reaches the file
    };

    // `entry` finds the history entry that put a file where it is now.
    explicit GroupPanelRows(std::function<std::optional<HistoryEntry>(const FileUrl &)> entry,
                            QObject *parent = nullptr);

    void update(const QList<Proposal> &proposals, const QList<SortedFile> &sorted);
    // The history changed: the sorted rows' put-back entries may differ.
    void historyChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVariant proposalData(const Proposal &proposal, int role) const;
    QVariant sortedData(const SortedFile &file, int role) const;

    struct Row
    {
        QString key; // the kind and the path
        std::variant<SortedFile, Proposal> item;
    };

    std::function<std::optional<HistoryEntry>(const FileUrl &)> m_entry;
    QList<Row> m_rows;
};

} // namespace pellam
