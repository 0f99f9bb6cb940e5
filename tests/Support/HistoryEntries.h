// Made-up history entries for the tests of the history's stores.
#pragma once

#include "Records/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

namespace pellam::test {

// `count` moves from Downloads to Documents in one batch, a millisecond apart, each summed up by its file name.
inline QList<HistoryEntry> makeEntries(int count, const QUuid &batch = QUuid::createUuid())
{
    QList<HistoryEntry> entries;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("file %1.pdf").arg(n);
        entries.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = batch,
                                    .date = start.addMSecs(n),
                                    .from = FileUrl::fromPath(QStringLiteral("/home/ann/Downloads/") + name),
                                    .to = FileUrl::fromPath(QStringLiteral("/home/ann/Documents/") + name),
                                    .undone = false,
                                    .summary = name});
    }
    return entries;
}

} // namespace pellam::test
