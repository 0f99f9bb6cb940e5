// Filed papers for the export tests: history entries whose files lie in a temporary folder.
#pragma once

#include "Records/HistoryEntry.h"
#include "Support/TempFolder.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

namespace pellam::test {

// Noon UTC of a day: far from midnight in the zones the tests run in.
inline QDateTime filedOn(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC);
}

// A move of `name` into `folder` (its file written there unless `gone`), of `kind`, with `amount`.
struct Paper
{
    QString name;
    std::optional<FileCategory> kind = FileCategory::invoice;
    std::optional<QString> amount = std::nullopt;
    QDateTime filed = filedOn(2025, 6, 1);
    bool undone = false;
    bool gone = false;
    QByteArray contents = "paper";
};

inline HistoryEntry filed(const TempFolder &folder, const Paper &paper)
{
    const QString path = paper.gone ? folder.filePath(paper.name) : folder.write(paper.name, paper.contents);
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = paper.filed,
                        .from = FileUrl::fromPath(folder.filePath(QStringLiteral("Downloads/") + paper.name)),
                        .to = FileUrl::fromPath(path),
                        .undone = paper.undone,
                        .category = paper.kind,
                        .amount = paper.amount};
}

} // namespace pellam::test
