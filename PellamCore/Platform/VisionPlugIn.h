// The vision plug-in's table: what the engine asks of OpenCV, Tesseract and libheif, loaded on first use.
#pragma once

#include "Platform/FeaturePrint.h"
#include "Platform/PageOutline.h"
#include "Platform/PhotoAesthetics.h"
#include "Platform/TextRecognizer.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// QuilloryVision holds the real PageOutline, FaceCascade, PrintCleaning, SlipOutline, PhotoAesthetics,
// FeaturePrint::of, TextRecognizer and HeifPicture::decode. The engine defines each function of the table as a call
// through it (Platform/PlugIn.h), and keeps the plain parts (languages, a print's distance, the HEIF check) for
// itself. Any thread may call through the table, as the functions' own headers allow. Without the plug-in every
// function answers as for a picture it can't work on: nothing, a null picture, no cascade, a failed recognition.
namespace pellam::VisionPlugIn {

// One pointer per function the engine calls.
struct Calls
{
    std::optional<PageOutline::Outline> (*pageOutline)(const QImage &picture);
    QImage (*straightenedPage)(const QImage &picture, const PageOutline::Outline &outline);
    QString (*standardFaceCascade)();
    std::optional<QList<QRectF>> (*faces)(const QImage &picture, const QString &cascade);
    QImage (*cleanedPrint)(const QImage &picture, double scale, double lineHeight);
    QImage (*enlargedPrint)(const QImage &picture, double scale);
    QImage (*blackAndWhitePrint)(const QImage &picture);
    std::optional<QRectF> (*slip)(const QImage &picture);
    std::optional<PhotoAesthetics> (*aesthetics)(const QImage &picture);
    std::optional<FeaturePrint> (*featurePrint)(const QImage &picture);
    Recognition (*recognizeOnThisThread)(const QImage &picture, const QStringList &languages, bool quick,
                                         int orientation);
    QImage (*heifPicture)(const QByteArray &bytes, qint64 mostPixels);
};
inline constexpr char name[] = "QuilloryVision";
inline constexpr char entry[] = "quilloryVision";

} // namespace pellam::VisionPlugIn
