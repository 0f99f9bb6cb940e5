// Each request is one pass: the thumbnail cache, then the decoder for the file's type; every step checks the clock.
#include "Files/ThumbnailGenerator.h"

#include "Foundation/Logging.h"
#include "Platform/BoundedFile.h"
#include "Platform/HeifPicture.h"
#include "Platform/PdfPicture.h"
#include "Platform/VideoFrames.h"
#include "Records/ContentType.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace pellam {
namespace {

using Clock = std::chrono::steady_clock;

// The picture made no larger than `side` × `side`, its shape kept.
QImage fitted(const QImage &picture, int side)
{
    if (picture.isNull() || (picture.width() <= side && picture.height() <= side))
        return picture;
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The size that fits `size` in `side` × `side`, never larger than `size`.
QSize fittedSize(QSize size, int side)
{
    if (size.width() <= side && size.height() <= side)
        return size;
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage picture(const QByteArray &bytes, int side, const ThumbnailLimits &limits)
{
    if (HeifPicture::isHeif(bytes))
        return fitted(HeifPicture::decode(bytes, limits.mostPixels), side);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > limits.mostPixels)
        return {};
    // The reader's scaled size is the stored picture's; the turn is applied after, so a sideways photo keeps its shape.
    reader.setScaledSize(fittedSize(size, side));
    return reader.read();
}

QImage frame(const FileUrl &url, int side, Clock::duration left)
{
    // A second in, past the black of a fade; the first frame for shorter videos.
    for (const double time : {1.0, 0.0}) {
        const auto frames = VideoFrames::decode(url, {{time}, side, 1.0, left});
        if (!frames.isEmpty() && frames.front())
            return frames.front()->image;
    }
    return {};
}

// One answer per request: the picture, or nothing once its time is up, whichever comes first.
class Pending
{
public:
    explicit Pending(std::function<void(QImage)> done) : m_done(std::move(done)) {}

    void answer(QImage picture)
    {
        if (!m_answered.exchange(true))
            m_done(std::move(picture));
    }

private:
    std::atomic<bool> m_answered = false;
    std::function<void(QImage)> m_done;
};

enum class Kind { picture, pdf, video, other };

Kind kindOf(const FileUrl &url)
{
    const ContentType type = ContentType::forExtension(url.pathExtension().toLower());
    if (type.conforms(ContentType::pdf()))
        return Kind::pdf;
    if (type.conforms(ContentType::image()))
        return Kind::picture;
    if (type.conforms(ContentType::movie()))
        return Kind::video;
    return Kind::other;
}

} // namespace

OwnThumbnailer::OwnThumbnailer(int threads, ThumbnailLimits limits, QString cacheFolder)
    : m_limits(limits), m_cacheFolder(std::move(cacheFolder)), m_watchdog(std::make_unique<Watchdog>())
{
    m_pool.setMaxThreadCount(std::clamp(threads, 2, 4));
}

// Runs each job at its time, on one thread that sleeps until the next one is due.
class OwnThumbnailer::Watchdog
{
public:
    Watchdog() : m_thread([this] { run(); }) {}

    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void at(Clock::time_point time, std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_due.emplace(time, std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_due.empty()) {
                m_wake.wait(lock);
            } else if (const auto first = m_due.begin(); Clock::now() < first->first) {
                m_wake.wait_until(lock, first->first);
            } else {
                const std::function<void()> job = std::move(first->second);
                m_due.erase(first);
                lock.unlock();
                job();
                lock.lock();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::function<void()>> m_due;
    bool m_stopping = false;
    std::thread m_thread;
};

OwnThumbnailer::~OwnThumbnailer()
{
    m_pool.waitForDone();
}

OwnThumbnailer &OwnThumbnailer::shared()
{
    static OwnThumbnailer generator;
    return generator;
}

void OwnThumbnailer::generate(const FileUrl &url, int side, std::function<void(QImage)> done)
{
    // A decoder stuck in a hostile file keeps its thread, but its waiters get nothing once the time is up.
    const auto pending = std::make_shared<Pending>(std::move(done));
    m_watchdog->at(Clock::now() + m_limits.time, [pending] { pending->answer({}); });
    m_pool.start([this, url, side, pending] { pending->answer(make(url, side)); });
}

QImage OwnThumbnailer::fromCache(const FileUrl &url, int side) const
{
    return m_cacheFolder.isEmpty() ? QImage() : fitted(ThumbnailCache::cached(url, m_cacheFolder), side);
}

QImage OwnThumbnailer::make(const FileUrl &url, int side) const
{
    const Clock::time_point deadline = Clock::now() + m_limits.time;
    const Kind kind = kindOf(url);
    if (kind == Kind::other || side <= 0)
        return {};
    if (QImage cached = fromCache(url, side); !cached.isNull())
        return cached;
    QImage made;
    if (kind == Kind::video) {
        made = frame(url, side, deadline - Clock::now());
    } else if (const auto bytes = BoundedFile::firstBytes(url, m_limits.mostBytes); bytes && Clock::now() < deadline) {
        made = kind == Kind::pdf ? PdfPicture::firstPage(*bytes, side) : picture(*bytes, side, m_limits);
    }
    if (Clock::now() > deadline) {
        qCInfo(logFiles) << "Thumbnail of" << url.path() << "took longer than" << m_limits.time.count() << "ms";
        return {};
    }
    return made;
}

} // namespace pellam
