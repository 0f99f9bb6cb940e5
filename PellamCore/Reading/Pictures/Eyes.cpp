// Text reading of pictures through the words lane: by the reader tool, or in this process.
#include "Reading/Pictures/Eyes.h"

#include "Platform/TextRecognizer.h"
#include "Reading/Pictures/ReaderHelper.h"
#include "Reading/Pictures/RecognitionLanguages.h"
#include "Reading/Pictures/VisionLanes.h"

#include <QLocale>

#include <stdexcept>

namespace pellam::Eyes {

namespace {

// Runs inside the job that lines() and reading() give to onOwnThread(). The throw leaves that job,
// so neither readingOf() nor the loop in lines() is handed a failed recognition.
Recognition recognized(const QImage &picture, const QStringList &wanted, bool quick, int orientation)
{
    Recognition recognition = TextRecognizer::recognizeOnThisThread(picture, wanted, quick, orientation);
    // A failed recognition is the job's own error: it counts as an answer of the lane, not as a miss.
    if (recognition.failed())
        throw std::runtime_error(recognition.error.toStdString());
    return recognition;
}

// Fills the parallel lists in one pass with one append to each per line, so index i means the same
// line in all of them; skipping an append would shift later boxes onto the wrong lines. `rights`
// holds edges, not widths.
Reading readingOf(const Recognition &recognition)
{
    Reading reading;
    for (const RecognizedLine &line : recognition.lines) {
        reading.lines.append(line.text);
        reading.heights.append(line.box.height());
        reading.tops.append(line.box.top());
        reading.lefts.append(line.box.left());
        reading.rights.append(line.box.right());
    }
    reading.confidence = recognition.confidence();
    return reading;
}

// An empty list becomes an absent one, so the tool is told of no choice rather than of a choice of
// nothing. This happens when languages() finds nothing installed or a caller of reading() passes
// an empty list.
std::optional<QStringList> given(const QStringList &wanted)
{
    return wanted.isEmpty() ? std::nullopt : std::optional(wanted);
}

// The reader tool keeps its own time limit: the lane only admits it, gives the limit and hears how it went.
QCoro::Task<std::optional<Reading>> byTool(ReaderHelper &helper, QImage picture, bool quick, int orientation,
                                           std::optional<QStringList> wanted, std::optional<double> seconds,
                                           bool counts, WarmUp warmUp,
                                           ReaderProtocol::Reader reader = ReaderProtocol::Reader::text)
{
    // The helper is captured by reference and must outlive the reading; the other captures are
    // copies. `limit` comes from the lane and is handed on to the tool unchanged.
    return throughLane<Reading>(
        words(), seconds, counts, warmUp,
        [&helper, picture, quick, orientation, wanted, reader](double limit) -> QCoro::Task<LaneOutcome<Reading>> {
            std::optional<Reading> read = co_await helper.read(picture, orientation, quick, wanted, limit, reader);
            // Only an absent value is a miss. A reading without lines is still an answer.
            const bool missed = !read.has_value();
            co_return LaneOutcome<Reading>{std::move(read), missed};
        });
}

} // namespace

bool usesHelper()
{
    // A variable set after the first call has no effect.
    static const bool uses = !qEnvironmentVariableIsSet("QUILLORY_IN_PROCESS");
    return uses;
}

QStringList languages()
{
    // A language installed while the program runs is not noticed until the next start.
    static const QStringList chosen = languagesFor(QLocale::system().uiLanguages(),
                                                   TextRecognizer::installedLanguages(), &TextRecognizer::languageCode);
    return chosen;
}

bool readsIndianScripts()
{
    static const bool reads =
        indianScriptsFor(QLocale::territoryToCode(QLocale::system().territory()), QLocale::system().uiLanguages());
    return reads;
}

QCoro::Task<std::optional<QStringList>> lines(QImage picture, bool quick, WarmUp warmUp)
{
    const QStringList wanted = languages();
    // A null helper, either because the environment rules the tool out or because shared() gives
    // none, leads to the reading in this process below.
    if (ReaderHelper *helper = usesHelper() ? ReaderHelper::shared() : nullptr) {
        const std::optional<Reading> read =
            co_await byTool(*helper, std::move(picture), quick, 1, given(wanted), std::nullopt, true, warmUp);
        // An empty list stays a value here, so a picture without text remains distinct from one
        // that wasn't read.
        co_return read ? std::optional(read->lines) : std::nullopt;
    }
    // `picture` is still whole on this path, since it is moved from only inside the branch above.
    // The job takes its own copy because it runs on another thread.
    co_return co_await onOwnThread(
        words(), std::nullopt, true,
        [picture, quick, wanted] {
            QStringList texts;
            for (const RecognizedLine &line : recognized(picture, wanted, quick, 1).lines)
                texts.append(line.text);
            return texts;
        },
        warmUp);
}

QCoro::Task<std::optional<Reading>> reading(QImage picture, bool quick, Orientation orientation,
                                            std::optional<QStringList> languages, bool extra,
                                            std::optional<double> seconds, WarmUp warmUp)
{
    // An explicitly empty list is kept as it is; only an absent one gets the default. The
    // qualified name is needed because the parameter hides the function languages().
    const QStringList wanted = languages.value_or(Eyes::languages());
    const int turn = static_cast<int>(orientation);
    // The lane asks whether a miss counts, the caller whether the reading is extra, hence the
    // negation here and below.
    if (ReaderHelper *helper = usesHelper() ? ReaderHelper::shared() : nullptr)
        co_return co_await byTool(*helper, std::move(picture), quick, turn, given(wanted), seconds, !extra, warmUp);
    co_return co_await onOwnThread(
        words(), seconds, !extra,
        [picture, quick, turn, wanted] { return readingOf(recognized(picture, wanted, quick, turn)); }, warmUp);
}

QCoro::Task<std::optional<Reading>> paperReading(QImage picture, std::optional<double> seconds, WarmUp warmUp)
{
    // The paper lane lives in the tool alone: in this process every picture is Tesseract's.
    ReaderHelper *helper = usesHelper() ? ReaderHelper::shared() : nullptr;
    // Returns before the lane is entered, so a caller without the tool neither waits for the lane
    // nor leaves a miss in it.
    if (!helper)
        co_return std::nullopt;
    // Accurate and upright, with no language list and with misses not counted.
    co_return co_await byTool(*helper, std::move(picture), false, 1, std::nullopt, seconds, false, warmUp,
                              ReaderProtocol::Reader::paper);
}

} // namespace pellam::Eyes
