// ZXing-cpp over a grey copy of the picture.
#include "Platform/BarcodeScanner.h"

#include "Foundation/Logging.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace pellam::BarcodeScanner {

QStringList payloads(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::PDF417 |
                                       ZXing::BarcodeFormat::Aztec | ZXing::BarcodeFormat::DataMatrix |
                                       ZXing::BarcodeFormat::MicroQRCode)
                           .setTryHarder(true)
                           .setTryRotate(true);
    QStringList texts;
    try {
        for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
            if (result.isValid())
                texts.append(QString::fromStdString(result.text()));
        }
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "bar-code search failed:" << error.what();
    }
    return texts;
}

} // namespace pellam::BarcodeScanner
