// ZXing-cpp over a grey copy of the picture, with a second look for the symbols its detectors find only centred;
// the test for a code present asks for the finder patterns first, then for symbols located but not read.
#include "Platform/BarcodeScanner.h"

#include "Foundation/Logging.h"
#include "Platform/CodeFinders.h"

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

ZXing::DecodeHints hintsFor(ZXing::BarcodeFormats formats)
{
    return ZXing::DecodeHints().setFormats(formats).setTryHarder(true).setTryRotate(true);
}

ZXing::ImageView viewOf(const QImage &grey)
{
    return {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())};
}

void search(const ZXing::ImageView &view, ZXing::BarcodeFormats formats, QStringList &texts)
{
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hintsFor(formats))) {
        const QString text = QString::fromStdString(result.text());
        if (result.isValid() && (formats == everyFormat || !texts.contains(text)))
            texts.append(text);
    }
}

// Calls `look` with each window of the second look until it answers true; whether one did.
template <typename Look> bool anyWindow(const QImage &grey, const Look &look)
{
    for (const int division : windowDivisions) {
        const int width = grey.width() / division;
        const int height = grey.height() / division;
        if (width < 32 || height < 32)
            continue;
        for (int top = 0; top + height <= grey.height(); top += height / 2) {
            for (int left = 0; left + width <= grey.width(); left += width / 2) {
                if (look(ZXing::ImageView(grey.constScanLine(top) + left, width, height, ZXing::ImageFormat::Lum,
                                          int(grey.bytesPerLine()))))
                    return true;
            }
        }
    }
    return false;
}

// Whether ZXing finds a symbol of `formats`, read or not (a symbol it locates but can't decode counts).
bool locates(const ZXing::ImageView &view, ZXing::BarcodeFormats formats)
{
    return !ZXing::ReadBarcodes(view, hintsFor(formats).setReturnErrors(true).setMaxNumberOfSymbols(1)).empty();
}

} // namespace

QStringList payloads(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QStringList texts;
    try {
        search(viewOf(grey), everyFormat, texts);
        anyWindow(grey, [&texts](const ZXing::ImageView &window) {
            search(window, centredFormats, texts);
            return false;
        });
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "bar-code search failed:" << error.what();
    }
    return texts;
}

bool showsCode(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (CodeFinders::showsFinder(grey))
        return true;
    try {
        return locates(viewOf(grey), everyFormat) ||
               anyWindow(grey, [](const ZXing::ImageView &window) { return locates(window, centredFormats); });
    } catch (const std::exception &error) {
        qCWarning(logPlatform) << "bar-code search failed:" << error.what();
        return true;
    }
}

} // namespace pellam::BarcodeScanner
