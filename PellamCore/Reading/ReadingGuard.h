// The crash guard of reading: a file whose reading ended the program is never read again.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/FileDescriptor.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <type_traits>

class QSettings;

namespace pellam {

// Readings run system parsers in our own process, and a file can make one of them end the program. The guard keeps
// "reading-now.log": "+ path" when a reading begins, "- path" when it ends while another is still under way, and the
// log cut to zero bytes whenever the last reading ends. A path holding a line break is written "+% path" and
// "-% path", with "%", CR and LF percent-encoded. A run that really ends in the middle of a reading leaves
// begin lines without end lines; the next run's guard makes those paths suspects, and the application model adds them
// to the preference "filesThatCrashed" for good. A path is compared exactly as text.
//
// An orderly quit calls endRun(), which empties the log: files that happened to be under way when the user quit did
// not end the program and must not be shut out for ever.
//
// Thread-safety: every member may be called from any thread; one lock keeps the log in step with the readings under
// way. Bodies run outside the lock. The guard must outlive the readings under way. Failures to make or write the log
// leave one line each in logReading, and readings go on, only unguarded.
class ReadingGuard
{
public:
    static constexpr auto logName = "reading-now.log";
    static constexpr auto crashedKey = "filesThatCrashed";

    // Suspects are `remembered` and the paths left unfinished in `log` by the previous run; the log starts anew,
    // empty. When it can't be made, nothing is logged in this run.
    ReadingGuard(const FileUrl &log, QSet<QString> remembered);
    ~ReadingGuard();
    ReadingGuard(const ReadingGuard &) = delete;
    ReadingGuard &operator=(const ReadingGuard &) = delete;

    // The guard of this run, or none (callers then read unguarded).
    static std::shared_ptr<ReadingGuard> shared();
    static void setShared(std::shared_ptr<ReadingGuard> guard);

    // The application model's start: the guard over "reading-now.log" in `supportFolder` (made when missing), with
    // the suspects remembered under "filesThatCrashed" in `preferences`; stores its suspects there, sorted, when they
    // differ, and installs the guard as shared(). Call on the thread that owns `preferences`.
    static std::shared_ptr<ReadingGuard> install(const QString &supportFolder, QSettings &preferences);

    const FileUrl &log() const { return m_log; }
    // Fixed for the whole run.
    const QSet<QString> &suspects() const { return m_suspects; }
    bool isSuspect(const FileUrl &url) const { return m_suspects.contains(url.path()); }

    // Awaits `body` (a callable giving QCoro::Task<T>) between a begin and an end note for `url`, also when it fails
    // or is dropped; its value or error passes through unchanged. It doesn't ask isSuspect(): callers do first.
    template <typename Body, typename T = typename std::invoke_result_t<Body>::value_type>
    QCoro::Task<T> reading(FileUrl url, Body body)
    {
        const Visit visit(*this, url.path());
        co_return co_await body();
    }

    // The application quits in order: empties the log and logs nothing more, so no reading still under way becomes
    // a suspect at the next start.
    void endRun();

    // The paths begun and never finished in a log; empty when there is none, it can't be read or isn't UTF-8.
    static QSet<QString> unfinished(const FileUrl &log);

private:
    enum class Mark { begin, end };

    // One reading under way, noted when made and when destroyed.
    class Visit
    {
    public:
        Visit(ReadingGuard &guard, QString path);
        ~Visit();
        Visit(const Visit &) = delete;
        Visit &operator=(const Visit &) = delete;

    private:
        ReadingGuard &m_guard;
        QString m_path;
    };

    void note(const QString &path, Mark mark);
    void cutLog();

    const FileUrl m_log;
    const QSet<QString> m_suspects;
    std::mutex m_lock;
    QHash<QString, int> m_open;
    FileDescriptor m_file; // the log, open for appending; closed for good by endRun()
};

} // namespace pellam
