// Where every sorted file went: one row per change in the history, with display paths of its folders, kept until the
// history or the watched folders change; and the file map's spreadsheet.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/LocalCalendar.h"
#include "Records/HistoryEntry.h"
#include "Understanding/KeyDetails.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace pellam {

// One change as the file map shows it. The texts describe the change as it was made, also once it was put back.
struct FileMapRow
{
    HistoryEntry entry;
    // The file's name after the change, and before it.
    QString name;
    QString was;
    // Display paths of the folder before the change and of the one it put the file in.
    QString from;
    QString nowIn;

    const QUuid &id() const { return entry.id; }
    const QDateTime &date() const { return entry.date; }
    // Where the file is now: back at `from` once put back.
    const FileUrl &current() const { return entry.undone ? entry.from : entry.to; }

    friend bool operator==(const FileMapRow &, const FileMapRow &) = default;
};

// Made and owned by the application model over what it reads, which outlives it; main thread only. It owns the cached
// rows, which it drops (and announces `forgotten`) whenever the model says the history or the watched folders
// changed. Nothing fails here; writing the spreadsheet reports the system's reason.
class FileMap : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        // The history, oldest first.
        std::function<const QList<HistoryEntry> &()> history;
        // The watched folders, in the user's order.
        std::function<QList<FileUrl>()> folders;
    };

    explicit FileMap(Sources sources);

    // The rows of the current history, made once after each change and kept.
    const QList<FileMapRow> &rows();
    // The rows kept; none until asked after a change.
    const std::optional<QList<FileMapRow>> &fileMapCache() const { return m_fileMapCache; }
    QList<FileMapRow> makeFileMap() const { return makeFileMap(m_sources.history(), m_sources.folders()); }
    // The history or the watched folders changed: the next ask makes the rows again.
    void forget();

    // The rules, pure: any thread.
    // Newest first; set-asides into "Old files" (no category) give no row.
    static QList<FileMapRow> makeFileMap(const QList<HistoryEntry> &history, const QList<FileUrl> &folders);
    // The first watched folder, in order, that is the folder or holds it, then the folders below it, joined by " › ";
    // the folder's own name when none holds it.
    static QString relative(const FileUrl &folder, const QList<FileUrl> &folders);
    // The spreadsheet: an unquoted header, then one line of 13 quoted fields per row; details are looked up under each
    // row's current place. When is the UTC day of the change; the paper's dates are days in `calendar`.
    static QString csv(const QList<FileMapRow> &rows, const QHash<FileUrl, KeyDetails> &details,
                       const LocalCalendar &calendar);
    // The shortest text that reads back as `value`, never with an exponent, a whole number with ".0".
    static QString valueText(double value);
    // Writes `csv()` atomically in UTF-8 to `file`; the system's reason when it cannot, nothing otherwise.
    [[nodiscard]] static std::optional<QString> write(const FileUrl &file, const QString &csv);

signals:
    void forgotten();

private:
    Sources m_sources;
    std::optional<QList<FileMapRow>> m_fileMapCache;
};

} // namespace pellam
