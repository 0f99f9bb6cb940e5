// The application's own thumbnailer: small pictures of photos, PDF first pages and videos, made on a bounded pool.
#pragma once

#include "Foundation/FileUrl.h"
#include "Platform/ThumbnailCache.h"

#include <QImage>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <memory>

namespace pellam {

// Who asks for thumbnails (the picture cache of the screens) sees only this interface, so tests can count requests.
// Any thread may call generate(); `done` is called exactly once, on a thread of the generator's choosing, with the
// picture or with a null image when there is none.
class ThumbnailGenerator
{
public:
    virtual ~ThumbnailGenerator() = default;

    // A picture of the file at `url` that fits in `side` × `side` pixels (its shape kept, never enlarged).
    virtual void generate(const FileUrl &url, int side, std::function<void(QImage)> done) = 0;
};

// What one request of the own thumbnailer may take.
struct ThumbnailLimits
{
    std::chrono::milliseconds time{4000};
    qint64 mostPixels = 100'000'000;
    qint64 mostBytes = 256LL << 20; // read of a picture or PDF file
};

// Pictures with Qt's image readers (decoded at the asked size, turned upright; HEIF through libheif), PDFs by their
// first page drawn by poppler, videos by one frame decoded with FFmpeg. A fresh picture in the freedesktop thumbnail
// cache is taken first. Every other kind of file gets nothing, as do damaged files, pictures of more than
// `mostPixels` pixels (known from their header, before any decoding) and requests that run past `time`: generate()
// answers nothing once the time is up, and the request's late picture is dropped.
//
// Owns its pool of `threads` threads (2 to 4) and one thread that answers late requests; destroying the generator
// waits for the requests already running.
// Decoding is blocking and parses untrusted files, so it runs only there. Nothing throws.
class OwnThumbnailer final : public ThumbnailGenerator
{
public:
    explicit OwnThumbnailer(int threads = 3, ThumbnailLimits limits = {},
                            QString cacheFolder = ThumbnailCache::standardFolder());
    ~OwnThumbnailer() override;

    void generate(const FileUrl &url, int side, std::function<void(QImage)> done) override;

    // The same work, blocking, on the calling thread.
    QImage make(const FileUrl &url, int side) const;

    // The one generator of the application, made on first use.
    static OwnThumbnailer &shared();

private:
    class Watchdog;

    QImage fromCache(const FileUrl &url, int side) const;

    ThumbnailLimits m_limits;
    QString m_cacheFolder;
    std::unique_ptr<Watchdog> m_watchdog;
    QThreadPool m_pool;
};

} // namespace pellam
