// The engine's side of the vision plug-in: each call passed through its table.
#include "Platform/VisionPlugIn.h"

#include "Platform/FaceCascade.h"
#include "Platform/HeifPicture.h"
#include "Platform/PlugIn.h"
#include "Platform/PrintCleaning.h"
#include "Platform/SlipOutline.h"

namespace pellam {
namespace {

// Gives the engine working definitions of the vision functions whether or not the plug-in is
// there. Each one asks vision() for the table, forwards its arguments unchanged, and answers with
// an empty value of its return type when there is no table. Only the table pointer is tested, so
// every member of a table must be filled in. A new function needs a member in Calls, an entry in
// the plug-in's table and a forwarder here.
const VisionPlugIn::Calls *vision()
{
    return PlugIn::tableOf<VisionPlugIn::Calls>(VisionPlugIn::name, VisionPlugIn::entry);
}

} // namespace

std::optional<PageOutline::Outline> PageOutline::find(const QImage &picture)
{
    return vision() ? vision()->pageOutline(picture) : std::nullopt;
}

QImage PageOutline::straightened(const QImage &picture, const Outline &outline)
{
    return vision() ? vision()->straightenedPage(picture, outline) : QImage();
}

QString FaceCascade::standardCascade()
{
    return vision() ? vision()->standardFaceCascade() : QString();
}

std::optional<QList<QRectF>> FaceCascade::find(const QImage &picture, const QString &cascade)
{
    // No value means the search couldn't run, which differs from an empty list, a search without
    // faces.
    return vision() ? vision()->faces(picture, cascade) : std::nullopt;
}

QImage PrintCleaning::cleaned(const QImage &picture, double scale, double lineHeight)
{
    // Scale and line height are both doubles, so swapping them would still compile.
    return vision() ? vision()->cleanedPrint(picture, scale, lineHeight) : QImage();
}

QImage PrintCleaning::enlarged(const QImage &picture, double scale)
{
    return vision() ? vision()->enlargedPrint(picture, scale) : QImage();
}

QImage PrintCleaning::blackAndWhite(const QImage &picture)
{
    return vision() ? vision()->blackAndWhitePrint(picture) : QImage();
}

std::optional<QRectF> SlipOutline::find(const QImage &picture)
{
    return vision() ? vision()->slip(picture) : std::nullopt;
}

std::optional<PhotoAesthetics> PhotoAesthetics::of(const QImage &picture)
{
    return vision() ? vision()->aesthetics(picture) : std::nullopt;
}

std::optional<FeaturePrint> FeaturePrint::of(const QImage &picture)
{
    return vision() ? vision()->featurePrint(picture) : std::nullopt;
}

Recognition TextRecognizer::recognizeOnThisThread(const QImage &picture, const QStringList &languages, bool quick,
                                                  int orientation)
{
    // An empty result alone would look like a picture without text, so this one carries a message.
    if (!vision())
        return {{}, QStringLiteral("the text recogniser is not installed")};
    return vision()->recognizeOnThisThread(picture, languages, quick, orientation);
}

QImage HeifPicture::decode(const QByteArray &bytes, qint64 mostPixels)
{
    // `mostPixels` is handed on as it is; nothing on this side measures the picture.
    return vision() ? vision()->heifPicture(bytes, mostPixels) : QImage();
}

} // namespace pellam
