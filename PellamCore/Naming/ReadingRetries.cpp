// The low-priority queue of readings that ran out of time.
#include "Naming/ReadingRetries.h"

#include "Foundation/Logging.h"
#include "Reading/Pictures/VisionLanes.h"

#include <QPointer>

#include <algorithm>

namespace pellam {

ReadingRetries::ReadingRetries(Retry retry, Quiet quiet, Timing timing, Clock clock, QObject *parent)
    : QObject(parent), m_retry(std::move(retry)), m_quiet(std::move(quiet)), m_timing(timing), m_clock(std::move(clock))
{
    // Single-shot, so whoever wants another look must start the timer again: add(), look() when it
    // is too early, and ended().
    m_timer.setSingleShot(true);
    m_timer.setInterval(m_timing.quietCheck);
    connect(&m_timer, &QTimer::timeout, this, &ReadingRetries::look);
}

bool ReadingRetries::add(const Proposal &waiting, const FileUrl &folder)
{
    const FileUrl &file = waiting.original();
    if (std::any_of(m_queue.cbegin(), m_queue.cend(), [&](const Entry &entry) { return entry.waiting.id() == file; }))
        return true;
    // size() counts the file being tried as well, so its room stays reserved and ended() can put
    // it back without passing the bound.
    if (size() >= m_timing.bound) {
        qCWarning(logNaming) << "Reading" << file.path() << "ran out of time and the retry queue is full: it waits";
        return false;
    }
    m_queue.append(Entry{waiting, folder, 0, m_clock() + m_timing.backOff});
    if (!m_trying)
        m_timer.start();
    return true;
}

void ReadingRetries::forget(const FileUrl &folder)
{
    m_queue.removeIf([&](const Entry &entry) { return entry.folder == folder; });
    // A running try isn't stopped, only marked; ended() then throws its answer away.
    if (m_trying == folder)
        m_tryForgotten = true;
    if (m_queue.isEmpty())
        m_timer.stop();
}

bool ReadingRetries::lanesQuiet()
{
    return Eyes::words().turns().taken() == 0 && Eyes::pictures().turns().taken() == 0;
}

void ReadingRetries::look()
{
    if (m_trying || m_queue.isEmpty())
        return;
    const auto first = std::min_element(m_queue.cbegin(), m_queue.cend(),
                                        [](const Entry &a, const Entry &b) { return a.due < b.due; });
    // The lanes are asked about only once a file is due. If the earliest isn't, no other is
    // either, so one comparison settles it.
    if (first->due > m_clock() || !m_quiet()) {
        m_timer.start();
        return;
    }
    // Copied out before the erase, which invalidates the iterator.
    Entry entry = *first;
    m_queue.erase(first);
    tryOne(std::move(entry));
}

QCoro::Task<> ReadingRetries::tryOne(Entry entry)
{
    m_trying = entry.folder;
    m_tryForgotten = false;
    ++entry.tried;
    const bool last = entry.tried >= m_timing.tries;
    QPointer<ReadingRetries> self(this);
    // Starts as the proposal that is still waiting, so a throw leaves it unchanged and ended()
    // treats it as one more try that ran out.
    Proposal proposal = entry.waiting;
    try {
        proposal = co_await m_retry(entry.waiting, entry.folder, last);
    } catch (const std::exception &error) {
        qCWarning(logNaming) << "Reading" << entry.waiting.id().path() << "again failed:" << error.what();
    }
    // The queue may have been destroyed during the await, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    ended(std::move(entry), proposal, last);
}

void ReadingRetries::ended(Entry entry, const Proposal &proposal, bool last)
{
    // Both marks are cleared before any signal, so a slot that calls add() or size() finds the try
    // over.
    const bool forgotten = std::exchange(m_tryForgotten, false);
    m_trying.reset();
    if (!forgotten) {
        if (proposal.reading != Proposal::Reading::waiting) {
            emit settled(entry.folder, proposal);
        } else if (last) {
            Proposal ranOut = proposal;
            ranOut.reading = Proposal::Reading::ranOut;
            emit settled(entry.folder, ranOut);
        } else {
            entry.waiting = proposal;
            // With the defaults the first try comes after 20 s, the second 40 s after the first
            // ended and the third 80 s after that. The cap of 16 keeps the shift within an int.
            entry.due = m_clock() + m_timing.backOff * (1 << std::min(entry.tried, 16));
            m_queue.append(std::move(entry));
        }
    }
    if (m_queue.isEmpty())
        emit drained();
    else
        m_timer.start();
}

} // namespace pellam
