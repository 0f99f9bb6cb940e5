// The house faces are served by the Noto CJK families.
#include "Foundation/FaceNames.h"

namespace pellam::FaceNames {
namespace {

struct Entry
{
    // Compared and converted as Latin-1, so both texts must stay within that character set.
    const char *postScriptName;
    const char *family;
    QFont::Weight weight;
};

// W5 and W6 of the sans face share one bold entry, so a family and weight can't be turned back
// into a single name.
constexpr Entry entries[] = {
    {"HiraMinProN-W3", "Noto Serif CJK JP", QFont::Normal}, {"HiraMinProN-W6", "Noto Serif CJK JP", QFont::Bold},
    {"HiraginoSans-W4", "Noto Sans CJK JP", QFont::Normal}, {"HiraginoSans-W5", "Noto Sans CJK JP", QFont::Bold},
    {"HiraginoSans-W6", "Noto Sans CJK JP", QFont::Bold},
};

} // namespace

std::optional<Face> face(QStringView postScriptName)
{
    // The match is exact and case-sensitive; were a name listed twice, the first entry would win.
    for (const Entry &entry : entries) {
        if (postScriptName == QLatin1StringView(entry.postScriptName))
            return Face{QString::fromLatin1(entry.family), entry.weight};
    }
    return std::nullopt;
}

} // namespace pellam::FaceNames
