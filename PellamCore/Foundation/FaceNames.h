// The one table from the PostScript names of the house faces to the installed families and weights standing in.
#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>

// A constant table: any thread may ask, at any time.
namespace pellam::FaceNames {

struct Face
{
    QString family;
    QFont::Weight weight = QFont::Normal;
};

// The face standing in for `postScriptName` ("HiraMinProN-W6", "HiraginoSans-W4", …); nothing for an unknown name.
std::optional<Face> face(QStringView postScriptName);

} // namespace pellam::FaceNames
