// One rename review: the files handed over, the names the engine suggests for them and the names the user edits.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace pellam {

// One file under review, identified by the URL it was handed over with. A plain value.
struct RenameItem
{
    FileUrl original;
    std::optional<QString> suggestion; // none while the file is still being read
    QString name;                      // what the user sees and edits; the suggestion once read
    std::optional<Proposal> proposal;  // set with the suggestion, with no destination folder

    // The file's present name: the last part of its URL, extension included.
    QString presentName() const { return original.fileName(); }
    // Read, named, and named differently from now (exactly: a change of letter case counts).
    bool changes() const { return suggestion && !name.isEmpty() && name != presentName(); }
};

// Made by RenameInPlace for one review and owned by it; main thread only. Every change of an item is told with the
// item's row, every change of the whole review with `stateChanged`. Nothing here fails; a row out of range is passed
// over.
class RenameSession : public QObject
{
    Q_OBJECT

public:
    // One item per file, in order, none read yet.
    explicit RenameSession(const QList<FileUrl> &files, QObject *parent = nullptr);

    const QList<RenameItem> &items() const { return m_items; }
    // Every item has its suggestion (true for none).
    bool ready() const;
    // The items that change their file's name, in order.
    QList<RenameItem> changes() const;
    // The items that have their suggestion.
    int readCount() const;
    // The names were applied.
    bool finished() const { return m_finished; }
    // The names are being applied: no second apply starts.
    bool applying() const { return m_applying; }

    // The user's edit of a name.
    void setName(int row, const QString &name);
    // The engine's proposal for a row: its new name, or the present one when it has none, becomes the suggestion and
    // the name.
    void suggest(int row, Proposal proposal);
    void setApplying(bool applying);
    void setFinished();

signals:
    void itemChanged(int row);
    void stateChanged();

private:
    QList<RenameItem> m_items;
    bool m_applying = false;
    bool m_finished = false;
};

} // namespace pellam
