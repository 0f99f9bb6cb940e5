// Pictures and first pages, fitted into the notification's box.
#include "Outside/NoteThumbnail.h"

#include <QImageReader>
#include <QMimeDatabase>

#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

namespace pellam::NoteThumbnail {
namespace {

QImage picture(const QString &path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // The stored size is before the orientation is applied: a turned picture swaps its sides.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    return image.isNull() ? image : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage firstPage(const QString &path, QSize box)
{
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_file(FileUrl::fromPath(path).nativePath().toStdString()));
    if (!document || document->is_locked() || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    if (!page)
        return {};
    const poppler::rectf points = page->page_rect();
    const double longest = std::max(points.width(), points.height());
    if (longest <= 0)
        return {};
    const double resolution = 72.0 * std::max(box.width(), box.height()) / longest;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image rendered = renderer.render_page(page.get(), resolution, resolution);
    if (!rendered.is_valid())
        return {};
    const QImage view(reinterpret_cast<const uchar *>(rendered.const_data()), rendered.width(), rendered.height(),
                      rendered.bytes_per_row(), QImage::Format_ARGB32);
    return view.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage make(const FileUrl &file, QSize box)
{
    const QString path = file.path();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("application/pdf")))
        return firstPage(path, box);
    if (type.name().startsWith(QLatin1String("image/")))
        return picture(path, box);
    return {};
}

} // namespace pellam::NoteThumbnail
