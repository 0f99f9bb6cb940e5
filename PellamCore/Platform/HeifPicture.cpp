// HEIF and HEIC pictures, which Qt's own image readers don't take, decoded with libheif.
#include "Platform/HeifPicture.h"

#include <libheif/heif.h>

#include <memory>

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

} // namespace

bool isHeif(const QByteArray &bytes)
{
    return heif_check_filetype(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size())) ==
           heif_filetype_yes_supported;
}

QImage decode(const QByteArray &bytes, qint64 mostPixels)
{
    const Owned<heif_context, heif_context_free> context(heif_context_alloc());
    if (!context ||
        heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
                .code != heif_error_Ok)
        return {};
    heif_image_handle *primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    const Owned<heif_image_handle, releaseHandle> handle(primary);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || qint64(width) * height > mostPixels)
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
    if (!pixels || shownWidth <= 0 || shownHeight <= 0)
        return {};
    // The plane belongs to the decoded image, which goes when this returns: keep a copy.
    return QImage(pixels, shownWidth, shownHeight, stride, QImage::Format_RGBA8888).copy();
}

} // namespace pellam::HeifPicture
