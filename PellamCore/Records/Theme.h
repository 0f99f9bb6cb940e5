// What a picture shows: eleven themes, each with the folder that gathers such pictures.
#pragma once

#include "Foundation/EnumCases.h"

#include <QStringList>

namespace pellam {

struct ThemeCases
{
    // Declaration order decides ties in Theme::of(); the stored form is the case name.
    enum Value : quint8 { people, food, travel, nature, animals, style, spaces, sport, music, work, text };
};

class Theme : public EnumCases<Theme, ThemeCases, 11>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    QString folderName() const;

    // The theme of a picture from its labels (earlier labels weigh more), its read text, its face count and the
    // area of its largest face as a fraction of the picture; a lone face under 2% of a picture that carries writing
    // counts for no person. Pure; safe from any thread.
    static std::optional<Theme> of(const QStringList &labels, const QString &text, int faces, double largestFace);
};

} // namespace pellam
