// Fonts of the look from the house faces' table, sized in the look's points.
#include "Look/Typefaces.h"

#include "Foundation/FaceNames.h"

#include <QGuiApplication>
#include <QScreen>

namespace pellam::Typefaces {

QFont font(QStringView postScriptName, qreal pointSize, qreal tracking)
{
    QFont result;
    if (const auto face = FaceNames::face(postScriptName)) {
        result = QFont(face->family);
        result.setWeight(face->weight);
    }
    // The look's points are device-independent pixels; Qt's points follow the screen's logical resolution.
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    result.setPointSizeF(pointSize * 72.0 / dpi);
    result.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return result;
}

QString family(QStringView postScriptName)
{
    const auto face = FaceNames::face(postScriptName);
    return face ? face->family : QString();
}

} // namespace pellam::Typefaces
