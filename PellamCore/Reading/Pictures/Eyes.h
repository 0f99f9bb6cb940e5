// Text reading of pictures: the reading record, its measures, and the two reading operations through the words lane.
#pragma once

#include "Reading/Pictures/Vigil.h"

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
// in reading order; boxes are fractions of the picture's size, measured from its top left. The measures are pure
// functions of the record, computed when asked; none fails, and an empty reading measures 0 everywhere.
struct Reading
{
    QStringList lines;
    QList<double> heights;
    QList<double> tops;
    QList<double> lefts;
    QList<double> rights;
    double confidence = 0; // mean recognition confidence, 0 to 1; 0 without lines

    // Pieces of the lines between characters that are neither letters nor numbers, with at least 3 letters.
    int words() const;
    // The letters of those words.
    int letters() const;
    // The share of space-separated tokens with fewer than 3 letters and no number.
    double junk() const;
    // The share of tokens (3 characters or more) whose letters switch case too often to be real words.
    double garbled() const;
    // Scalars of the Devanagari block.
    int devanagari() const;
    // Too much junk (above 0.35) or too much garble (above 0.3): text that says nothing, whatever its language.
    bool readsAsJunk() const;
    // readsAsJunk(), or letters beyond English read unsurely (confidence under 0.85) for a reader of English alone
    // (`languages` as languages() spells them; empty counts as English): a reading worth trying another way. "Größe"
    // is German read well by a reader of German, or read surely by anyone.
    bool looksMisread(const QStringList &languages = {}) const;
    // The heading lines: all of them when fewer than 3 lines were read, else at most 4 of the lines at least 1.25
    // times the median height that start in the upper 45 % of the picture, tallest first.
    QStringList headings() const;
    // The lines, with each label joined to the value printed on the same row to its right.
    QStringList rowLines() const;
    // One line for diagnostics: the counts, the confidence and the start of the text.
    QString summary() const;

    // A short label such as "Total:" or "Amount due" that a value may follow on its row.
    static bool looksLikeLabel(const QString &line);
    // A short number such as "12.50" or "3 400".
    static bool looksLikeValue(const QString &line);

    friend bool operator==(const Reading &, const Reading &) = default;
};

// Whether text goes to the reader tool: true unless the environment holds QUILLORY_IN_PROCESS (any value).
bool usesHelper();
// The recognition languages, as the recogniser spells them: the user's preferred languages that are installed, in
// order, then English, each once. Empty when none is installed (the recogniser's own default applies).
QStringList languages();
// Whether Indian scripts are worth a retry: the region is India, or Hindi or Marathi is preferred.
bool readsIndianScripts();
// The above three are computed once, on first use; any thread may call.

// The text lines of `picture`, read upright through the words lane; `quick` trades accuracy for speed. Nothing when
// the lane rests, the warm-up rule refuses the caller, or the reading fails or runs out of time. Any thread with an
// event loop may await it; it never fails.
QCoro::Task<std::optional<QStringList>> lines(QImage picture, bool quick, WarmUp warmUp = WarmUp::wait);

// One text reading of `picture` in `orientation`; `languages` absent means the default recognition languages, {"*"}
// automatic detection; a miss of an `extra` reading does not count against the words lane; `seconds` is a time
// limit of the caller's own. Nothing as for lines(); never fails.
QCoro::Task<std::optional<Reading>> reading(QImage picture, bool quick, Orientation orientation = Orientation::up,
                                            std::optional<QStringList> languages = std::nullopt, bool extra = false,
                                            std::optional<double> seconds = std::nullopt, WarmUp warmUp = WarmUp::wait);

// One upright reading of `picture` by the reader tool's paper lane, made for photographed and scanned paper, through
// the words lane; a miss does not count against the lane. Nothing when pictures are read in this process, there is no
// tool, the tool has no paper lane installed, or as for lines(); never fails.
QCoro::Task<std::optional<Reading>> paperReading(QImage picture, std::optional<double> seconds = std::nullopt,
                                                 WarmUp warmUp = WarmUp::wait);

} // namespace pellam::Eyes
