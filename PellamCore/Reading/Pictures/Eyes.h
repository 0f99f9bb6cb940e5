// Text reading of pictures and its reading record; the recognition itself is a stand-in that reads nothing yet.
#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A namespace without instances: the picture services every reader goes through.
namespace pellam::Eyes {

// The upright orientations a picture may be read in (the values of EXIF orientation).
enum class Orientation : int { up = 1, down = 3, right = 6, left = 8 };

// One text reading of a picture. A plain value, safe to copy between threads. The lists run parallel to `lines`,
// in reading order; boxes are fractions of the picture's size, measured from its top left.
struct Reading
{
    QStringList lines;
    QList<double> heights;
    QList<double> tops;
    QList<double> lefts;
    QList<double> rights;
    double confidence = 0; // mean recognition confidence, 0 to 1; 0 without lines

    // The heading lines: all of them when fewer than 3 lines were read, else at most 4 of the lines at least 1.25
    // times the median height that start in the upper 45 % of the picture, tallest first.
    QStringList headings() const;
    // The lines, with each label joined to the value printed on the same row to its right.
    QStringList rowLines() const;

    // A short label such as "Total:" or "Amount due" that a value may follow on its row.
    static bool looksLikeLabel(const QString &line);
    // A short number such as "12.50" or "3 400".
    static bool looksLikeValue(const QString &line);

    friend bool operator==(const Reading &, const Reading &) = default;
};

// One text reading of `picture` in `orientation`; `quick` trades accuracy for speed; `languages` absent means the
// default recognition languages, {"*"} automatic detection; a miss of an `extra` reading does not count against the
// words lane; `seconds` is a time limit of the caller's own. Never fails: nothing when nothing could be read.
//
// Stand-in: no text recogniser is wired in yet, so every reading gives nothing at once.
QCoro::Task<std::optional<Reading>> reading(QImage picture, bool quick, Orientation orientation = Orientation::up,
                                            std::optional<QStringList> languages = std::nullopt, bool extra = false,
                                            std::optional<double> seconds = std::nullopt);

} // namespace pellam::Eyes
