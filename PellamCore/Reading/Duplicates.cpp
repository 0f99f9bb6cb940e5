// Duplicate finding: sizes, XXH3 glances and byte-for-byte comparison, read in parallel, for identical files, then
// frame fingerprints for re-saved videos.
#include "Reading/Duplicates.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/VideoFile.h"
#include "Reading/Media/FramePicker.h"
#include "Reading/Media/MediaDuration.h"
#include "Records/ContentType.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace pellam::Duplicates {
namespace {

// Enough to tell most files of one size apart; files of up to two blocks are glanced at whole.
constexpr qint64 glanceBytes = 4'096;
// Large reads, yet two pieces, one of each file compared, still fit the processor's cache beside each other.
constexpr qint64 readPiece = 262'144;
// Videos of like length differ by no more than the larger of these.
constexpr double likeSeconds = 0.3;
constexpr double likeShare = 0.01;

struct Candidate
{
    FileUrl url;
    FileTime born;
    qsizetype order = 0;
    qint64 size = 0;
    // XXH3-128 of what the latest step read of the file: zero before any, nothing when it couldn't be read.
    std::optional<XXH128_hash_t> mark = XXH128_hash_t{};
};

// Opened for reading, never waiting on a pipe that was put in the file's place.
FileDescriptor openForReading(const FileUrl &url)
{
    return FileDescriptor(::open(url.nativePath().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

// Reads the `count` bytes at `offset` of a file of `size` bytes into `into`, which has room for one byte more: the
// last piece asks for it, so that a file that grew since it was sized is seen without a read more. False when a read
// fails or the file no longer ends at `size`.
bool readSized(int fd, char *into, qint64 count, qint64 offset, qint64 size)
{
    const qint64 asked = offset + count == size ? count + 1 : count;
    qint64 filled = 0;
    while (filled < count) {
        const ssize_t read = ::pread(fd, into + filled, size_t(asked - filled), off_t(offset + filled));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        filled += read;
    }
    return filled == count;
}

// XXH3-128 of the first block and, for a file over one block, the last: for files of up to two blocks every byte.
// Nothing when a read fails or the file isn't `size` bytes long.
std::optional<XXH128_hash_t> glanceAt(int fd, qint64 size)
{
    std::array<char, 2 * glanceBytes + 1> blocks;
    const qint64 first = std::min(size, glanceBytes);
    if (!readSized(fd, blocks.data(), first, 0, size))
        return std::nullopt;
    const qint64 last = size > glanceBytes ? glanceBytes : 0;
    if (last > 0 && !readSized(fd, blocks.data() + first, last, size - last, size))
        return std::nullopt;
    return XXH3_128bits(blocks.data(), size_t(first + last));
}

// Only advice, for a file read in more than one piece: the kernel may read further ahead.
void adviseSequential(int fd, qint64 size)
{
    if (size > readPiece)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

// XXH3-128 of every byte, read in large pieces; nothing when the file can't be opened or read at `size`.
std::optional<XXH128_hash_t> wholeAt(const FileUrl &url, qint64 size)
{
    const FileDescriptor file = openForReading(url);
    const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), XXH3_freeState);
    if (!file || !state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return std::nullopt;
    adviseSequential(file.get(), size);
    QByteArray piece(qsizetype(std::min(size, readPiece) + 1), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        const qint64 count = std::min(readPiece, size - offset);
        if (!readSized(file.get(), piece.data(), count, offset, size) ||
            XXH3_128bits_update(state.get(), piece.constData(), size_t(count)) != XXH_OK)
            return std::nullopt;
        offset += count;
    }
    return XXH3_128bits_digest(state.get());
}

// How a file compares with the first of its group.
enum class Likeness { same, different, unreadable, firstUnreadable };

// Both files read side by side, piece by piece, up to the first difference. A file that can't be opened or read at
// its size is unreadable; the first is open already.
Likeness likenessOf(int first, const Candidate &other, QByteArray &firstPiece, QByteArray &otherPiece)
{
    const FileDescriptor file = openForReading(other.url);
    if (!file)
        return Likeness::unreadable;
    adviseSequential(file.get(), other.size);
    for (qint64 offset = 0; offset < other.size;) {
        const qint64 count = std::min(readPiece, other.size - offset);
        if (!readSized(first, firstPiece.data(), count, offset, other.size))
            return Likeness::firstUnreadable;
        if (!readSized(file.get(), otherPiece.data(), count, offset, other.size))
            return Likeness::unreadable;
        if (std::memcmp(firstPiece.constData(), otherPiece.constData(), size_t(count)) != 0)
            return Likeness::different;
        offset += count;
    }
    return Likeness::same;
}

void logUnreadable(const Candidate &candidate)
{
    qCInfo(logReading) << "Can't compare" << candidate.url.path() << "for copies: it can't be read at" << candidate.size
                       << "bytes";
}

// What comparing a group settled: the runs of identical files found, and the files left for later.
struct Settled
{
    QList<QList<Candidate>> runs;
    QList<Candidate> unsettled;
};

// Compares every file of a group of one size with the first, byte for byte, then those that differ among themselves,
// until fewer than two are left; with `untilMany`, more than two that differ from the first are left unsettled
// instead. Files that can't be read whole at their size are left out.
Settled settled(QList<Candidate> group, bool untilMany)
{
    Settled settled;
    const qsizetype pieceBytes = qsizetype(std::min(group.first().size, readPiece) + 1);
    QByteArray firstPiece(pieceBytes, Qt::Uninitialized);
    QByteArray otherPiece(pieceBytes, Qt::Uninitialized);
    for (bool again = false; group.size() > 1; again = true) {
        if (again && untilMany && group.size() > 2) {
            settled.unsettled = std::move(group);
            break;
        }
        const Candidate first = group.takeFirst();
        const FileDescriptor opened = openForReading(first.url);
        bool sound = opened.isOpen();
        if (sound)
            adviseSequential(opened.get(), first.size);
        QList<Candidate> same{first};
        QList<Candidate> rest;
        for (const Candidate &other : std::as_const(group)) {
            const Likeness likeness =
                sound ? likenessOf(opened.get(), other, firstPiece, otherPiece) : Likeness::firstUnreadable;
            sound = sound && likeness != Likeness::firstUnreadable;
            if (likeness == Likeness::same)
                same.append(other);
            else if (likeness == Likeness::unreadable)
                logUnreadable(other);
            else
                rest.append(other);
        }
        if (sound && same.size() > 1)
            settled.runs.append(same);
        if (!sound) {
            logUnreadable(first);
            rest.append(same.mid(1));
        }
        group = std::move(rest);
    }
    return settled;
}

// Each group settled on the parser pool, the largest first so that no thread is left with a large one alone at the
// end; the runs found are added to `runs`, and the unsettled files given back in groups.
QList<QList<Candidate>> settleAll(QList<QList<Candidate>> groups, bool untilMany, QList<QList<Candidate>> &runs)
{
    std::sort(groups.begin(), groups.end(), [](const QList<Candidate> &a, const QList<Candidate> &b) {
        return a.first().size * a.size() > b.first().size * b.size();
    });
    QList<QList<Candidate>> unsettled;
    const auto settle = [untilMany](const QList<Candidate> &group) { return settled(group, untilMany); };
    for (Settled &settledGroup : QtConcurrent::blockingMapped(&parserPool(), groups, settle)) {
        runs.append(std::move(settledGroup.runs));
        if (settledGroup.unsettled.size() > 1)
            unsettled.append(std::move(settledGroup.unsettled));
    }
    return unsettled;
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

// The candidates that share their size and mark with another, in groups; those without a mark match nothing.
QList<QList<Candidate>> groupsOf(QList<Candidate> candidates)
{
    candidates.removeIf([](const Candidate &candidate) { return !candidate.mark; });
    const auto key = [](const Candidate &candidate) {
        return std::tuple(candidate.size, candidate.mark->high64, candidate.mark->low64);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&key](const Candidate &a, const Candidate &b) { return key(a) < key(b); });
    QList<QList<Candidate>> groups;
    for (qsizetype first = 0; first < candidates.size();) {
        qsizetype end = first + 1;
        while (end < candidates.size() && key(candidates[end]) == key(candidates[first]))
            ++end;
        if (end - first > 1)
            groups.append(candidates.mid(first, end - first));
        first = end;
    }
    return groups;
}

// The groups' members marked anew by `mark` on the parser pool, the largest first so that no thread is left reading
// a large file alone at the end, then grouped again.
template <typename Mark> QList<QList<Candidate>> regrouped(const QList<QList<Candidate>> &groups, Mark mark)
{
    QList<Candidate> members;
    for (const QList<Candidate> &group : groups)
        members.append(group);
    std::sort(members.begin(), members.end(), [](const Candidate &a, const Candidate &b) { return a.size > b.size; });
    QtConcurrent::blockingMap(&parserPool(), members, [&mark](Candidate &candidate) {
        candidate.mark = mark(candidate);
        if (!candidate.mark)
            logUnreadable(candidate);
    });
    return groupsOf(std::move(members));
}

// Every file with some bytes, as a candidate, its status read on the parser pool; files of no size or whose status
// can't be had are left out.
QList<Candidate> sizedAmong(const QList<FileUrl> &urls)
{
    QList<Candidate> all(urls.size());
    for (qsizetype index = 0; index < urls.size(); ++index)
        all[index] = Candidate{urls[index], unknownFileTime, index, 0, XXH128_hash_t{}};
    QtConcurrent::blockingMap(&parserPool(), all, [](Candidate &candidate) {
        const auto status = FileSystem::real().status(candidate.url, Links::follow);
        candidate.size = status ? status->size : 0;
        candidate.born = status ? status->born.value_or(unknownFileTime) : unknownFileTime;
    });
    all.removeIf([](const Candidate &candidate) { return candidate.size <= 0; });
    return all;
}

bool isVideo(const FileUrl &url)
{
    return ContentType::forExtension(url.pathExtension()).conforms(ContentType::movie());
}

QCoro::Task<std::optional<VideoLength>> lengthOf(FileUrl url)
{
    const std::optional<double> seconds = co_await MediaDuration::load(url);
    if (!seconds)
        co_return std::nullopt;
    const auto [pixels, bytes] = co_await onParserPool([url] {
        const auto status = FileSystem::real().status(url, Links::follow);
        return std::pair(VideoFile::storedPixels(url), status ? status->size : qint64(0));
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
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0)
        return std::nullopt;
    const std::optional<XXH128_hash_t> mark = glanceAt(file.get(), status.st_size);
    if (!mark)
        return std::nullopt;
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, *mark);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(canonical.digest), sizeof canonical).toHex());
}

Copies find(const QList<FileUrl> &urls)
{
    const QList<QList<Candidate>> sameGlance = regrouped(groupsOf(sizedAmong(urls)), [](const Candidate &candidate) {
        const FileDescriptor file = openForReading(candidate.url);
        return file ? glanceAt(file.get(), candidate.size) : std::nullopt;
    });
    // Files of one size and glance are mostly alike, and comparing them with a first reads each about twice. Many
    // that differ (say pictures of one size and border) would be compared again and again: they are hashed whole
    // first, which keeps their comparing linear.
    QList<QList<Candidate>> runs;
    const QList<QList<Candidate>> many = settleAll(sameGlance, true, runs);
    settleAll(regrouped(many, [](const Candidate &candidate) { return wholeAt(candidate.url, candidate.size); }), false,
              runs);
    Copies copies;
    for (const QList<Candidate> &identical : std::as_const(runs))
        addCopies(identical, copies);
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
