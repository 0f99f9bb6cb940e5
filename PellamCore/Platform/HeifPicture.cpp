// HEIF and HEIC pictures, which Qt's own image readers don't take, decoded with libheif.
//
// libheif sizes a grid or overlay picture by the canvas in the item's own data, which need not be the size the handle
// reports: that canvas is read from the boxes before anything is decoded.
#include "Platform/HeifPicture.h"

#include <libheif/heif.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

namespace pellam::HeifPicture {
namespace {

template <typename T, void (*release)(T *)> struct Releaser
{
    void operator()(T *object) const { release(object); }
};
template <typename T, void (*release)(T *)> using Owned = std::unique_ptr<T, Releaser<T, release>>;

void releaseHandle(heif_image_handle *handle)
{
    heif_image_handle_release(handle);
}

void releaseImage(heif_image *image)
{
    heif_image_release(image);
}

// libheif refuses any side this long or longer by itself.
constexpr qint64 libheifSides = 32768;

// Big-endian fields read in order from a stretch of bytes; a read past the end gives nothing, and so does every
// read after it.
class Fields
{
public:
    explicit Fields(QByteArrayView bytes) : m_bytes(bytes) {}

    std::optional<quint64> number(qsizetype size)
    {
        const QByteArrayView field = take(size);
        if (!m_ok || size > 8)
            return std::nullopt;
        quint64 value = 0;
        for (const char byte : field)
            value = value << 8 | quint8(byte);
        return value;
    }
    QByteArrayView take(qsizetype size)
    {
        m_ok = m_ok && size >= 0 && size <= m_bytes.size() - m_at;
        if (!m_ok)
            return {};
        m_at += size;
        return m_bytes.sliced(m_at - size, size);
    }
    QByteArrayView rest() { return take(m_bytes.size() - m_at); }
    bool ok() const { return m_ok; }
    bool atEnd() const { return !m_ok || m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

struct Box
{
    QByteArrayView type;
    QByteArrayView body;
};

// The next box of `fields` (a size of 0 runs to the end); nothing once the boxes end or break off.
std::optional<Box> nextBox(Fields &fields)
{
    std::optional<quint64> size = fields.number(4);
    const QByteArrayView type = fields.take(4);
    quint64 header = 8;
    if (size == 1u) {
        size = fields.number(8);
        header = 16;
    }
    if (!size || (*size != 0 && *size < header))
        return std::nullopt;
    const QByteArrayView body =
        *size == 0 ? fields.rest()
                   : fields.take(qsizetype(std::min<quint64>(*size - header, std::numeric_limits<qsizetype>::max())));
    if (!fields.ok())
        return std::nullopt;
    return Box{type, body};
}

// The body of the first box of `type` among `boxes`.
std::optional<QByteArrayView> child(QByteArrayView boxes, QByteArrayView type)
{
    Fields fields(boxes);
    while (const std::optional<Box> box = nextBox(fields)) {
        if (box->type == type)
            return box->body;
    }
    return std::nullopt;
}

// The type of item `id` in the item information box.
std::optional<QByteArrayView> itemType(QByteArrayView iinf, quint64 id)
{
    Fields fields(iinf);
    const std::optional<quint64> version = fields.number(4);
    if (!version || !fields.number(*version >> 24 == 0 ? 2 : 4))
        return std::nullopt;
    while (const std::optional<Box> box = nextBox(fields)) {
        Fields entry(box->body);
        const quint64 entryVersion = entry.number(4).value_or(0) >> 24;
        if (box->type != "infe" || entryVersion < 2)
            continue;
        const std::optional<quint64> entryId = entry.number(entryVersion == 2 ? 2 : 4);
        entry.take(2);
        const QByteArrayView type = entry.take(4);
        if (entryId == id && !entry.atEnd())
            return type;
    }
    return std::nullopt;
}

// The first extent of item `id`'s data, in the file or in the item data box.
std::optional<QByteArrayView> itemData(QByteArrayView file, QByteArrayView iloc, QByteArrayView idat, quint64 id)
{
    Fields fields(iloc);
    const quint64 version = fields.number(4).value_or(0) >> 24;
    const quint64 sizes = fields.number(1).value_or(0);
    const quint64 moreSizes = fields.number(1).value_or(0);
    const qsizetype offsetSize = qsizetype(sizes >> 4), lengthSize = qsizetype(sizes & 15);
    const qsizetype baseSize = qsizetype(moreSizes >> 4), indexSize = version > 0 ? qsizetype(moreSizes & 15) : 0;
    const quint64 count = fields.number(version < 2 ? 2 : 4).value_or(0);
    for (quint64 item = 0; item < count && !fields.atEnd(); ++item) {
        const std::optional<quint64> itemId = fields.number(version < 2 ? 2 : 4);
        const quint64 method = version > 0 ? fields.number(2).value_or(0) & 15 : 0;
        fields.take(2);
        const quint64 base = fields.number(baseSize).value_or(0);
        const quint64 extents = fields.number(2).value_or(0);
        std::optional<quint64> offset, length;
        for (quint64 extent = 0; extent < extents && !fields.atEnd(); ++extent) {
            fields.take(indexSize);
            const std::optional<quint64> at = fields.number(offsetSize), size = fields.number(lengthSize);
            if (extent == 0)
                offset = at, length = size;
        }
        if (itemId != id)
            continue;
        const QByteArrayView source = method == 0 ? file : method == 1 ? idat : QByteArrayView();
        if (!offset || !length || base + *offset < base || base + *offset > quint64(source.size()))
            return std::nullopt;
        const QByteArrayView data = source.sliced(qsizetype(base + *offset));
        return *length == 0 ? data : data.first(qsizetype(std::min<quint64>(*length, quint64(data.size()))));
    }
    return std::nullopt;
}

// The pixels of the canvas a grid ("grid") or overlay ("iovl") item's data describes.
std::optional<quint64> canvasPixels(QByteArrayView data, QByteArrayView type)
{
    Fields fields(data);
    fields.take(1);
    const quint64 flags = fields.number(1).value_or(0);
    fields.take(type == "grid" ? 2 : 8); // rows and columns, or the fill colour
    const qsizetype size = flags & 1 ? 4 : 2;
    const std::optional<quint64> width = fields.number(size), height = fields.number(size);
    if (!width || !height)
        return std::nullopt;
    return *width * *height;
}

// Whether the primary picture, when libheif composes it from others, fits within `mostPixels`. A grid or overlay
// whose canvas can't be read doesn't.
bool composedFits(QByteArrayView file, heif_context *context, qint64 mostPixels)
{
    heif_item_id primary = 0;
    if (heif_context_get_primary_image_ID(context, &primary).code != heif_error_Ok)
        return false;
    Fields top(file);
    std::optional<Box> box;
    while ((box = nextBox(top)) && box->type != "meta") {
    }
    if (!box)
        return false;
    const QByteArrayView boxes = box->body.sliced(std::min<qsizetype>(4, box->body.size()));
    const std::optional<QByteArrayView> iinf = child(boxes, "iinf");
    const std::optional<QByteArrayView> type = iinf ? itemType(*iinf, primary) : std::nullopt;
    if (!type)
        return false;
    if (*type != "grid" && *type != "iovl")
        return true;
    const std::optional<QByteArrayView> iloc = child(boxes, "iloc");
    const std::optional<QByteArrayView> data =
        iloc ? itemData(file, *iloc, child(boxes, "idat").value_or(QByteArrayView()), primary) : std::nullopt;
    const std::optional<quint64> pixels = data ? canvasPixels(*data, *type) : std::nullopt;
    return pixels && *pixels <= quint64(std::max<qint64>(mostPixels, 0));
}

} // namespace

QImage decode(const QByteArray &bytes, qint64 mostPixels)
{
    const Owned<heif_context, heif_context_free> context(heif_context_alloc());
    if (!context)
        return {};
    // No side may be longer than the whole budget, and libheif checks every picture it makes, tiles too.
    heif_context_set_maximum_image_size_limit(context.get(), int(std::clamp<qint64>(mostPixels + 1, 1, libheifSides)));
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle *primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    const Owned<heif_image_handle, releaseHandle> handle(primary);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || qint64(width) * height > mostPixels ||
        !composedFits(bytes, context.get(), mostPixels))
        return {};
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return {};
    const Owned<heif_image, releaseImage> image(decoded);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int shownWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int shownHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || shownWidth <= 0 || shownHeight <= 0 || qint64(shownWidth) * shownHeight > mostPixels)
        return {};
    // The plane belongs to the decoded image, which goes when this returns: keep a copy.
    return QImage(pixels, shownWidth, shownHeight, stride, QImage::Format_RGBA8888).copy();
}

} // namespace pellam::HeifPicture
