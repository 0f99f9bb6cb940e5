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
    using namespace Qt::Literals::StringLiterals;
    QList<HistoryEntry> entries;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int n = 1; n <= count; ++n) {
        const QString name = u"file %1.pdf"_s.arg(n);
        entries.append(HistoryEntry{.id = QUuid::createUuid(),
                                    .batch = batch,
                                    .date = start.addMSecs(n),
                                    .from = FileUrl::fromPath(u"/home/ann/Downloads/"_s + name),
                                    .to = FileUrl::fromPath(u"/home/ann/Documents/"_s + name),
                                    .undone = false,
                                    .summary = name});
    }
    return entries;
}

} // namespace pellam::test
