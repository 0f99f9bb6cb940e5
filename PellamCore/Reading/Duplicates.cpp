// Duplicate finding: sizes, glances and digests for identical files, then frame fingerprints for re-saved videos.
#include "Reading/Duplicates.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/MediaFile.h"
#include "Reading/Media/FramePicker.h"
#include "Reading/Media/MediaDuration.h"
#include "Records/ContentType.h"

#include <QCryptographicHash>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace pellam::Duplicates {
namespace {

constexpr qint64 glanceBytes = 65'536;
constexpr qint64 digestPiece = 1'048'576;
// Videos of like length differ by no more than the larger of these.
constexpr double likeSeconds = 0.3;
constexpr double likeShare = 0.01;

struct Candidate
{
    FileUrl url;
    FileTime born;
    qsizetype order = 0;
};

// Opened for reading, never waiting on a pipe that was put in the file's place.
FileDescriptor openForReading(const FileUrl &url)
{
    return FileDescriptor(::open(url.nativePath().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

// Feeds `hash` with up to `count` bytes from `offset` (until the end); false when a read fails.
bool feed(QCryptographicHash &hash, int fd, qint64 offset, qint64 count)
{
    QByteArray buffer(qsizetype(std::min(count, digestPiece)), Qt::Uninitialized);
    while (count > 0) {
        const ssize_t read = ::pread(fd, buffer.data(), size_t(std::min<qint64>(count, buffer.size())), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        hash.addData(QByteArrayView(buffer.constData(), qsizetype(read)));
        offset += read;
        count -= read;
    }
    return true;
}

QString hexOf(const QCryptographicHash &hash)
{
    return QString::fromLatin1(hash.result().toHex());
}

// Within a group of identical files: the earliest born, then the shortest name, then the earliest given.
void addCopies(QList<Candidate> group, Copies &copies)
{
    std::sort(group.begin(), group.end(), [](const Candidate &a, const Candidate &b) {
        if (a.born != b.born)
            return a.born < b.born;
        const qsizetype lengthA = graphemeCount(a.url.fileName());
        const qsizetype lengthB = graphemeCount(b.url.fileName());
        if (lengthA != lengthB)
            return lengthA < lengthB;
        return a.order < b.order;
    });
    for (qsizetype index = 1; index < group.size(); ++index)
        copies.insert(group[index].url, group.first().url);
}

void addIdenticalAmong(const QList<Candidate> &sameSize, Copies &copies)
{
    std::map<QString, QList<Candidate>> byGlance;
    for (const Candidate &candidate : sameSize) {
        // A file that can't be glanced at matches nothing.
        byGlance[glance(candidate.url).value_or(QUuid::createUuid().toString())].append(candidate);
    }
    for (const auto &[glanced, sameGlance] : byGlance) {
        if (sameGlance.size() < 2)
            continue;
        // A file that can't be read whole is dropped.
        std::map<QString, QList<Candidate>> byDigest;
        for (const Candidate &candidate : sameGlance)
            if (const auto whole = digest(candidate.url))
                byDigest[*whole].append(candidate);
        for (const auto &[whole, identical] : byDigest)
            if (identical.size() > 1)
                addCopies(identical, copies);
    }
}

bool isVideo(const FileUrl &url)
{
    return ContentType::forExtension(url.pathExtension()).conforms(ContentType::movie());
}

// Width times height of the first video track's pictures (cover pictures aside); 0 when it can't be had.
double pixelsOf(const FileUrl &url)
{
    const MediaFile::Context context =
        MediaFile::open(url, std::chrono::steady_clock::now() + MediaDuration::limit, true);
    if (!context)
        return 0;
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        const AVStream &stream = *context->streams[index];
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            return std::abs(double(stream.codecpar->width) * double(stream.codecpar->height));
    }
    return 0;
}

QCoro::Task<std::optional<VideoLength>> lengthOf(FileUrl url)
{
    const std::optional<double> seconds = co_await MediaDuration::load(url);
    if (!seconds)
        co_return std::nullopt;
    const auto [pixels, bytes] = co_await onParserPool([url] {
        const auto status = FileSystem::real().status(url, Links::follow);
        return std::pair(pixelsOf(url), status ? status->size : qint64(0));
    });
    co_return VideoLength{url, *seconds, pixels, bytes};
}

// Runs of like length among videos sorted by length: each joins the run when it is close to the run's last.
QList<QList<VideoLength>> runsOf(const QList<VideoLength> &sorted)
{
    QList<QList<VideoLength>> runs;
    for (const VideoLength &video : sorted) {
        if (!runs.isEmpty()) {
            const double last = runs.last().last().seconds;
            if (video.seconds - last <= std::max(likeSeconds, likeShare * last)) {
                runs.last().append(video);
                continue;
            }
        }
        runs.append({video});
    }
    return runs;
}

// In a run, the largest picture (then the most bytes) stays; each lesser video copies the first kept one it matches.
QCoro::Task<> settle(QList<VideoLength> run, const PictureServices &services, Copies &copies)
{
    std::stable_sort(run.begin(), run.end(), [](const VideoLength &a, const VideoLength &b) {
        if (a.pixels != b.pixels)
            return a.pixels > b.pixels;
        return a.bytes > b.bytes;
    });
    QList<FramePicker::Fingerprint> prints;
    for (const VideoLength &video : run)
        prints.append(co_await FramePicker::fingerprint(video.url, video.seconds));
    QList<qsizetype> kept;
    for (qsizetype index = 0; index < run.size(); ++index) {
        std::optional<qsizetype> master;
        for (const qsizetype candidate : kept) {
            if (FramePicker::sameFrames(prints[candidate], prints[index]) &&
                co_await FramePicker::sameWords(run[candidate].url, run[index].url, run[index].seconds, services)) {
                master = candidate;
                break;
            }
        }
        if (master)
            copies.insert(run[index].url, run[*master].url);
        else
            kept.append(index);
    }
}

} // namespace

std::optional<QString> glance(const FileUrl &url)
{
    const FileDescriptor file = openForReading(url);
    if (!file)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!feed(hash, file.get(), 0, glanceBytes))
        return std::nullopt;
    const off_t length = ::lseek(file.get(), 0, SEEK_END);
    if (length < 0)
        return std::nullopt;
    if (length > 2 * glanceBytes && !feed(hash, file.get(), length - glanceBytes, glanceBytes))
        return std::nullopt;
    return hexOf(hash);
}

std::optional<QString> digest(const FileUrl &url)
{
    const FileDescriptor file = openForReading(url);
    if (!file)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!feed(hash, file.get(), 0, std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return hexOf(hash);
}

Copies find(const QList<FileUrl> &urls)
{
    QList<std::pair<qint64, Candidate>> sized;
    for (qsizetype index = 0; index < urls.size(); ++index) {
        const auto status = FileSystem::real().status(urls[index], Links::follow);
        if (!status || status->size <= 0)
            continue;
        sized.append({status->size, Candidate{urls[index], status->born.value_or(unknownFileTime), index}});
    }
    std::map<qint64, QList<Candidate>> bySize;
    for (const auto &[size, candidate] : sized)
        bySize[size].append(candidate);
    Copies copies;
    for (const auto &[size, sameSize] : bySize)
        if (sameSize.size() > 1)
            addIdenticalAmong(sameSize, copies);
    return copies;
}

QCoro::Task<Copies> findAll(QList<FileUrl> urls, PictureServices services)
{
    Copies copies = co_await onPool([urls] { return find(urls); });
    QList<FileUrl> videos;
    for (const FileUrl &url : urls)
        if (!copies.contains(url) && isVideo(url))
            videos.append(url);
    if (videos.size() < 2)
        co_return copies;

    QList<VideoLength> lengths;
    for (const FileUrl &video : videos)
        if (std::optional<VideoLength> length = co_await lengthOf(video))
            lengths.append(*length);
    std::stable_sort(lengths.begin(), lengths.end(),
                     [](const VideoLength &a, const VideoLength &b) { return a.seconds < b.seconds; });
    for (const QList<VideoLength> &run : runsOf(lengths))
        if (run.size() > 1)
            co_await settle(run, services, copies);
    co_return copies;
}

} // namespace pellam::Duplicates
