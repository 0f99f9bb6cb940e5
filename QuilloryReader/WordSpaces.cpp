// The spaces a line recogniser drops between words, put back from where it saw each character.
#include "WordSpaces.h"

#include <algorithm>

namespace pellam::reader {

namespace {

constexpr double spaceOfInk = 0.4;     // the narrowest word space, as a share of the ink's height
constexpr double spaceOfGaps = 1.6;    // ...and as a share of the line's usual gap between letters
constexpr double spaceInNumbers = 1.5; // the narrow digits of a till's print stand far apart: "2018" is no "201 8"
constexpr qsizetype usualGapPairs = 4; // the pairs a line needs before its usual gap tells anything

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

bool isOne(const QString &text, const QString &among)
{
    return text.size() == 1 && among.contains(text.front());
}

bool closesText(const QString &text)
{
    return isOne(text, QStringLiteral(",.:;)%"));
}

bool isNumeric(const QString &text)
{
    return text.size() == 1 && (text.front().isDigit() || isOne(text, QStringLiteral("/.:-,")));
}

bool isLetter(const QList<PlacedCharacter> &characters, qsizetype i)
{
    return i >= 0 && characters[i].text.size() == 1 && characters[i].text.front().isLetter();
}

bool isSpace(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The letter after the dot of a single-letter abbreviation: "D.I.Y." keeps together, "MR. D" does not.
bool insideAbbreviation(const QList<PlacedCharacter> &characters, qsizetype i)
{
    return i >= 2 && characters[i - 1].text == QLatin1String(".") && isLetter(characters, i) &&
           isLetter(characters, i - 2) && !isLetter(characters, i - 3);
}

// The narrowest gap that is a word space on this line: wider than a share of the ink's height, and than the usual
// gap between its letters, so that a heading printed with its letters spread stays one word.
double narrowestSpace(const std::vector<int> &gaps, int inkHeight)
{
    double narrowest = spaceOfInk * std::max(inkHeight, 1);
    if (qsizetype(gaps.size()) < usualGapPairs)
        return narrowest;
    std::vector<int> sorted = gaps;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    return std::max(narrowest, spaceOfGaps * sorted[sorted.size() / 2]);
}

} // namespace

QString withSpaces(const QList<PlacedCharacter> &characters, const std::vector<bool> &inkColumns, int inkHeight)
{
    std::vector<int> gaps;
    for (qsizetype i = 1; i < characters.size(); ++i)
        gaps.push_back(longestBlank(inkColumns, characters[i - 1].x, characters[i].x));
    const double narrowest = narrowestSpace(gaps, inkHeight);
    QString text;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString &character = characters[i].text;
        if (i > 0) {
            const QString &before = characters[i - 1].text;
            const bool inNumber = isNumeric(before) && isNumeric(character);
            const bool wideGap = gaps[size_t(i - 1)] >= narrowest * (inNumber ? spaceInNumbers : 1.0);
            if (wideGap && !closesText(character) && !isSpace(character) && !isSpace(before) &&
                !insideAbbreviation(characters, i))
                text += QLatin1Char(' ');
        }
        text += character;
    }
    return text;
}

} // namespace pellam::reader
