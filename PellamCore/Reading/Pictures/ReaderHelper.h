// The application's side of the reader tool: one long-lived child process that reads the text of pictures.
#pragma once

#include "Reading/Pictures/Eyes.h"
#include "Reading/Pictures/ReaderProtocol.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace pellam {

// The reader tool's time limits outside a request's own. The default is the engine's; tests pass small ones.
struct ReaderTiming
{
    // How long the tool may go without using CPU time before its ready line: one still loading on a busy machine
    // is waited for, within the CPU budget of ToolWait.
    std::chrono::milliseconds readyLimit = std::chrono::seconds(15);
    // How often a waiting reading or start looks at the tool's CPU time.
    std::chrono::milliseconds checkPeriod = std::chrono::milliseconds(500);
};

// Starts the tool on first need, waits for its ready line, hands it each picture as a PNG file in a private folder
// with one request line, matches the answers to the requests by number, and ends the tool when a request is not
// answered in time or the tool never says it is ready; the next reading starts a new one.
//
// "In time" is judged by the tool's progress, not the wall clock (ToolWait): a wait runs out only when the tool used
// no CPU time for its limit, or far more CPU time than the wait can need, so a busy machine only slows a reading.
//
// Tool states: not running (before the first reading, after it ended, after it was ended) → starting (launched,
// waiting for the ready line) → ready (requests flow). A time-out, or no ready line in time, ends the tool and fails
// every request in flight; the tool ending by itself does the same without counting a restart.
//
// Any thread with an event loop may call read(), any number of times at once; the state is guarded by one lock, and
// callers are resumed on their own threads after it is let go. Destroying the helper ends the tool and fails every
// reading in flight.
class ReaderHelper
{
public:
    using Timing = ReaderTiming;

    // `executable` is the tool; tests pass a stand-in. Makes the picture folder.
    explicit ReaderHelper(QString executable, Timing timing = {});
    ~ReaderHelper();
    ReaderHelper(const ReaderHelper &) = delete;
    ReaderHelper &operator=(const ReaderHelper &) = delete;

    // The one helper of the application, made on first use from the tool "QuilloryReader" beside the running
    // executable (never through the first argument): nothing when there is none. Never destroyed, as readings may
    // still be under way on other threads; but when the application object ends, it ends its tool and removes its
    // folder, and its readings give nothing from then on.
    static ReaderHelper *shared();
    // Where shared() looks for the tool.
    static QString besideExecutable();

    // Reads the text of `picture` (flattened onto white when it has transparency) in `orientation` (EXIF 1 to 8);
    // `languages` as Eyes::reading takes them; `seconds` is the request's limit, judged as above from the moment the
    // request is written; `reader` picks the tool's recogniser. Nothing when the tool can't be started or isn't ready
    // in time, the picture or request can't be written, the answer carries an error, the tool ends, or the limit
    // passes. Never fails.
    QCoro::Task<std::optional<Eyes::Reading>> read(QImage picture, int orientation, bool quick,
                                                   std::optional<QStringList> languages, double seconds,
                                                   ReaderProtocol::Reader reader = ReaderProtocol::Reader::text);

    // How many times the tool was ended for being late.
    int restartCount() const;
    QString executable() const;
    // The folder the pictures pass through.
    QString folder() const;

    // `picture` drawn onto opaque white when it has an alpha channel; unchanged otherwise.
    static QImage onWhite(const QImage &picture);

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};

} // namespace pellam
