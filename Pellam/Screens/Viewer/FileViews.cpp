/*
 * Picks a kind of viewer from a file's name and loads what that viewer shows: a decoded photo, PDF
 * pages, or a preview made of text or a thumbnail. The three models share one pattern: setUrl
 * clears the old content, announces that, raises m_generation and starts a coroutine that reads
 * the file on a worker thread. Back from the worker, the coroutine stores its result only if the
 * model still exists and its generation is still the current one, so a slow load can't overwrite a
 * newer file. PdfPageItem does the same for each page, asking PdfDocumentModel for a picture as
 * wide as the item in device pixels.
 */
#include "Screens/Viewer/FileViews.h"

#include "Files/ThumbnailGenerator.h"
#include "Foundation/ByteCount.h"
#include "Platform/HeifPicture.h"
#include "Platform/PdfPicture.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QQuickWindow>
#include <QStringDecoder>
#include <QtConcurrent>

#include <cmath>
#include <mutex>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace FileViews {

namespace {

// MatchExtension goes by the name alone and doesn't open the file, so this also answers for a URL
// that isn't local, from its path.
QMimeType typeByName(const QUrl &file)
{
    return QMimeDatabase().mimeTypeForFile(file.isLocalFile() ? file.toLocalFile() : file.path(),
                                           QMimeDatabase::MatchExtension);
}

bool isAudiovisual(const QMimeType &type)
{
    // Ogg's container type has neither prefix, so it is asked for by name.
    return type.name().startsWith(u"audio/"_s) || type.name().startsWith(u"video/"_s) ||
           type.inherits(u"application/ogg"_s);
}

// Shrinks but doesn't enlarge. With a longest side of 2000, 6000 by 4000 becomes 2000 by 1333. A
// very thin picture would round to nothing: 10000 by 2 fitted to 1000 gives 1000 by 0, which
// expandedTo lifts to 1000 by 1.
QSize fittedSize(QSize size, int longest)
{
    if (size.width() <= longest && size.height() <= longest)
        return size;
    return size.scaled(longest, longest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The most pixels a HEIF picture may hold to be decoded at all: a 200-megapixel camera's.
constexpr qint64 mostHeifPixels = 200'000'000;

} // namespace

Kind kind(const QUrl &file)
{
    const QMimeType type = typeByName(file);
    if (type.name().startsWith(u"image/"_s))
        return Kind::photo;
    if (isAudiovisual(type))
        return Kind::player;
    if (type.inherits(u"application/pdf"_s))
        return Kind::pdf;
    // Whatever no earlier test claimed ends here, including names with no known extension.
    return Kind::quickLook;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::photo:
        return u"photo"_s;
    case Kind::player:
        return u"player"_s;
    case Kind::pdf:
        return u"pdf"_s;
    case Kind::quickLook:
        return u"quickLook"_s;
    }
    // The switch has no default, so a compiler can warn when a new Kind lacks a name; this line
    // answers for a value outside the enum.
    return {};
}

// Returns a picture with neither side above `longest`, or a null one when the file can't be opened
// or read. It touches no model, which lets PhotoViewModel run it on a worker thread.
QImage decoded(const QString &path, int longest)
{
    // A large photo is read at its scaled size where the format allows, but some readers (PNG, TIFF) need the whole
    // picture first: room for a 12000-pixel photo.
    static std::once_flag roomy;
    // The limit is in megabytes and holds for the whole process, so it is set once even when
    // several decodes start together. 12000 by 12000 pixels at 4 bytes each are about 549 MB,
    // within 1024.
    std::call_once(roomy, [] { QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), 1024)); });
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // peek leaves the read position at the start, so both readAll and the image reader below still
    // see the whole file.
    if (HeifPicture::isHeif(file.peek(64))) {
        const QImage picture = HeifPicture::decode(file.readAll(), mostHeifPixels);
        if (picture.isNull() || (picture.width() <= longest && picture.height() <= longest))
            return picture;
        return picture.scaled(longest, longest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Some formats can't tell their size before reading. The picture is then read in full and
    // brought within bounds after it.
    if (size.isValid())
        reader.setScaledSize(fittedSize(size, longest));
    QImage picture = reader.read();
    // Scaling applies to the stored picture, before the turn: a sideways one is still within bounds after it.
    if (!picture.isNull() && (picture.width() > longest || picture.height() > longest))
        picture = picture.scaled(longest, longest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

bool isTextLike(const QString &path)
{
    // The content decides here: a file without an extension is often plain text.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    return type.inherits(u"text/plain"_s) || type.name().startsWith(u"text/"_s) ||
           type.inherits(u"application/json"_s) || type.inherits(u"application/xml"_s);
}

} // namespace FileViews

ViewerPicture::ViewerPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ViewerPicture::setImage(const QImage &image)
{
    // Equal keys mean the same shared image data, so setting it again costs no repaint. Two null
    // images both have key 0 and count as no change.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void ViewerPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Scales up as well as down and centres the result: a 400 by 200 picture in a 300 by 300 item
    // is drawn 300 by 150, starting 75 down.
    const QSizeF shown = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

void PhotoViewModel::setUrl(const QUrl &url)
{
    // The generation test lets the first call through even for an empty URL, which equals the
    // initial m_url; without it `decoded` would not be emitted for that call.
    if (url == m_url && m_generation > 0)
        return;
    m_url = url;
    m_picture = {};
    emit urlChanged();
    emit pictureChanged();
    decode(this, ++m_generation, url.isLocalFile() ? url.toLocalFile() : QString());
}

// The arguments are held by value because the coroutine outlasts setUrl, and the QPointer turns
// null if the model is destroyed meanwhile. An empty path skips the worker, so its signals go out
// before setUrl returns. `decoded` also follows a failed read, with a null picture.
QCoro::Task<> PhotoViewModel::decode(QPointer<PhotoViewModel> model, quint64 generation, QString path)
{
    const QImage picture =
        path.isEmpty() ? QImage() : co_await QtConcurrent::run([path] { return FileViews::decoded(path); });
    // The null test has to come first, since reading the generation follows the pointer.
    if (!model || model->m_generation != generation)
        co_return;
    model->m_picture = picture;
    emit model->pictureChanged();
    emit model->decoded();
}

void PdfDocumentModel::setUrl(const QUrl &url)
{
    if (url == m_url && m_generation > 0)
        return;
    m_url = url;
    m_bytes.reset();
    m_ratios.clear();
    emit urlChanged();
    // `opened` goes out twice per file. This first time the bytes are already gone, so page items
    // listening to it ask again and get an empty picture in place of the old file's page.
    emit opened();
    open(this, ++m_generation, url.isLocalFile() ? url.toLocalFile() : QString());
}

QCoro::Task<> PdfDocumentModel::open(QPointer<PdfDocumentModel> model, quint64 generation, QString path)
{
    struct Opened
    {
        std::shared_ptr<const QByteArray> bytes;
        QList<qreal> ratios;
    };
    const Opened document = co_await QtConcurrent::run([path] {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return Opened{};
        auto bytes = std::make_shared<const QByteArray>(file.readAll());
        QList<qreal> ratios;
        // Height over width lets a page's place be laid out before it is drawn: 595 by 842 gives
        // about 1.415. A page without width counts as square, which avoids dividing by zero.
        for (const QSizeF &size : PdfPicture::pageSizes(*bytes))
            ratios.append(size.width() > 0 ? size.height() / size.width() : 1.0);
        return Opened{std::move(bytes), std::move(ratios)};
    });
    if (!model || model->m_generation != generation)
        co_return;
    model->m_bytes = document.bytes;
    model->m_ratios = document.ratios;
    emit model->opened();
}

QCoro::Task<QImage> PdfDocumentModel::page(int index, int width)
{
    // The local copy shares ownership of the bytes, so they stay alive while the worker draws even
    // if setUrl resets m_bytes or the model is destroyed.
    const std::shared_ptr<const QByteArray> bytes = m_bytes;
    if (!bytes)
        co_return QImage();
    co_return co_await QtConcurrent::run([bytes, index, width] { return PdfPicture::page(*bytes, index, width); });
}

PdfPageItem::PdfPageItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void PdfPageItem::setDocument(PdfDocumentModel *document)
{
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document)
        connect(m_document, &PdfDocumentModel::opened, this, [this] {
            // The width hasn't changed but the content has. 0 can't equal a width that redraw
            // accepts, so it forces a new picture.
            m_drawnWidth = 0;
            redraw();
        });
    emit documentChanged();
    m_drawnWidth = 0;
    redraw();
}

void PdfPageItem::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
    m_drawnWidth = 0;
    redraw();
}

void PdfPageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A page is rendered from its width alone, so a change of height needs no new rendering.
    if (newGeometry.width() != oldGeometry.width())
        redraw();
}

