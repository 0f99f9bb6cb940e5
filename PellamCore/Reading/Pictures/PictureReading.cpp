// Reading a picture file into a content record: its text and headings, whether it shows a paper and of what kind,
// its printed codes, labels, faces, and when and where it was taken.
#include "Reading/Pictures/PictureReading.h"

#include "Async/Async.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Pictures/BestReading.h"
#include "Reading/Pictures/PictureScaling.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureReading {
namespace {

constexpr int poorBelowWords = 8;
constexpr double poorAboveJunk = 0.3;
constexpr double poorBelowSureness = 0.45; // text read sideways or upside down comes out as many unsure words
constexpr qsizetype quickLookEnough = 12;  // characters of a camera photo's quick lines that call for a full reading
constexpr int pageSearchWords = 3;
constexpr int pageWordsForCamera = 8;
constexpr int pageWordsForOthers = 12;
constexpr int pageWordsGain = 6;
constexpr double pageJunkSlack = 0.05;
constexpr int paperWords = 40;
constexpr qsizetype paperLines = 12;
constexpr double paperJunkBelow = 0.35;
constexpr int pricedPaperWords = 15;
constexpr qsizetype pricedPaperLines = 8;
constexpr qsizetype pricedRows = 3;
constexpr int codeWords = 3;
constexpr double paperSeconds = 45; // the paper lane reads a page in seconds; the limit is judged by its progress
constexpr double dateWeight = 4;    // sure words a date found is worth when two readings of a paper are judged
constexpr double rowWeight = 2;     // ...and each priced row, up to the fifth
constexpr qsizetype countedRows = 5;
constexpr double currencyWeight = 6; // ...and an amount with its currency (the paper lane reads no "€" or "£")
// A slip read on its own must read surer by this much than the whole page: a note written beside it joins its cut,
// and a reading that gains little is not worth that risk.
constexpr double slipSurerBy = 0.1;
// Label confidences are single precision: so are the bounds, or a label of exactly 0.1 would pass as above it.
constexpr float sureLabel = 0.35f;
constexpr float hintLabel = 0.1f;
constexpr qsizetype mostLabels = 8;
constexpr qsizetype mostHints = 3;

// Camera photos are taken with a capture date in one of these formats; pages are photographed in these.
bool isCameraExtension(const QString &extension)
{
    static const QStringList extensions{u"heic"_s, u"heif"_s, u"jpg"_s, u"jpeg"_s, u"dng"_s};
    return extensions.contains(extension);
}

bool isPageExtension(const QString &extension)
{
    return isCameraExtension(extension) || extension == u"webp"_s;
}

// What the file is, as far as the flow of the reading goes.
struct Kind
{
    bool camera = false; // a camera photo: a capture date and a camera format
    bool pageFormat = false;
};

// A reading with its measures.
struct Measured
{
    Eyes::Reading reading;
    ReadingMeasures measures;
};

Measured measured(Eyes::Reading reading, const PictureServices &services)
{
    ReadingMeasures measures = services.measures(reading);
    return {std::move(reading), std::move(measures)};
}

// Words weighed by sureness and by the share of tokens that are not junk.
double sureWords(const ReadingMeasures &measures)
{
    return measures.words * measures.confidence * (1 - measures.junk);
}

// The best reading of a poor first one is taken when it has more words, as many and more letters by a margin, or
// more than twice the sure words: a page read the wrong way up gives more words than it holds, all of them unsure.
bool bestBeatsFirst(const ReadingMeasures &best, const ReadingMeasures &first)
{
    if (first.words < best.words || sureWords(best) > 2 * sureWords(first))
        return true;
    return best.letters > first.letters + letterMargin(first.letters);
}

// A straightened page replaces the picture's reading when it reads better; a page cut from a photo of Devanagari
// text loses more than it gains.
bool pageWins(const ReadingMeasures &page, const ReadingMeasures &chosen, bool camera)
{
    if (chosen.devanagari > 2 * page.devanagari)
        return false;
    if (camera)
        return page.words >= std::max(pageWordsForCamera, chosen.words);
    return page.words >= std::max(pageWordsForOthers, chosen.words + pageWordsGain) &&
           page.junk <= chosen.junk + pageJunkSlack && (!page.looksMisread || chosen.looksMisread);
}

// Lines that end in an amount, as the rows of a till receipt or a bill do ("Sourdough loaf 3.41", "TOTAL £45.76").
qsizetype pricedLines(const QStringList &lines)
{
    static const Regex amount(u"\\d[.,]\\d{2}\\W{0,2}$"_s);
    return std::count_if(lines.cbegin(), lines.cend(), [](const QString &line) { return amount.contains(line); });
}

// A paper: a page of text, or a shorter list of priced rows such as a till receipt.
bool looksLikePaper(const Measured &chosen)
{
    const qsizetype lines = chosen.reading.lines.size();
    if (chosen.measures.junk >= paperJunkBelow)
        return false;
    if (chosen.measures.words >= paperWords && lines >= paperLines)
        return true;
    return chosen.measures.words >= pricedPaperWords && lines >= pricedPaperLines &&
           pricedLines(chosen.reading.lines) >= pricedRows;
}

// An amount written with its currency on one line: "18,40 €", "£45.76", "RM 9.00", "EUR 12.00".
bool showsCurrencyAmount(const QString &text)
{
    static const Regex amount(
        u"(?i)(?:[€£$¥][ \\t]?\\d|\\d[.,]\\d{2}[ \\t]?[€£$¥]|\\b(?:eur|gbp|usd|chf|rm|myr)[ \\t]?\\d)"_s);
    return amount.contains(text);
}

// What a reading of a paper gives its name: sure words, and the fields a name is made of (a date, priced rows, an
// amount with its currency).
double paperValue(const Measured &read)
{
    const QStringList rows = read.reading.rowLines();
    const QString text = rows.join(u'\n');
    return sureWords(read.measures) + (showsDate(text) ? dateWeight : 0) +
           rowWeight * double(std::min(pricedLines(rows), countedRows)) +
           (showsCurrencyAmount(text) ? currencyWeight : 0);
}

// The first reading, or the better of it and its best reading when it is poor.
QCoro::Task<Measured> chosenReading(const QImage &picture, Measured first, const PictureServices &services)
{
    if (!isPoor(first.measures))
        co_return first;
    std::optional<Eyes::Reading> best = co_await bestReading(picture, first.reading, services);
    if (!best)
        co_return first;
    Measured better = measured(std::move(*best), services);
    co_return bestBeatsFirst(better.measures, first.measures) ? better : first;
}

// The page search of a photographed page: a straightened page taken when it reads better, with its paper kind.
QCoro::Task<Measured> withPage(FileContent &content, const QImage &picture, Measured chosen, const Kind &kind,
                               const PictureServices &services)
{
    const bool worthSearching =
        kind.pageFormat && chosen.measures.words >= pageSearchWords && (kind.camera || isPoor(chosen.measures));
    if (!worthSearching)
        co_return chosen;
    const std::optional<QImage> page = co_await services.page(picture);
    if (!page)
        co_return chosen;
    std::optional<Eyes::Reading> pageReading = co_await bestReading(*page, std::nullopt, services);
    if (!pageReading)
        co_return chosen;
    Measured read = measured(std::move(*pageReading), services);
    if (!pageWins(read.measures, chosen.measures, kind.camera))
        co_return chosen;
    content.paper = true;
    if (const std::optional<PaperPictures::Guess> guess = co_await services.pageKind(*page)) {
        content.pageKind = guess->category.rawValue();
        content.pageKindProbability = guess->probability;
    }
    co_return read;
}

// Amounts with a decimal comma ("18,40"), as European papers print them beside a "€" the paper lane can't read.
bool showsCommaAmount(const QString &text)
{
    static const Regex amount(u"\\d,\\d{2}\\b"_s);
    return amount.contains(text);
}

// A paper lane reading that holds all the lane can give a name: a paper with a date, and an amount with its currency
// or priced rows with decimal points. Tesseract's readings could add only what the lane can't read ("€", "£",
// accents), which such a paper seldom prints.
bool paperWhole(const Measured &paper)
{
    const QStringList rows = paper.reading.rowLines();
    const QString text = rows.join(u'\n');
    return looksLikePaper(paper) && showsDate(text) &&
           (showsCurrencyAmount(text) || (pricedLines(rows) >= pricedRows && !showsCommaAmount(text)));
}

// The paper lane's reading of `picture`, noted in the trace; nothing when the lane gave none.
QCoro::Task<std::optional<Measured>> paperLane(const QImage &picture, const PictureServices &services)
{
    std::optional<Eyes::Reading> read = co_await services.paperReading(picture, paperSeconds);
    if (!read)
        co_return std::nullopt;
    Measured paper = measured(std::move(*read), services);
    services.note(u"paper lane: "_s + paper.measures.summary);
    co_return paper;
}

// A whole-page scan holding a small slip: the slip cut out at the file's full resolution, enlarged and read, taken
// when it reads better than the whole page and clearly surer. Camera photos of a slip are the page search's;
// screenshots hold none.
QCoro::Task<Measured> withSlip(const FileUrl &url, const QImage &picture, Measured chosen, bool camera,
                               const PictureServices &services)
{
    if (camera || services.isScreenshot(url))
        co_return chosen;
    const std::optional<QImage> slip = co_await services.slip(url, picture);
    if (!slip || slip->isNull())
        co_return chosen;
    std::optional<Eyes::Reading> slipReading = co_await bestReading(*slip, std::nullopt, services);
    if (!slipReading)
        co_return chosen;
    Measured read = measured(std::move(*slipReading), services);
    services.note(u"slip: "_s + read.measures.summary + u" against "_s + chosen.measures.summary);
    const bool better = readsBetter(read.measures, chosen.measures) &&
                        read.measures.confidence >= chosen.measures.confidence + slipSurerBy;
    co_return better ? read : chosen;
}

// Steps 2 to 7 of the text steps below: the chosen reading, or nothing when the first reading gave nothing.
QCoro::Task<std::optional<Measured>> chosenText(FileContent &content, const FileUrl &url, const QImage &picture,
                                                const Kind &kind, const PictureServices &services)
{
    std::optional<Measured> paper;
    if (kind.pageFormat) {
        paper = co_await paperLane(picture, services);
        if (paper && paperWhole(*paper))
            co_return paper;
    }
    std::optional<Eyes::Reading> first =
        co_await services.reading(picture, false, Eyes::Orientation::up, std::nullopt, false, std::nullopt);
    if (!first) {
        services.note(u"first reading: none"_s);
        co_return std::nullopt;
    }
    Measured chosen = measured(std::move(*first), services);
    services.note(u"first reading: "_s + chosen.measures.summary);
    // Photographed or scanned paper: a page format with some words, or a reading that looks like a paper already.
    if ((kind.pageFormat && chosen.measures.words >= pageSearchWords) || looksLikePaper(chosen)) {
        if (!kind.pageFormat)
            paper = co_await paperLane(picture, services);
        if (paper && paperValue(*paper) > paperValue(chosen))
            co_return paper;
    }
    chosen = co_await chosenReading(picture, std::move(chosen), services);
    chosen = co_await withPage(content, picture, std::move(chosen), kind, services);
    co_return co_await withSlip(url, picture, std::move(chosen), kind.camera, services);
}

// Design of the text steps, one after another on the working picture:
//  1. A camera photo gets a quick look first; little text there ends the text steps with the quick lines.
//  2. A picture in a camera or page format is read by the paper lane first (it reads photographed paper best). A
//     paper with a date, and an amount with its currency or priced rows with decimal points, there is the chosen
//     reading: steps 3 to 7 are passed over.
//  3. The first reading, upright in the default languages; none ends them with `wordsMissed`.
//  4. Photographed or scanned paper (a page format with some words, or a first reading that looks like a paper) is
//     judged against the paper lane's reading (read now for a paper in another format); when that reading gives more
//     to name the paper by (sure words, a date, priced rows, an amount with its currency), it is the chosen one and
//     steps 5 to 7 are passed over.
//  5. A poor first reading is searched for a better one.
//  6. A photographed page is cut out and straightened, and taken when its reading is better.
//  7. A scanned page holding a small slip has the slip read on its own, taken when it reads better and surer.
//  8. The chosen reading gives the paper test, the headings, the printed codes (from the picture as it is) and the
//     text; a paper that shows no date gets the dates an enlarged copy shows after it.
QCoro::Task<> readText(FileContent &content, FileUrl url, QImage picture, Kind kind, const PictureServices &services)
{
    if (kind.camera) {
        const std::optional<QStringList> quick = co_await services.lines(picture, true);
        if (!quick || graphemeCount(quick->join(QString())) < quickLookEnough) {
            content.wordsMissed = !quick;
            content.text = quick ? quick->join(u'\n') : QString();
            co_return;
        }
    }
    std::optional<Measured> read = co_await chosenText(content, url, picture, kind, services);
    if (!read) {
        content.wordsMissed = true;
        co_return;
    }
    const Measured chosen = std::move(*read);

    if (looksLikePaper(chosen) && !services.isScreenshot(url))
        content.paper = true;
    content.headings = chosen.reading.headings();
    if (chosen.measures.words >= codeWords) {
        QList<PrintedCode> codes = co_await services.codes(picture);
        if (!codes.isEmpty())
            content.codes = std::move(codes);
    }
    content.wordsMissed = false;
    // Letters beyond English alone only ask for another try: a paper in another language still names itself.
    if (chosen.reading.readsAsJunk())
        content.misread = true;
    QStringList text = chosen.reading.rowLines();
    if (content.paper)
        text += co_await datesOfEnlargedCopy(picture, chosen.reading, services);
    content.text = text.join(u'\n');
}

// Labels and faces, read for every decodable picture whatever came of its text.
QCoro::Task<> readLooks(FileContent &content, QImage picture, const PictureServices &services)
{
    const QList<Eyes::Label> labels = (co_await services.labels(picture)).value_or(QList<Eyes::Label>());
    QStringList hintNames;
    for (const Eyes::Label &label : labels) {
        if (label.confidence > sureLabel && content.imageLabels.size() < mostLabels)
            content.imageLabels.append(label.name);
        else if (label.confidence > hintLabel && label.confidence <= sureLabel)
            hintNames.append(label.name);
    }
    content.imageHints = services.hints(hintNames).mid(0, mostHints);

    const QList<double> faces = (co_await services.faces(std::move(picture))).value_or(QList<double>());
    content.faceCount = int(faces.size());
    content.largestFace = faces.isEmpty() ? 0 : *std::max_element(faces.cbegin(), faces.cend());
}

} // namespace

bool isPoor(const ReadingMeasures &measures)
{
    return measures.words < poorBelowWords || measures.junk > poorAboveJunk || measures.looksMisread ||
           measures.confidence < poorBelowSureness;
}

QCoro::Task<FileContent> readImage(FileUrl url, PictureServices services)
{
    FileContent content;
    struct Opened
    {
        QImage picture;
        Capture::Answer capture;
    };
    const Opened opened = co_await onParserPool([url, capture = services.capture] {
        Opened read{picture(url, workingSide), {}};
        if (!read.picture.isNull())
            read.capture = capture(url);
        return read;
    });
    if (opened.picture.isNull())
        co_return content;
    content.taken = opened.capture.taken;
    content.latitude = opened.capture.latitude;
    content.longitude = opened.capture.longitude;

    const QString extension = QFileInfo(url.path()).suffix().toLower();
    const Kind kind{.camera = content.taken.has_value() && isCameraExtension(extension),
                    .pageFormat = isPageExtension(extension)};
    co_await readText(content, url, opened.picture, kind, services);
    co_await readLooks(content, opened.picture, services);
    co_return content;
}

} // namespace pellam::PictureReading
