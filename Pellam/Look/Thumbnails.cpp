// The cache's maps and its one request per file; the pure drawing lives in ThumbnailTiles.cpp.
#include "Look/Thumbnails.h"

#include "Look/FileIcon.h"
#include "Records/ContentType.h"

namespace pellam {
namespace {

constexpr double blankThreshold = 0.975;
constexpr int tilePixels = 96;

// Points asked for: pictures and movies are shown small, documents larger; at twice the pixels.
int requestSide(const FileUrl &url)
{
    const ContentType type = ContentType::forExtension(url.pathExtension().toLower());
    return (type.conforms(ContentType::image()) || type.conforms(ContentType::movie()) ? 96 : 180) * 2;
}

bool isMedia(const FileUrl &url)
{
    return requestSide(url) == 96 * 2;
}

std::optional<FileIdentity> identityOf(const FileUrl &url)
{
    return FileIdentity::of(url, Links::follow);
}

std::shared_ptr<ThumbnailGenerator> &sharedGenerator()
{
    static std::shared_ptr<ThumbnailGenerator> generator;
    return generator;
}

} // namespace

void Thumbnails::useGenerator(std::shared_ptr<ThumbnailGenerator> generator)
{
    sharedGenerator() = std::move(generator);
}

Thumbnails &Thumbnails::shared()
{
    // Never destroyed: requests may still answer while the process ends.
    static Thumbnails *cache =
        new Thumbnails(sharedGenerator() ? sharedGenerator()
                                         : std::shared_ptr<ThumbnailGenerator>(std::shared_ptr<ThumbnailGenerator>(),
                                                                               &OwnThumbnailer::shared()));
    return *cache;
}

Thumbnails::Thumbnails(std::shared_ptr<ThumbnailGenerator> generator) : m_generator(std::move(generator)) {}

QString Thumbnails::tileKey(const FileUrl &url, bool dark)
{
    return (dark ? QLatin1Char('1') : QLatin1Char('0')) + url.path();
}

QString Thumbnails::storedPath(const QString &path) const
{
    return m_identities.contains(path) ? path : m_movedFrom.value(path, path);
}

QString Thumbnails::checkedPath(const QString &path, const std::optional<FileIdentity> &now)
{
    const QString stored = storedPath(path);
    const auto recorded = m_identities.constFind(stored);
    if (recorded == m_identities.cend() || *recorded == now)
        return stored;
    // No file here now: what is held stays, for a file on its way to a new place whose mover has yet to tell moved().
    if (!now)
        return stored;
    // Another file, or the file changed. Pictures stored here for a file that has moved away go with it.
    if (stored == path)
        rehome(path);
    drop(path);
    m_movedFrom.remove(path);
    return path;
}

void Thumbnails::rehome(const QString &first)
{
    for (auto mapped = m_movedFrom.begin(); mapped != m_movedFrom.end();) {
        if (mapped.value() != first) {
            ++mapped;
            continue;
        }
        const QString to = mapped.key();
        mapped = m_movedFrom.erase(mapped);
        if (m_images.contains(first))
            m_images.insert(to, m_images.value(first));
        if (m_failed.contains(first))
            m_failed.insert(to);
        if (m_plain.contains(first))
            m_plain.insert(to);
        m_identities.insert(to, m_identities.value(first));
        for (const bool dark : {false, true}) {
            const QString key = tileKey(FileUrl::fromPath(first), dark);
            if (m_baked.contains(key) && !m_baked.contains(tileKey(FileUrl::fromPath(to), dark)))
                m_baked.insert(tileKey(FileUrl::fromPath(to), dark), m_baked.value(key));
        }
    }
}

void Thumbnails::drop(const QString &path)
{
    m_images.remove(path);
    m_failed.remove(path);
    m_plain.remove(path);
    m_identities.remove(path);
    m_baked.remove(QLatin1Char('0') + path);
    m_baked.remove(QLatin1Char('1') + path);
}

QImage Thumbnails::cached(const FileUrl &url)
{
    std::lock_guard lock(m_lock);
    return m_images.value(storedPath(url.path()));
}

bool Thumbnails::isPlain(const FileUrl &url)
{
    std::lock_guard lock(m_lock);
    return m_plain.contains(storedPath(url.path()));
}

QImage Thumbnails::cachedTile(const FileUrl &url, bool dark)
{
    std::lock_guard lock(m_lock);
    const QString first = storedPath(url.path());
    const QString own = tileKey(url, dark);
    return m_baked.contains(own) ? m_baked.value(own) : m_baked.value(tileKey(FileUrl::fromPath(first), dark));
}

QCoro::Task<QImage> Thumbnails::thumbnail(FileUrl url)
{
    const auto now = identityOf(url);
    Waiter waiter;
    bool first = false;
    {
        std::lock_guard lock(m_lock);
        if (QImage image = m_images.value(checkedPath(url.path(), now)); !image.isNull())
            co_return image;
        if (m_failed.contains(url.path()))
            co_return QImage();
        waiter = std::make_shared<FirstAnswer<QImage>>();
        QList<Waiter> &list = m_waiting[url.path()];
        first = list.isEmpty();
        list.append(waiter);
    }
    if (first)
        request(url, now);
    co_return co_await waiter->wait();
}

void Thumbnails::request(const FileUrl &url, std::optional<FileIdentity> identity)
{
    m_generator->generate(url, requestSide(url),
                          [this, path = url.path(), media = isMedia(url), identity](QImage picture) {
                              receive(path, media, identity, std::move(picture));
                          });
}

void Thumbnails::receive(const QString &path, bool media, const std::optional<FileIdentity> &identity, QImage picture)
{
    bool blank = false;
    if (!media && !picture.isNull()) {
        // A portrait page shows its head: the top-left square of 0.76 of its width.
        if (picture.width() < picture.height()) {
            const int side = int(picture.width() * 0.76);
            if (QImage head = picture.copy(0, 0, side, side); !head.isNull() && side > 0)
                picture = std::move(head);
        }
        blank = isAllButBlank(picture, blankThreshold);
    }
    QList<Waiter> waiters;
    {
        std::lock_guard lock(m_lock);
        if (picture.isNull())
            m_failed.insert(path);
        else
            m_images.insert(path, picture);
        if (blank)
            m_plain.insert(path);
        m_identities.insert(path, identity);
        waiters = m_waiting.take(path);
    }
    for (const Waiter &waiter : waiters)
        waiter->give(picture);
}

QCoro::Task<QImage> Thumbnails::tile(FileUrl url, bool dark)
{
    {
        const auto now = identityOf(url);
        std::lock_guard lock(m_lock);
        checkedPath(url.path(), now);
    }
    if (QImage known = cachedTile(url, dark); !known.isNull())
        co_return known;
    QImage picture = co_await thumbnail(url);
    // A file without a picture shows its type icon; one the icon theme lacks, its kind symbol, as on a file tile.
    const bool pictured = !picture.isNull() || FileIcon::themed(url);
    if (picture.isNull())
        picture = FileIcon::image(url, tilePixels * 2);
    std::optional<QString> symbol;
    if (isPlain(url) || !pictured)
        symbol = glyph(url);
    const QString extension = url.pathExtension();
    QImage baked = co_await m_baking.run([picture, dark, symbol, extension] {
        return bake(picture, dark, symbol, extension.isEmpty() ? std::nullopt : std::optional(extension), tilePixels);
    });
    if (!baked.isNull()) {
        std::lock_guard lock(m_lock);
        m_baked.insert(tileKey(url, dark), baked);
    }
    co_return baked;
}

void Thumbnails::moved(const FileUrl &from, const FileUrl &to)
{
    std::lock_guard lock(m_lock);
    const QString first = storedPath(from.path());
    // Only what holds or awaits pictures is followed: a sort of thousands of files never pictured would otherwise
    // grow the map for the life of the process.
    const bool kept = m_identities.contains(first) || m_waiting.contains(from.path()) ||
                      m_baked.contains(tileKey(from, false)) || m_baked.contains(tileKey(from, true));
    m_movedFrom.remove(from.path());
    if (kept)
        m_movedFrom.insert(to.path(), first);
}

void Thumbnails::release()
{
    std::lock_guard lock(m_lock);
    m_images.clear();
    m_baked.clear();
    m_plain.clear();
    m_failed.clear();
    m_movedFrom.clear();
    m_identities.clear();
}

} // namespace pellam
