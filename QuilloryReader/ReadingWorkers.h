// The reader tool's three reading threads and the one lock its answer lines are written under.
#pragma once

#include "ReaderAnswer.h"
#include "ReaderRequest.h"
#include "Recognizers.h"

#include "Reading/Pictures/ReaderProtocol.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <semaphore>

namespace pellam::reader {

// Reads the picture of one request with the calling thread's recognizers; never fails (an error is an answer).
using PictureReader = std::function<ReaderAnswer(const ReaderRequest &, Recognizers &)>;

// Reads at most three pictures at once with `read`, each thread with recognizers of its own, and writes every
// answer as one whole line to `output` under one lock, in the order the readings finish.
//
// Made once by the main thread, which alone calls hand(); the threads are never joined: the process ends with its
// input and leaves readings under way unanswered. A failed write of an answer is dropped (the client's time limit
// covers it).
class ReadingWorkers
{
public:
    static constexpr int turns = ReaderProtocol::turns;

    ReadingWorkers(int output, PictureReader read);
    ReadingWorkers(const ReadingWorkers &) = delete;
    ReadingWorkers &operator=(const ReadingWorkers &) = delete;

    // Waits for a free turn, then gives the request to a reading thread. While all three turns are taken the
    // caller blocks here, so it reads no further input meanwhile.
    void hand(ReaderRequest request);

    // Writes one whole answer line under the writing lock.
    void send(const QByteArray &line);

private:
    void work();

    const int m_output;
    const PictureReader m_read;
    std::mutex m_writing;
    std::counting_semaphore<turns> m_turns{turns};
    std::mutex m_queueLock;
    std::condition_variable m_queued;
    std::deque<ReaderRequest> m_queue;
};

} // namespace pellam::reader
