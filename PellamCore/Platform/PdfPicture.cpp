// Pages drawn with poppler-cpp's page renderer.
#include "Platform/PdfPicture.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace pellam::PdfPicture {

QImage firstPage(const QByteArray &pdf, int side)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr); });
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!document || document->is_locked() || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page)
        return {};
    const poppler::rectf box = page->page_rect(poppler::crop_box);
    const bool turned =
        page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape;
    return drawn(*page, turned ? QSizeF(box.height(), box.width()) : QSizeF(box.width(), box.height()), side);
}

QImage drawn(const poppler::page &page, QSizeF size, double side)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return {};
    // Resolution to the lower hundredth, so rounding never takes a side past the bound.
    const double resolution = std::floor(72 * std::min(side / size.width(), side / size.height()) * 100) / 100;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(&page, resolution, resolution);
    if (!image.is_valid() || image.width() <= 0 || image.height() <= 0)
        return {};
    return QImage(reinterpret_cast<const uchar *>(image.const_data()), image.width(), image.height(),
                  image.bytes_per_row(), QImage::Format_ARGB32)
        .copy();
}

} // namespace pellam::PdfPicture
