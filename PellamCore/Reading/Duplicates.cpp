// Duplicate finding: sizes, then XXH3 glances and SHA-256 digests read in parallel for identical files, then frame
// fingerprints for re-saved videos.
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

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace pellam::Duplicates {
namespace {

// Enough to tell most files of one size apart; the rest are read whole.
constexpr qint64 glanceBytes = 4'096;
constexpr qint64 digestPiece = 1'048'576;
// Videos of like length differ by no more than the larger of these.
constexpr double likeSeconds = 0.3;
constexpr double likeShare = 0.01;

struct Candidate
{
    FileUrl url;
    FileTime born;
    qsizetype order = 0;
    qint64 size = 0;
    // What the latest step read of the file: empty before any, nothing when it couldn't be read.
    std::optional<QByteArray> mark = QByteArray();
    // The file's SHA-256 when its glance already read every byte, so that no later step need read it again.
    std::optional<QByteArray> digest;
};

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where it has them.
class Sha256
{
public:
    Sha256() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
    {
        m_sound = m_context && EVP_DigestInit_ex(m_context.get(), algorithm(), nullptr) == 1;
    }
    void add(const char *bytes, size_t count)
    {
        m_sound = m_sound && EVP_DigestUpdate(m_context.get(), bytes, count) == 1;
    }
    // The 32 bytes of the sum; nothing when OpenSSL failed on the way.
    std::optional<QByteArray> sum()
    {
        unsigned char sum[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!m_sound || EVP_DigestFinal_ex(m_context.get(), sum, &length) != 1)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(sum), qsizetype(length));
    }

private:
    // Fetched once: OpenSSL would otherwise look the algorithm up again for every file.
    static const EVP_MD *algorithm()
    {
        static const EVP_MD *const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched;
    }

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
    bool m_sound = false;
};

std::optional<QByteArray> sha256Of(const char *bytes, size_t count)
{
    Sha256 hash;
    hash.add(bytes, count);
    return hash.sum();
}

// Opened for reading, never waiting on a pipe that was put in the file's place.
FileDescriptor openForReading(const FileUrl &url)
{
    return FileDescriptor(::open(url.nativePath().constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

// Reads up to `count` bytes from `offset` into `into`, fewer only at the file's end; nothing when a read fails.
std::optional<qint64> readAt(int fd, char *into, qint64 count, qint64 offset)
{
    qint64 filled = 0;
    while (filled < count) {
        const ssize_t read = ::pread(fd, into + filled, size_t(count - filled), off_t(offset + filled));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        filled += read;
    }
    return filled;
}

// What a glance read: XXH3-128 of the first block and, for files over two blocks, the last; and for a file that
// ended within the first block, its SHA-256 as well.
struct Glance
{
    QByteArray mark;
    std::optional<QByteArray> digest;
};

std::optional<Glance> glanceAt(const FileUrl &url)
{
    const FileDescriptor file = openForReading(url);
    if (!file)
        return std::nullopt;
    std::array<char, 2 * glanceBytes> blocks;
    const std::optional<qint64> first = readAt(file.get(), blocks.data(), glanceBytes, 0);
    const off_t length = first ? ::lseek(file.get(), 0, SEEK_END) : -1;
    if (length < 0)
        return std::nullopt;
    qint64 glanced = *first;
    if (length > 2 * glanceBytes) {
        const std::optional<qint64> last =
            readAt(file.get(), blocks.data() + glanced, glanceBytes, length - glanceBytes);
        if (!last)
            return std::nullopt;
        glanced += *last;
    }
    const XXH128_hash_t hash = XXH3_128bits(blocks.data(), size_t(glanced));
    Glance glance{QByteArray(reinterpret_cast<const char *>(&hash), sizeof hash), std::nullopt};
    if (length <= glanceBytes) {
        glance.digest = sha256Of(blocks.data(), size_t(glanced));
        if (!glance.digest)
            return std::nullopt;
    }
    return glance;
}

// SHA-256 of every byte, read in large pieces; nothing when the file can't be opened or a read fails.
std::optional<QByteArray> digestOf(const FileUrl &url)
{
    const FileDescriptor file = openForReading(url);
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0)
        return std::nullopt;
    // Only advice: the kernel may read further ahead.
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    QByteArray buffer(qsizetype(std::clamp<qint64>(status.st_size, 1, digestPiece)), Qt::Uninitialized);
    Sha256 hash;
    for (qint64 offset = 0;;) {
        const std::optional<qint64> read = readAt(file.get(), buffer.data(), buffer.size(), offset);
        if (!read)
            return std::nullopt;
        if (*read == 0)
            return hash.sum();
        hash.add(buffer.constData(), size_t(*read));
        offset += *read;
    }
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
    const auto key = [](const Candidate &candidate) { return std::tie(candidate.size, *candidate.mark); };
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

// The members of every group, for the next step to read.
QList<Candidate> membersOf(const QList<QList<Candidate>> &groups)
{
    QList<Candidate> members;
    for (const QList<Candidate> &group : groups)
        members.append(group);
    return members;
}

// Runs `read` on every candidate at once on the parser pool: one file's reading never waits for another's. The
// largest go first, so that no thread is left reading a large file alone at the end.
template <typename Read> void readAll(QList<Candidate> &candidates, Read read)
{
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.size > b.size; });
    QtConcurrent::blockingMap(&parserPool(), candidates, read);
}

// Every file with some bytes, as a candidate; files of no size or whose status can't be had are left out.
QList<Candidate> sizedAmong(const QList<FileUrl> &urls)
{
    QList<Candidate> sized;
    for (qsizetype index = 0; index < urls.size(); ++index) {
        const auto status = FileSystem::real().status(urls[index], Links::follow);
        if (status && status->size > 0)
            sized.append(Candidate{urls[index], status->born.value_or(unknownFileTime), index, status->size,
                                   QByteArray(), std::nullopt});
    }
    return sized;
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
    const std::optional<Glance> glanced = glanceAt(url);
    if (!glanced)
        return std::nullopt;
    return QString::fromLatin1(glanced->mark.toHex());
}

std::optional<QString> digest(const FileUrl &url)
{
    const std::optional<QByteArray> sum = digestOf(url);
    if (!sum)
        return std::nullopt;
    return QString::fromLatin1(sum->toHex());
}

Copies find(const QList<FileUrl> &urls)
{
    QList<Candidate> sameSize = membersOf(groupsOf(sizedAmong(urls)));
    readAll(sameSize, [](Candidate &candidate) {
        std::optional<Glance> glanced = glanceAt(candidate.url);
        candidate.mark = glanced ? std::optional(std::move(glanced->mark)) : std::nullopt;
        candidate.digest = glanced ? std::move(glanced->digest) : std::nullopt;
    });
    QList<Candidate> sameGlance = membersOf(groupsOf(sameSize));
    readAll(sameGlance, [](Candidate &candidate) {
        candidate.mark = candidate.digest ? candidate.digest : digestOf(candidate.url);
    });
    Copies copies;
    for (const QList<Candidate> &identical : groupsOf(sameGlance))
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
