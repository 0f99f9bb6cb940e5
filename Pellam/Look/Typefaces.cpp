// The one table from PostScript names to installed families and weights.
#include "Look/Typefaces.h"

#include <QGuiApplication>
#include <QScreen>

namespace pellam::Typefaces {
namespace {

struct Face
{
    const char *postScriptName;
    const char *family;
    QFont::Weight weight;
};

constexpr Face faces[] = {
    {"HiraMinProN-W3", "Noto Serif CJK JP", QFont::Normal}, {"HiraMinProN-W6", "Noto Serif CJK JP", QFont::Bold},
    {"HiraginoSans-W4", "Noto Sans CJK JP", QFont::Normal}, {"HiraginoSans-W5", "Noto Sans CJK JP", QFont::Bold},
    {"HiraginoSans-W6", "Noto Sans CJK JP", QFont::Bold},
};

const Face *faceOf(QStringView postScriptName)
{
    for (const Face &face : faces) {
        if (postScriptName == QLatin1StringView(face.postScriptName))
            return &face;
    }
    return nullptr;
}

} // namespace

QFont font(QStringView postScriptName, qreal pointSize, qreal tracking)
{
    QFont result;
    if (const Face *face = faceOf(postScriptName)) {
        result = QFont(QString::fromLatin1(face->family));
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
    const Face *face = faceOf(postScriptName);
    return face ? QString::fromLatin1(face->family) : QString();
}

} // namespace pellam::Typefaces
