// Bar codes of a picture on the pictures lane, bounded in time, and their payloads parsed.
#include "Reading/Pictures/PictureCodes.h"

#include "Foundation/Logging.h"
#include "Platform/BarcodeScanner.h"
#include "Reading/Pictures/Codes.h"
#include "Reading/Pictures/VisionLanes.h"

namespace pellam::Codes {

namespace {

// Sends pictures to BarcodeScanner as jobs of the pictures lane and turns whatever comes back into
// an answer without an error. A lane that gives no value and a job that throws end in the same
// default: an empty list for a search, true for the quick test. read() chains the two halves,
// payloads() for the search and codesOf() for the parsing.
constexpr double searchSeconds = 8;

// A job of the pictures lane; its time-outs are not counted against the lane.
QCoro::Task<QStringList> searchOnPicturesLane(QImage picture)
{
    const std::optional<QStringList> found =
        co_await Eyes::onOwnThread(Eyes::pictures(), searchSeconds, false,
                                   [picture = std::move(picture)] { return BarcodeScanner::payloads(picture); });
    co_return found.value_or(QStringList());
}

} // namespace

QCoro::Task<bool> shown(QImage picture)
{
    try {
        const std::optional<bool> shows =
            co_await Eyes::onOwnThread(Eyes::pictures(), searchSeconds, false,
                                       [picture = std::move(picture)] { return BarcodeScanner::showsCode(picture); });
        // No value means no verdict, so it counts as a code: a needless search costs less than a
        // code passed over.
        co_return shows.value_or(true);
    } catch (const std::exception &error) {
        qCInfo(logReading) << "test for a bar code gave nothing:" << error.what();
        co_return true;
    }
}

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
        // Duplicates are judged on the parsed records, not on the texts: two payloads that parse
        // to equal records leave one entry, at the first one's place.
        if (const auto code = Codes::code(payload); code && !codes.contains(*code))
            codes.append(*code);
    }
    return codes;
}

} // namespace pellam::Codes
