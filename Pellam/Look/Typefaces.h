// The typefaces of the look, asked for by PostScript name and served by the Noto CJK faces.
#pragma once

#include <QFont>
#include <QString>

namespace pellam::Typefaces {

// The font of the face `postScriptName` ("HiraMinProN-W6", "HiraginoSans-W4", …) at `pointSize` points of the look
// (device-independent pixels), with `tracking` points between letters. An unknown name
// gives the desktop's default face at that size; a face that is not installed is replaced by the desktop's default
// in the same way, without a message. Main thread (QFont needs the GUI application).
QFont font(QStringView postScriptName, qreal pointSize, qreal tracking = 0);

// The family that stands in for `postScriptName`, or an empty text for an unknown name. Any thread.
QString family(QStringView postScriptName);

} // namespace pellam::Typefaces