// Works in device pixels, rounded up: an item 400.3 wide at a scale of 2 asks for 801. The width
// is noted when the picture is requested, not when it arrives, so further calls at the same width
// don't start the same work again.
void PdfPageItem::redraw()
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int width = int(std::ceil(this->width() * scale));
    if (!m_document || m_index < 0 || width <= 0 || width == m_drawnWidth)
        return;
    m_drawnWidth = width;
    draw(this, ++m_generation, width);
}

QCoro::Task<> PdfPageItem::draw(QPointer<PdfPageItem> item, quint64 generation, int width)
{
    // Document and index are read before the wait; afterwards the item may be gone or may have
    // asked for another width, and then this picture is dropped.
    const QImage picture = co_await item->m_document->page(item->m_index, width);
    if (!item || item->m_generation != generation)
        co_return;
    const bool was = item->drawn();
    item->m_picture = picture;
    if (was != item->drawn())
        emit item->drawnChanged();
    item->update();
}

void PdfPageItem::paint(QPainter *painter)
{
    if (m_picture.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the item, so after a change of width the previous rendering
    // fills the page until the new one arrives.
    painter->drawImage(QRectF(0, 0, width(), height()), m_picture);
}

void QuickLookModel::setUrl(const QUrl &url)
{
    if (url == m_url && m_generation > 0)
        return;
    m_url = url;
    // An empty mode means still loading; load() ends it with "text", "picture" or "about".
    m_mode.clear();
    m_text.clear();
    m_picture = {};
    emit urlChanged();
    emit changed();
    load(this, ++m_generation, url.isLocalFile() ? url.toLocalFile() : QString());
}

QString QuickLookModel::leadingText(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty text, which load() shows as "about".
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.read(FileViews::textBytes));
    // A character cut in two at the end stays out.
    if (text.endsWith(QChar::ReplacementCharacter))
        text.chop(1);
    return text;
}

