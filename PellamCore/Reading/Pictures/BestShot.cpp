// Photo looks measured on the pictures lane and grouped into sets of near-identical shots.
#include "Reading/Pictures/BestShot.h"

#include "Async/Async.h"
#include "Platform/FileIdentity.h"
#include "Platform/PhotoAesthetics.h"
#include "Reading/Pictures/Capture.h"
#include "Reading/Pictures/PictureScaling.h"
#include "Reading/Pictures/VisionLanes.h"

#include <algorithm>
#include <cmath>

namespace pellam::BestShot {
namespace {

// Photos are measured on a copy this large: feature prints and aesthetics look at no finer detail.
constexpr int measuredSide = 512;
// Dated shots further apart than this are never one set, and no set spans more from its first photo to its latest.
constexpr qint64 mostSecondsApart = 1200;
constexpr float closeDated = 0.26F;
constexpr float closeUndated = 0.16F;
// best() looks at no more photos than this.
constexpr int mostLookedAt = 60;

QList<FileUrl> photosAmong(const QList<FileUrl> &urls, qsizetype limit)
{
    QList<FileUrl> photos;
    for (const FileUrl &url : urls) {
        if (photos.size() >= limit)
            break;
        if (isPhoto(url))
            photos.append(url);
    }
    return photos;
}

// What a photo file says of itself: when it was taken (its tags, else its name) and its size.
struct FileSide
{
    std::optional<QDateTime> taken;
    qint64 bytes = 0;
};

FileSide fileSide(const FileUrl &url)
{
    FileSide side;
    side.taken = Capture::photo(url).taken;
    if (!side.taken)
        side.taken = Capture::inName(url.baseName());
    if (const auto identity = FileIdentity::of(url, Links::follow))
        side.bytes = identity->size;
    return side;
}

// Measures one photo: decoded once, then its print and its aesthetics, each a job of its own on the pictures lane.
QCoro::Task<PhotoLook> fresh(FileUrl url)
{
    const auto [decoded, side] =
        co_await onParserPool([url] { return std::pair(PictureReading::picture(url, measuredSide), fileSide(url)); });
    const QImage picture = decoded;
    PhotoLook look{url, side.taken, std::nullopt, 0, false, side.bytes};
    if (picture.isNull())
        co_return look;
    const std::optional<std::optional<FeaturePrint>> print = co_await Eyes::onOwnThread(
        Eyes::pictures(), std::nullopt, true, [picture] { return FeaturePrint::of(picture); });
    if (print)
        look.print = *print;
    const std::optional<std::optional<PhotoAesthetics>> aesthetics = co_await Eyes::onOwnThread(
        Eyes::pictures(), std::nullopt, true, [picture] { return PhotoAesthetics::of(picture); });
    if (aesthetics && *aesthetics) {
        look.score = (*aesthetics)->overall;
        look.utility = (*aesthetics)->utility;
    }
    co_return look;
}

// The name's Unicode scalars after canonical composition: the order of file names in a walk.
QList<uint> nameOrder(const FileUrl &url)
{
    return url.fileName().normalized(QString::NormalizationForm_C).toUcs4();
}

// An undated look walks first, as if taken at the earliest possible moment.
bool walksBefore(const PhotoLook &a, const PhotoLook &b)
{
    if (a.taken.has_value() != b.taken.has_value())
        return !a.taken.has_value();
    if (a.taken && *a.taken != *b.taken)
        return *a.taken < *b.taken;
    return nameOrder(a.url) < nameOrder(b.url);
}

bool areClose(const PhotoLook &walked, const PhotoLook &member, const Distance &distance)
{
    if (!walked.print || !member.print)
        return false;
    const std::optional<float> apart =
        distance ? distance(*walked.print, *member.print) : walked.print->distance(*member.print);
    if (!apart || std::isnan(*apart))
        return false;
    if (walked.taken && member.taken)
        return std::abs(walked.taken->secsTo(*member.taken)) <= mostSecondsApart && *apart <= closeDated;
    return *apart <= closeUndated;
}

SimilarPhotos setOf(QList<PhotoLook> group)
{
    std::stable_sort(group.begin(), group.end(), [](const PhotoLook &a, const PhotoLook &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.bytes > b.bytes;
    });
    SimilarPhotos set{group.first().url, {}};
    for (qsizetype index = 1; index < group.size(); ++index)
        set.others.append(group[index].url);
    return set;
}

} // namespace

const QList<ContentType> &photoTypes()
{
    static const QList<ContentType> types{ContentType::jpeg(),
                                          ContentType(QStringLiteral("image/heif")),
                                          ContentType::png(),
                                          ContentType(QStringLiteral("image/tiff")),
                                          ContentType(QStringLiteral("image/x-dcraw")),
                                          ContentType(QStringLiteral("image/webp"))};
    return types;
}

bool isPhoto(const FileUrl &url)
{
    const ContentType type = ContentType::forExtension(url.pathExtension());
    return std::any_of(photoTypes().begin(), photoTypes().end(),
                       [&type](const ContentType &photo) { return type.conforms(photo); });
}

QCoro::Task<PhotoLook> look(FileUrl url)
{
    if (std::optional<PhotoLook> kept = co_await PhotoLooks::shared().look(url))
        co_return std::move(*kept);
    PhotoLook measured = co_await fresh(url);
    co_await PhotoLooks::shared().keep(measured);
    co_return measured;
}

QCoro::Task<QList<SimilarPhotos>> sets(QList<FileUrl> urls, int limit, CancelToken cancel)
{
    QList<PhotoLook> looks;
    for (const FileUrl &url : photosAmong(urls, std::max(limit, 0))) {
        if (cancel.isCancelled())
            co_return QList<SimilarPhotos>();
        looks.append(co_await look(url));
    }
    co_return sets(looks);
}

QList<SimilarPhotos> sets(const QList<PhotoLook> &looks, const Distance &distance)
{
    QList<PhotoLook> walk;
    for (const PhotoLook &look : looks)
        if (!look.utility && look.print)
            walk.append(look);
    std::stable_sort(walk.begin(), walk.end(), walksBefore);

    QList<QList<PhotoLook>> groups;
    for (const PhotoLook &look : walk) {
        if (!groups.isEmpty() && areClose(look, groups.last().last(), distance) &&
            areClose(look, groups.last().first(), distance))
            groups.last().append(look);
        else
            groups.append({look});
    }
    QList<SimilarPhotos> found;
    for (const QList<PhotoLook> &group : groups)
        if (group.size() > 1)
            found.append(setOf(group));
    return found;
}

QCoro::Task<std::optional<FileUrl>> best(QList<FileUrl> urls)
{
    const QList<FileUrl> photos = photosAmong(urls, mostLookedAt);
    std::optional<PhotoLook> chosen;
    for (const FileUrl &url : photos) {
        PhotoLook candidate = co_await look(url);
        if (!candidate.utility && (!chosen || candidate.score > chosen->score))
            chosen = std::move(candidate);
    }
    if (chosen)
        co_return chosen->url;
    if (photos.isEmpty())
        co_return std::nullopt;
    co_return photos.first();
}

} // namespace pellam::BestShot
