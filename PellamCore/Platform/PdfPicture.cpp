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
namespace {

// The document, unless poppler can't open it or it is locked; poppler's complaints about damaged files stay quiet.
std::unique_ptr<poppler::document> opened(const QByteArray &pdf)
{
    // The debug function is one setting for the whole process, so it is set once; threads arriving
    // together wait here until it is in place.
    static std::once_flag quiet;
    std::call_once(quiet, [] { poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr); });
    // Poppler reads these bytes in place without copying them, so `pdf` must stay alive and
    // unchanged as long as the returned document.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!document || document->is_locked())
        return nullptr;
    return document;
}

QSizeF upright(const poppler::page &page)
{
    // The box comes as the page is stored, before its turn: a 595 × 842 box on a landscape page
    // gives 842 × 595.
    const poppler::rectf box = page.page_rect(poppler::crop_box);
    const bool turned = page.orientation() == poppler::page::landscape || page.orientation() == poppler::page::seascape;
    return turned ? QSizeF(box.height(), box.width()) : QSizeF(box.width(), box.height());
}

} // namespace

QImage firstPage(const QByteArray &pdf, int side)
{
    // Declared before the page, so that it is destroyed after it: the page reads from its
    // document.
    const std::unique_ptr<poppler::document> document = opened(pdf);
    if (!document || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    return page ? drawn(*page, upright(*page), side) : QImage();
}

QList<QSizeF> pageSizes(const QByteArray &pdf)
{
    const std::unique_ptr<poppler::document> document = opened(pdf);
    QList<QSizeF> sizes;
    for (int index = 0; document && index < document->pages(); ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        // A page that can't be made still takes an entry, an invalid size, so that list positions
        // stay page indexes.
        sizes.append(page ? upright(*page) : QSizeF());
    }
    return sizes;
}

QImage page(const QByteArray &pdf, int index, int width)
{
    const std::unique_ptr<poppler::document> document = opened(pdf);
    if (!document || index < 0 || index >= document->pages() || width <= 0)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page)
        return {};
    // A 400 × 800 page at width 200 gets the side bound 200 × 2 = 400, which `drawn` turns into 36
    // dpi, so 200 × 400 pixels.
    const QSizeF size = upright(*page);
    // Fitted to the width: the side bound is the width, or the height the width gives a tall page.
    return size.width() > 0 ? drawn(*page, size, width * std::max(1.0, size.height() / size.width())) : QImage();
}

QImage drawn(const poppler::page &page, QSizeF size, double side)
{
    // Negated comparisons refuse NaN as well as zero and negative sizes, before the divisions
    // below. For a 612 × 792 page and side 1000, the height decides: 90.909 dpi is cut to 90.90,
    // about 999.9 pixels tall.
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
    // This QImage only borrows the pixels of `image`, which are freed on return; the deep copy is
    // what the caller can keep.
    return QImage(reinterpret_cast<const uchar *>(image.const_data()), image.width(), image.height(),
                  image.bytes_per_row(), QImage::Format_ARGB32)
        .copy();
}

} // namespace pellam::PdfPicture
