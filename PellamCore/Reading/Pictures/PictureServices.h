// What picture reading asks of the picture services and of the other readers, gathered in one value so that every
// call leaves the picture reader in one place and tests can give fakes.
#pragma once

#include "Foundation/FileUrl.h"
#include "Reading/Pictures/Capture.h"
#include "Reading/Pictures/Eyes.h"
#include "Reading/Pictures/PaperPictures.h"
#include "Reading/Pictures/SceneLabels.h"
#include "Records/PrintedCode.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellam {

// What the choices between readings of one picture rest on.
struct ReadingMeasures
{
    int words = 0;   // pieces of at least 3 letters
    int letters = 0; // letters of those pieces
    double junk = 0; // share of tokens with fewer than 3 letters and no digit
    int devanagari = 0;
    bool looksMisread = false;
    QString summary;       // one line for the trace
    double confidence = 0; // the recogniser's mean sureness, 0 to 1
};

// The retries a poor reading gets. `cleaned` also reads a cleaned copy of the picture and judges turns by sureness
// and junk as well as words; `plain` is the ladder without them, kept to measure against.
enum class Ladder { plain, cleaned };

// A plain value of functions, copied into every reading that uses it; the functions hold no state of their own and
// may be called from any thread with an event loop. None fails: each gives nothing (an empty value) when its service
// has nothing to say. A default-made value gives nothing everywhere; `standard()` joins the services that are built.
struct PictureServices
{
    using Reading = Eyes::Reading;
    using Orientation = Eyes::Orientation;

    // One text reading of a picture, through the words lane: quick, orientation, languages (absent: the default
    // ones, {"*"}: automatic), extra (a miss does not count against the lane), a time limit of the caller's own.
    std::function<QCoro::Task<std::optional<Reading>>(QImage, bool, Orientation, std::optional<QStringList>, bool,
                                                      std::optional<double>)>
        reading = [](QImage, bool, Orientation, std::optional<QStringList>, bool,
                     std::optional<double>) -> QCoro::Task<std::optional<Reading>> { co_return std::nullopt; };
    // One upright reading by the reader tool's paper lane, through the words lane (a miss does not count against it);
    // a time limit of the caller's own.
    std::function<QCoro::Task<std::optional<Reading>>(QImage, std::optional<double>)> paperReading =
        [](QImage, std::optional<double>) -> QCoro::Task<std::optional<Reading>> { co_return std::nullopt; };
    // The text lines of an upright picture in the default languages, through the words lane.
    std::function<QCoro::Task<std::optional<QStringList>>(QImage, bool)> lines =
        [](QImage, bool) -> QCoro::Task<std::optional<QStringList>> { co_return std::nullopt; };
    // The measures of a reading.
    std::function<ReadingMeasures(const Reading &)> measures = [](const Reading &) { return ReadingMeasures(); };
    // Whether the user reads Indian scripts (the locale's region or the preferred languages say so).
    std::function<bool()> readsIndianScripts = [] { return false; };
    // A photographed page cut out and straightened, through the pictures lane.
    std::function<QCoro::Task<std::optional<QImage>>(QImage)> page = [](QImage) -> QCoro::Task<std::optional<QImage>> {
        co_return std::nullopt;
    };
    // A copy of a picture cleaned for reading (PrintCleaning::cleaned with a scale and a line height in pixels),
    // through the pictures lane.
    std::function<QCoro::Task<std::optional<QImage>>(QImage, double, double)> cleaned =
        [](QImage, double, double) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; };
    // A copy of a picture enlarged by a sharp filter alone (PrintCleaning::enlarged with a scale), through the
    // pictures lane.
    std::function<QCoro::Task<std::optional<QImage>>(QImage, double)> enlarged =
        [](QImage, double) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; };
    // A black-and-white copy of a picture (PrintCleaning::blackAndWhite), through the pictures lane.
    std::function<QCoro::Task<std::optional<QImage>>(QImage)> blackAndWhite =
        [](QImage) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; };
    // The slip a whole-page scan holds, cut out of the picture file (PictureReading::slip with the file and its
    // working copy), through the pictures lane; a null image when it holds none.
    std::function<QCoro::Task<std::optional<QImage>>(FileUrl, QImage)> slip =
        [](FileUrl, QImage) -> QCoro::Task<std::optional<QImage>> { co_return std::nullopt; };
    // The classifier's labels, in its order, through the pictures lane.
    std::function<QCoro::Task<std::optional<QList<Eyes::Label>>>(QImage)> labels =
        [](QImage) -> QCoro::Task<std::optional<QList<Eyes::Label>>> { co_return std::nullopt; };
    // The relative area of every face found, through the pictures lane.
    std::function<QCoro::Task<std::optional<QList<double>>>(QImage)> faces =
        [](QImage) -> QCoro::Task<std::optional<QList<double>>> { co_return std::nullopt; };
    // The kind of paper a straightened page shows.
    std::function<QCoro::Task<std::optional<PaperPictures::Guess>>(QImage)> pageKind =
        [](QImage) -> QCoro::Task<std::optional<PaperPictures::Guess>> { co_return std::nullopt; };
    // The printed codes in a picture, without repeats.
    std::function<QCoro::Task<QList<PrintedCode>>(QImage)> codes = [](QImage) -> QCoro::Task<QList<PrintedCode>> {
        co_return QList<PrintedCode>();
    };
    // The capture date and place a picture file holds. Blocking: called on a pool thread.
    std::function<Capture::Answer(const FileUrl &)> capture = [](const FileUrl &) { return Capture::Answer(); };
    // Whether the file is a screenshot.
    std::function<bool(const FileUrl &)> isScreenshot = [](const FileUrl &) { return false; };
    // The label names that say something specific, lower-cased, in order.
    std::function<QStringList(const QStringList &)> hints = [](const QStringList &) { return QStringList(); };
    // Takes one line of the engine's trace while the naming engine is traced; unset otherwise.
    std::function<void(const QString &)> trace;
    Ladder ladder = Ladder::cleaned;

    // The services of this build; With WarmUp::refuse the
    // text readings give nothing rather than wait for a words lane that has never answered (a first answer must not
    // wait). Made once each; any thread may read them.
    static const PictureServices &standard(WarmUp warmUp = WarmUp::wait);

    // Appends `line` to the trace, when there is one.
    void note(const QString &line) const
    {
        if (trace)
            trace(line);
    }
};

} // namespace pellam
