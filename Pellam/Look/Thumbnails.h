// The one cache of file pictures: a thumbnail asked for once per file, the plain (all but blank) ones, baked tiles.
#pragma once

#include "Async/SerialQueue.h"
#include "Files/ThumbnailGenerator.h"
#include "Foundation/FileUrl.h"
#include "Platform/FileIdentity.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace pellam {

// The colours of a plain file's tile, one row per kind symbol: the fill and the tint, light and dark.
struct TileColors
{
    QColor fill;
    QColor tint;

    static TileColors forGlyph(QStringView glyph, bool dark);
};

// Owns every picture it was given; nothing is evicted except by release(). Every member may be called from any
// thread: one mutex guards the maps, held only around single reads and writes, never while a picture is made or a
// tile baked. Awaiting coroutines resume on their own thread (it needs an event loop). Failures give a null image and
// are remembered per file until release() or until the file at that path changes.
//
// Each entry records the file's identity (device, inode, size, modification time) when it was asked for; thumbnail()
// and tile(), the look-ups that may start work, drop an entry whose path now holds another file or the file changed
// (picture, plain flag, tiles, failure) and ask afresh, so a new file at a reused path, an edited file and a download
// that was incomplete are pictured anew. A path that holds no file keeps its entry: the file may have just moved, and
// its mover tells moved() once it has. The instant look-ups (cached, isPlain, cachedTile) read no file: they give
// what is held, and a caller that shows it confirms it through thumbnail() or tile() as the file tile does.
class Thumbnails
{
public:
    // The application's cache, over the own thumbnailer; made on first use, never destroyed.
    static Thumbnails &shared();
    // The generator shared() is made over, in place of the own thumbnailer; only before shared()'s first use (a test
    // program's start).
    static void useGenerator(std::shared_ptr<ThumbnailGenerator> generator);

    // A cache over `generator` (tests count its requests). The generator must outlive the cache's requests.
    explicit Thumbnails(std::shared_ptr<ThumbnailGenerator> generator);

    // The file's thumbnail: from memory, or from the one request running for this file, which every concurrent
    // caller joins. A null image when the file has none.
    QCoro::Task<QImage> thumbnail(FileUrl url);
    // What is held for the URL, else for the URL it was first known under; never starts work.
    QImage cached(const FileUrl &url);
    bool isPlain(const FileUrl &url);

    // The file's tile for the light or dark look, baked once on the tile queue (the type icon for a file with no
    // thumbnail, its kind symbol when the icon theme has none). A null image when baking fails; that is not
    // remembered.
    QCoro::Task<QImage> tile(FileUrl url, bool dark);
    QImage cachedTile(const FileUrl &url, bool dark);

    // Every mover calls this once a file has moved or been renamed: its pictures stay found under the new URL.
    void moved(const FileUrl &from, const FileUrl &to);

    // Empties everything but the running requests, which still complete and fill the emptied maps.
    void release();

    // Pure and thread-safe.
    static QString glyph(const FileUrl &url);
    static QString tileKey(const FileUrl &url, bool dark);
    static bool isAllButBlank(const QImage &picture, double threshold);
    static QImage bake(const QImage &picture, bool dark, const std::optional<QString> &glyph,
                       const std::optional<QString> &glyphExtension, int pixels);

private:
    using Waiter = std::shared_ptr<FirstAnswer<QImage>>;

    // With the lock held: the path the pictures of `path` are stored under (its own, else the one it was first
    // known under).
    QString storedPath(const QString &path) const;
    // The same, after dropping the pictures when `now`, the file at `path`, is not the file they were made of.
    QString checkedPath(const QString &path, const std::optional<FileIdentity> &now);
    // Copies what is stored under `first` to every path that maps to it, and ends those mappings.
    void rehome(const QString &first);
    void drop(const QString &path);

    void request(const FileUrl &url, std::optional<FileIdentity> identity);
    void receive(const QString &path, bool media, const std::optional<FileIdentity> &identity, QImage picture);

    std::shared_ptr<ThumbnailGenerator> m_generator;
    mutable std::mutex m_lock;
    QHash<QString, QImage> m_images;
    QHash<QString, QList<Waiter>> m_waiting;
    QSet<QString> m_failed;
    QHash<QString, QString> m_movedFrom;
    QHash<QString, QImage> m_baked;
    QSet<QString> m_plain;
    QHash<QString, std::optional<FileIdentity>> m_identities;
    SerialQueue m_baking;
};

} // namespace pellam
