// What the model tells the desktop's notifications after files were sorted by themselves.
#pragma once

#include "Records/HistoryEntry.h"

#include <QCoroTask>
#include <QList>

namespace pellam {

// One notices door serves the application; the model holds it through its services and the shell gives the real
// one. Main thread only. Nothing fails towards the caller: a note that can't go out is left out.
class Notices
{
public:
    virtual ~Notices() = default;
    // Tells of the entries' files, in the order they were sorted; nothing for no entries.
    virtual QCoro::Task<> tidied(QList<HistoryEntry> entries) = 0;
};

// Tells nothing: the model's default, for tests and runs without a desktop.
class NoNotices final : public Notices
{
public:
    QCoro::Task<> tidied(QList<HistoryEntry>) override { co_return; }
};

// Tells nothing and keeps the entries it was asked to tell of, for the model's tests.
class RecordingNotices final : public Notices
{
public:
    QCoro::Task<> tidied(QList<HistoryEntry> entries) override
    {
        told.append(entries);
        co_return;
    }
    QList<QList<HistoryEntry>> told;
};

} // namespace pellam
