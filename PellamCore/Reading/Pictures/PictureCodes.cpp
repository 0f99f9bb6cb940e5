// Bar codes of a picture on a worker thread, bounded in time, and their payloads parsed.
#include "Reading/Pictures/PictureCodes.h"

#include "Async/Async.h"
#include "Async/WithTimeout.h"
#include "Foundation/Logging.h"
#include "Platform/BarcodeScanner.h"
#include "Reading/Pictures/Codes.h"

namespace pellam::Codes {

namespace {

constexpr double searchSeconds = 8;

// The one place the search is scheduled: a job of the pictures lane once the lanes exist, its time-outs not counted
// against the lane. Until then a worker thread of the global pool under the same limit.
QCoro::Task<QStringList> searchOnPicturesLane(QImage picture)
{
    co_return co_await withTimeout(searchSeconds, [picture = std::move(picture)](CancelToken) {
        return onPool([picture] { return BarcodeScanner::payloads(picture); });
    });
}

} // namespace

QCoro::Task<QStringList> payloads(QImage picture)
{
    try {
        co_return co_await searchOnPicturesLane(std::move(picture));
    } catch (const std::exception &error) {
        qCInfo(logReading) << "bar-code search gave nothing:" << error.what();
        co_return QStringList();
    }
}

QCoro::Task<QList<PrintedCode>> read(QImage picture)
{
    co_return codesOf(co_await payloads(std::move(picture)));
}

QList<PrintedCode> codesOf(const QStringList &payloads)
{
    QList<PrintedCode> codes;
    for (const QString &payload : payloads) {
        if (const auto code = Codes::code(payload); code && !codes.contains(*code))
            codes.append(*code);
    }
    return codes;
}

} // namespace pellam::Codes
