// The spaces a line recogniser drops between words, put back from where it saw each character.
#include "WordSpaces.h"

#include <algorithm>

namespace pellam::reader {

namespace {

constexpr double spaceOfInk = 0.4; // the narrowest word space, as a share of the ink's height

// The longest run of blank columns from `from` up to `to`.
int longestBlank(const std::vector<bool> &inkColumns, int from, int to)
{
    int longest = 0;
    int run = 0;
    for (int x = std::max(from, 0); x < std::min<int>(to, int(inkColumns.size())); ++x) {
        run = inkColumns[size_t(x)] ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool closesText(const QString &text)
{
    static const QString closing = QStringLiteral(",.:;)%");
    return text.size() == 1 && closing.contains(text.front());
}

bool isSpace(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QString withSpaces(const QList<PlacedCharacter> &characters, const std::vector<bool> &inkColumns, int inkHeight)
{
    QString text;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const PlacedCharacter &character = characters[i];
        if (i > 0) {
            const PlacedCharacter &before = characters[i - 1];
            const bool wideGap = longestBlank(inkColumns, before.x, character.x) >= spaceOfInk * std::max(inkHeight, 1);
            if (wideGap && !closesText(character.text) && !isSpace(character.text) && !isSpace(before.text))
                text += QLatin1Char(' ');
        }
        text += character.text;
    }
    return text;
}

} // namespace pellam::reader
