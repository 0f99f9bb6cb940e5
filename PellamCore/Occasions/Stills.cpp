// Stills: photos through the bounded picture decoder, videos through one decoded frame, capture facts through Capture.
#include "Occasions/Stills.h"

#include "Async/Async.h"
#include "Async/Cancelled.h"
#include "Platform/VideoFrames.h"
#include "Reading/Pictures/BestShot.h"
#include "Reading/Pictures/Capture.h"
#include "Reading/Pictures/PictureScaling.h"

#include <algorithm>

namespace pellam::Stills {
namespace {

// Turns the files of an occasion into still images, one at a time, and puts them in order of time.
// load() hands each file to still(), which picks photo() or video() by its type; an empty result
// means the file is skipped, not that loading failed. Both fetch the image first and look up date
// and place only when there is one. A photo without a capture date falls back on a date in its
// file name.
QCoro::Task<std::optional<Still>> photo(FileUrl url, int maxPixels, bool scoring)
{
    QImage image = co_await onParserPool([url, maxPixels] { return PictureReading::picture(url, maxPixels); });
    if (image.isNull())
        co_return std::nullopt;
    const Capture::Answer capture = co_await onParserPool([url] { return Capture::photo(url); });
    Still still{url, std::move(image), capture.taken, capture.latitude, capture.longitude};
    if (!still.taken)
        still.taken = Capture::inName(url.baseName());
    if (scoring)
        still.score = (co_await BestShot::look(url)).score;
    co_return still;
}

QCoro::Task<std::optional<Still>> video(FileUrl url, int maxPixels)
{
    VideoFrames::Request request;
    request.times = {1.0};
    request.longestSide = maxPixels;
    const QList<std::optional<VideoFrames::Frame>> frames =
        co_await onParserPool([url, request] { return VideoFrames::decode(url, request); });
    // Three ways to have no picture: no answer at all, no frame for the time asked, or a frame
    // with an empty image.
    if (frames.isEmpty() || !frames.first() || frames.first()->image.isNull())
        co_return std::nullopt;
    const Capture::Answer capture = co_await Capture::video(url);
    // The file name is not searched for a date here, so a video without a capture date stays
    // undated and sorts last.
    co_return Still{url, frames.first()->image, capture.taken, capture.latitude, capture.longitude};
}

} // namespace

const QStringList &videoTypes()
{
    static const QStringList types{QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v")};
    return types;
}

QCoro::Task<QList<Still>> load(QList<FileUrl> files, int maxPixels, bool scoring, CancelToken cancel, Keep keep)
{
    QList<Still> stills;
    for (const FileUrl &url : files) {
        // Checked between files only; a file already begun is finished first.
        if (cancel.isCancelled())
            throw Cancelled();
        std::optional<Still> loaded = co_await still(url, maxPixels, scoring);
        if (!loaded)
            continue;
        stills.append(std::move(*loaded));
        // `keep` sees the stills in loading order, with the new one last. Sorting inside the loop
        // would break that, so it waits until the end.
        if (keep)
            keep(stills);
    }
    sort(stills);
    co_return stills;
}

QCoro::Task<std::optional<Still>> still(FileUrl url, int maxPixels, bool scoring)
{
    if (BestShot::isPhoto(url))
        co_return co_await photo(url, maxPixels, scoring);
    // Lower-cased first, because the list is lower case and cameras often write "MOV".
    if (videoTypes().contains(url.pathExtension().toLower()))
        co_return co_await video(url, maxPixels);
    co_return std::nullopt;
}

bool before(const Still &a, const Still &b)
{
    // Undated stills come after every dated one.
    if (a.taken.has_value() != b.taken.has_value())
        return a.taken.has_value();
    // Both have a date or neither has, after the test above, so checking `a` is enough to read `b`
    // as well.
    if (a.taken && *a.taken != *b.taken)
        return *a.taken < *b.taken;
    // Decides between equal dates and between undated stills. Only the name counts, so files of
    // the same name in different folders are equal, and the stable sort keeps their loading order.
    return a.url.fileName() < b.url.fileName();
}

void sort(QList<Still> &stills)
{
    std::ranges::stable_sort(stills, before);
}

} // namespace pellam::Stills
