// What picture reading asks of the picture services and of the other readers, gathered in one value.
#include "Reading/Pictures/PictureServices.h"

#include "Files/FileInspector.h"
#include "Platform/PrintCleaning.h"
#include "Reading/Pictures/PictureCodes.h"
#include "Reading/Pictures/PictureJobs.h"
#include "Reading/Pictures/PictureWords.h"
#include "Reading/Pictures/SlipPicture.h"
#include "Reading/Pictures/VisionLanes.h"

namespace pellam {

namespace {

// Fills a PictureServices value with lambdas that pass each request on to the text, picture, code,
// capture and label helpers. The three text calls carry the caller's warm-up choice into the words
// lane, while the PrintCleaning and slip work, which are plain calls, is wrapped in
// Eyes::onOwnThread on the pictures lane. standard() builds one value for each warm-up choice and
// returns a reference to the one asked for, so callers copy from values that stay unchanged for
// the life of the program.
PictureServices joined(WarmUp warmUp)
{
    // Members not assigned below keep their defaults from the header: `trace` stays unset and
    // `ladder` stays Ladder::cleaned.
    PictureServices joined;
    // `warmUp` is captured by value because the function lives on in a static after this call has
    // returned.
    joined.reading = [warmUp](QImage picture, bool quick, PictureServices::Orientation orientation,
                              std::optional<QStringList> languages, bool extra, std::optional<double> seconds) {
        return Eyes::reading(std::move(picture), quick, orientation, std::move(languages), extra, seconds, warmUp);
    };
    joined.paperReading = [warmUp](QImage picture, std::optional<double> seconds) {
        return Eyes::paperReading(std::move(picture), seconds, warmUp);
    };
    joined.lines = [warmUp](QImage picture, bool quick) { return Eyes::lines(std::move(picture), quick, warmUp); };
    // The misread look is judged against Eyes::languages() as it stands at each call, so the same
    // reading can measure differently if those languages change.
    joined.measures = [](const PictureServices::Reading &read) {
        return ReadingMeasures{.words = read.words(),
                               .letters = read.letters(),
                               .junk = read.junk(),
                               .devanagari = read.devanagari(),
                               .looksMisread = read.looksMisread(Eyes::languages()),
                               .summary = read.summary(),
                               .confidence = read.confidence};
    };
    joined.readsIndianScripts = [] { return Eyes::readsIndianScripts(); };
    joined.page = [](QImage picture) { return Eyes::page(std::move(picture)); };
    // The inner work copies its arguments: this outer lambda returns a task and its parameters are
    // then gone, perhaps before the work has run.
    joined.cleaned = [](QImage picture, double scale, double lineHeight) {
        return Eyes::onOwnThread(Eyes::pictures(), std::nullopt, false, [picture, scale, lineHeight] {
            return PrintCleaning::cleaned(picture, scale, lineHeight);
        });
    };
    joined.enlarged = [](QImage picture, double scale) {
        return Eyes::onOwnThread(Eyes::pictures(), std::nullopt, false,
                                 [picture, scale] { return PrintCleaning::enlarged(picture, scale); });
    };
    joined.blackAndWhite = [](QImage picture) {
        return Eyes::onOwnThread(Eyes::pictures(), std::nullopt, false,
                                 [picture] { return PrintCleaning::blackAndWhite(picture); });
    };
    joined.slip = [](FileUrl url, QImage picture) {
        return Eyes::onOwnThread(Eyes::pictures(), std::nullopt, false,
                                 [url, picture] { return PictureReading::slip(url, picture); });
    };
    joined.labels = [](QImage picture) { return Eyes::labels(std::move(picture)); };
    joined.faces = [](QImage picture) { return Eyes::faces(std::move(picture)); };
    joined.codes = [](QImage picture) { return Codes::read(std::move(picture)); };
    joined.capture = [](const FileUrl &url) { return Capture::photo(url); };
    joined.pageKind = [](QImage straightened) { return PaperPictures::kind(std::move(straightened)); };
    joined.isScreenshot = [](const FileUrl &url) { return FileInspector::isScreenshot(url); };
    joined.hints = [](const QStringList &names) { return PictureWords::hints(names); };
    return joined;
}

} // namespace

const PictureServices &PictureServices::standard(WarmUp warmUp)
{
    // The first call builds both values, whichever is asked for. The language lets one thread
    // initialise a function's static while others wait, so no lock is needed here.
    static const PictureServices waiting = joined(WarmUp::wait);
    static const PictureServices refusing = joined(WarmUp::refuse);
    return warmUp == WarmUp::refuse ? refusing : waiting;
}

} // namespace pellam
