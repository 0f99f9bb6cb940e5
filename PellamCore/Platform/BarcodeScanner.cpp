// ZXing-cpp over a grey copy of the picture, with a second look for the symbols its detectors find only centred.
#include "Platform/BarcodeScanner.h"

#include "Foundation/Logging.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace pellam::BarcodeScanner {

namespace {

using ZXing::BarcodeFormat;

constexpr auto everyFormat = BarcodeFormat::QRCode | BarcodeFormat::MicroQRCode | BarcodeFormat::PDF417 |
                             BarcodeFormat::Aztec | BarcodeFormat::DataMatrix;
// ZXing 1.4 looks for these from the middle of the picture out and misses one off the middle.
constexpr auto centredFormats = BarcodeFormat::Aztec | BarcodeFormat::DataMatrix;
// The second look: windows of a half, a third and a quarter of the picture's sides, each step half a window, so a
// window's middle falls on every symbol at least an eighth of the picture wide.
constexpr int windowDivisions[] = {2, 3, 4};

void search(const ZXing::ImageView &view, ZXing::BarcodeFormats formats, QStringList &texts)
{
    const auto hints = ZXing::DecodeHints().setFormats(formats).setTryHarder(true).setTryRotate(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        const QString text = QString::fromStdString(result.text());
        if (result.isValid() && (formats == everyFormat || !texts.contains(text)))
            texts.append(text);
    }
}

void searchWindows(const QImage &grey, QStringList &texts)
{
    for (const int division : windowDivisions) {
        const int width = grey.width() / division;
        const int height = grey.height() / division;
        if (width < 32 || height < 32)
            continue;
        for (int top = 0; top + height <= grey.height(); top += height / 2) {
            for (int left = 0; left + width <= grey.width(); left += width / 2) {
                const ZXing::ImageView window(grey.constScanLine(top) + left, width, height, ZXing::ImageFormat::Lum,
                                              int(grey.bytesPerLine()));
                search(window, centredFormats, texts);
            }
        }
    }
}

} // namespace

QStringList payloads(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QStringList texts;
    try {
        search(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine())),
               everyFormat, texts);
        searchWindows(grey, texts);
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "bar-code search failed:" << error.what();
    }
    return texts;
}

} // namespace pellam::BarcodeScanner
