// What the crash tests share: children that kill themselves at a chosen system call and tell the parent, and the
// start-up after.
#pragma once

#include "History/HistoryStore.h"
#include "Moving/Leftovers.h"
#include "Moving/MoveJournal.h"
#include "Platform/FileSystemCalls.h"
#include "Support/AsyncTest.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace pellam::test {

// The call of a child at which it kills itself.
enum class KillAt {
    beforeRename,
    afterRename,
    afterJournalWrite, // written, not yet synced
};

// `real`, unless the variable `variable` ("<call>:<how many of them come first>") names calls of `at`: then the
// process kills itself at the one named.
template <typename Call> Call killingAt(const char *variable, KillAt at, Call real)
{
    const QStringList point = qEnvironmentVariable(variable).split(u':');
    if (point.size() != 2 || point[0].toInt() != int(at))
        return real;
    return [real, at, left = std::make_shared<int>(point[1].toInt())](auto... args) {
        const bool now = (*left)-- == 0;
        if (now && at == KillAt::beforeRename)
            ::raise(SIGKILL);
        const auto result = real(args...);
        if (now)
            ::raise(SIGKILL);
        return result;
    };
}

// The journal's and the mover's system calls, killing the process where `variable` says.
struct KillingCalls
{
    FileSystemCalls journal = FileSystemCalls::systemCalls();
    FileSystemCalls mover = FileSystemCalls::systemCalls();

    explicit KillingCalls(const char *variable)
    {
        journal.write = killingAt(variable, KillAt::afterJournalWrite, journal.write);
        mover.rename =
            killingAt(variable, KillAt::beforeRename, killingAt(variable, KillAt::afterRename, mover.rename));
    }
};

// One line to the parent on standard output, written at once.
inline void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    ASSERT_EQ(::write(STDOUT_FILENO, text.constData(), size_t(text.size())), text.size());
}

// Every file under `folder` by its content.
inline QHash<QByteArray, QStringList> placesByContent(const QString &folder)
{
    QHash<QByteArray, QStringList> places;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        places[file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")].append(path);
    }
    return places;
}

// Checks that each of `count` files, found by its content among `places`, is at one place: where it was, with no
// entry, or where its one entry says. Answers the entries of the files that moved.
inline QList<HistoryEntry> movedEntries(const QHash<QByteArray, QStringList> &places,
                                        const QList<HistoryEntry> &history, int count,
                                        const std::function<QByteArray(int)> &contentOf,
                                        const std::function<FileUrl(int)> &originalOf)
{
    QHash<FileUrl, QList<HistoryEntry>> entriesFrom;
    for (const HistoryEntry &entry : history)
        entriesFrom[entry.from].append(entry);
    EXPECT_EQ(places.size(), count) << "a file is missing, or a stray file appeared";
    QList<HistoryEntry> moved;
    for (int number = 0; number < count; ++number) {
        const QStringList at = places.value(contentOf(number));
        const QList<HistoryEntry> entries = entriesFrom.value(originalOf(number));
        if (at.size() != 1) {
            ADD_FAILURE() << "file " << number << " is at " << at.join(u' ').toStdString();
        } else if (FileUrl::fromPath(at[0]) == originalOf(number)) {
            EXPECT_TRUE(entries.isEmpty()) << "file " << number << " never moved but has an entry";
        } else if (entries.size() != 1) {
            ADD_FAILURE() << "file " << number << " moved to " << at[0].toStdString() << " with " << entries.size()
                          << " entries";
        } else {
            EXPECT_EQ(entries[0].to, FileUrl::fromPath(at[0]));
            moved.append(entries[0]);
        }
    }
    return moved;
}

// Start-up as the application makes it: load the history, put back what a move cut short left in `watched`, add what
// only the journal knows, save, then drop the journal.
inline QList<HistoryEntry> startUp(const FileUrl &historyFile, const FileUrl &journalFile, const FileUrl &watched)
{
    const auto journal = std::make_shared<MoveJournal>(journalFile);
    HistoryStore store(historyFile, journal);
    QList<HistoryEntry> history = await(store.load());
    (void)Leftovers::sweep({watched}, *journal, history);
    const MoveJournal::Unsaved unsaved = journal->unsaved(history);
    (void)Leftovers::forgetUnmadeTrashMoves(*journal);
    for (HistoryEntry &entry : history)
        entry.undone = entry.undone || unsaved.undone.contains(entry.id);
    for (HistoryEntry entry : unsaved.moves) {
        entry.undone = unsaved.undone.contains(entry.id);
        history.append(entry);
    }
    if (!unsaved.moves.isEmpty() || !unsaved.undone.isEmpty())
        store.save(history);
    await(store.flush());
    journal->clear();
    return history;
}

} // namespace pellam::test