QCoro::Task<> QuickLookModel::load(QPointer<QuickLookModel> model, quint64 generation, QString path)
{
    struct Preview
    {
        bool textLike = false;
        QString text;
        QImage picture;
    };
    const Preview preview = co_await QtConcurrent::run([path] {
        // A folder or a missing file gives a blank preview and so ends as "about".
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return Preview{};
        if (FileViews::isTextLike(path))
            return Preview{true, leadingText(path), {}};
        return Preview{false, {}, OwnThumbnailer::shared().make(FileUrl::fromPath(path), previewSide)};
    });
    if (!model || model->m_generation != generation)
        co_return;
    model->m_text = preview.text;
    model->m_picture = preview.picture;
    // Text needs content as well as type. An empty text file has no text, and no thumbnail was
    // tried for it, so it falls to "about".
    model->m_mode = preview.textLike && !preview.text.isEmpty() ? u"text"_s
                    : !preview.picture.isNull()                 ? u"picture"_s
                                                                : u"about"_s;
    emit model->changed();
}

QString QuickLookModel::name() const
{
    return m_url.fileName();
}

QString QuickLookModel::kind() const
{
    if (!m_url.isLocalFile())
        return {};
    // Unlike FileViews::kind, this lets Qt look into the content too, so a file without an
    // extension can still get a description.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(m_url.toLocalFile());
    return type.comment().isEmpty() ? u"Document"_s : type.comment();
}

QString QuickLookModel::size() const
{
    // Asked of the disk at each reading; a folder, a missing file or a URL that isn't local gives
    // an empty text rather than a size of zero.
    const QFileInfo info(m_url.toLocalFile());
    return m_url.isLocalFile() && info.isFile() ? ByteCount::fileStyle(info.size()) : QString();
}

} // namespace pellam
