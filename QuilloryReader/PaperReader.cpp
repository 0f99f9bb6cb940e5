// The reader tool's paper lane: a text detector and a line recogniser (PP-OCRv4) that read photographed paper.
#include "PaperReader.h"

#include "LinePieces.h"
#include "OnnxSession.h"
#include "TextBoxes.h"
#include "TextRows.h"
#include "WordSpaces.h"

#include "Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace pellam::reader {

namespace {

// The detector's input, standing or lying as the picture does: one of two shapes, so a picture's lines are found
// at the same scale whatever its size. Multiples of 32 on both sides.
constexpr int canvasLong = 960;
constexpr int canvasShort = 640;
constexpr size_t mostLines = 400;
constexpr int lineHeight = 48;
// The recogniser reads a piece of a line padded to the narrowest of these widths that holds it (pieces read at their
// own widths read no better, some worse); a longer line is read in pieces, cut at blanks.
constexpr int lineWidths[] = {80, 160, 240, 320};
constexpr int widestPiece = lineWidths[std::size(lineWidths) - 1];
constexpr int widestLine = 1280;
constexpr double sureLine = 0.5; // lines read less surely than this are dropped
constexpr double inkRow = 0.02;  // a row of a line picture with this share of ink holds text

const QString notInstalled = QStringLiteral("the paper reader is not installed");

cv::Size canvasFor(cv::Size picture)
{
    return picture.height >= picture.width ? cv::Size(canvasShort, canvasLong) : cv::Size(canvasLong, canvasShort);
}

// The picture's size in the detector's input: scaled down to fit `canvas`, never up.
cv::Size scaledInto(cv::Size picture, cv::Size canvas)
{
    const double scale = std::min({1.0, double(canvas.width) / picture.width, double(canvas.height) / picture.height});
    return {std::max(1, int(picture.width * scale)), std::max(1, int(picture.height * scale))};
}

// A picture of floats as a network's input: 1 × channels × height × width.
cv::Mat blobOf(const cv::Mat &picture)
{
    const int shape[] = {1, picture.channels(), picture.rows, picture.cols};
    cv::Mat blob(4, shape, CV_32F);
    std::vector<cv::Mat> planes;
    for (int channel = 0; channel < picture.channels(); ++channel)
        planes.emplace_back(picture.rows, picture.cols, CV_32F, blob.ptr<float>(0, channel));
    cv::split(picture, planes.data());
    return blob;
}

// The detector's input: the picture scaled to `size` in the top left corner of `canvas`, normalised by ImageNet's
// means and deviations. The rest of the canvas is the mean colour, where the detector finds nothing.
cv::Mat detectorInput(const cv::Mat &rgb, cv::Size size, cv::Size canvas)
{
    cv::Mat scaled;
    cv::resize(rgb, scaled, size, 0, 0, cv::INTER_AREA);
    scaled.convertTo(scaled, CV_32FC3, 1.0 / 255);
    cv::subtract(scaled, cv::Scalar(0.485, 0.456, 0.406), scaled);
    cv::divide(scaled, cv::Scalar(0.229, 0.224, 0.225), scaled);
    cv::Mat input(canvas, CV_32FC3, cv::Scalar::all(0));
    scaled.copyTo(input(cv::Rect(cv::Point(), size)));
    return blobOf(input);
}

// Which columns of a line picture hold ink, and how high the ink stands: dark print on light paper or light on dark.
std::pair<std::vector<bool>, int> inkOf(const cv::Mat &line)
{
    cv::Mat grey;
    cv::cvtColor(line, grey, cv::COLOR_RGB2GRAY);
    cv::Mat ink;
    cv::threshold(grey, ink, 0, 1, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    if (cv::countNonZero(ink) * 2 > ink.rows * ink.cols)
        ink = 1 - ink;
    int top = ink.rows;
    int bottom = -1;
    for (int y = 0; y < ink.rows; ++y) {
        if (cv::countNonZero(ink.row(y)) > inkRow * ink.cols) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    std::vector<bool> columns(size_t(ink.cols), false);
    if (bottom < top)
        return {columns, ink.rows};
    cv::Mat counts;
    cv::reduce(ink.rowRange(top, bottom + 1), counts, 0, cv::REDUCE_SUM, CV_32S);
    for (int x = 0; x < ink.cols; ++x)
        columns[size_t(x)] = counts.at<int>(0, x) > 0;
    return {columns, bottom - top + 1};
}

QRectF fractionOf(const TextBox &box, cv::Size picture)
{
    const auto [left, right] = std::minmax_element(box.corners.cbegin(), box.corners.cend(),
                                                   [](const auto &a, const auto &b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(box.corners.cbegin(), box.corners.cend(),
                                                   [](const auto &a, const auto &b) { return a.y < b.y; });
    const double width = picture.width;
    const double height = picture.height;
    return QRectF(QPointF(left->x / width, top->y / height), QPointF(right->x / width, bottom->y / height))
        .intersected(QRectF(0, 0, 1, 1));
}

std::optional<QByteArray> contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Whether most lines stand taller than wide: a page turned sideways, which the lane leaves to Tesseract's turns.
bool liesSideways(const std::vector<TextBox> &boxes)
{
    const auto tall = std::count_if(boxes.cbegin(), boxes.cend(), [](const TextBox &box) {
        return cv::norm(box.corners[0] - box.corners[3]) > cv::norm(box.corners[0] - box.corners[1]);
    });
    return 2 * size_t(tall) > boxes.size();
}

// How far the lines fall per width across, in fractions of the picture's height per fraction of its width: the
// median slope of the lines that run across. A photo taken a little askew slants every row alike.
double slopeOf(const std::vector<TextBox> &boxes, cv::Size picture)
{
    std::vector<double> slopes;
    for (const TextBox &box : boxes) {
        const cv::Point2f across = box.corners[1] - box.corners[0];
        if (across.x > std::abs(across.y))
            slopes.push_back(double(across.y) / double(across.x));
    }
    if (slopes.empty())
        return 0;
    std::nth_element(slopes.begin(), slopes.begin() + std::ptrdiff_t(slopes.size() / 2), slopes.end());
    return slopes[slopes.size() / 2] * picture.width / picture.height;
}

} // namespace

struct PaperReader::Models
{
    std::unique_ptr<OnnxSession> detector;
    std::unique_ptr<OnnxSession> recogniser;
    QStringList characters; // the recogniser's classes; 0 is CTC's blank

    // One line picture read piece by piece: its text with spaces put back, and the mean sureness of its characters.
    std::pair<QString, double> read(const cv::Mat &line);
    // One piece at most `widestPiece` wide read, its characters added to `placed` `offset` columns further right;
    // gives the sum of their sureness.
    double readPiece(const cv::Mat &piece, int offset, QList<PlacedCharacter> &placed);
};

std::pair<QString, double> PaperReader::Models::read(const cv::Mat &line)
{
    const auto [columns, inkHeight] = inkOf(line);
    QList<PlacedCharacter> placed;
    double sureness = 0;
    for (const auto &[start, end] : linePieces(columns, widestPiece))
        sureness += readPiece(line.colRange(start, end), start, placed);
    if (placed.isEmpty())
        return {QString(), 0};
    return {withSpaces(placed, columns, inkHeight).trimmed(), sureness / double(placed.size())};
}

double PaperReader::Models::readPiece(const cv::Mat &piece, int offset, QList<PlacedCharacter> &placed)
{
    const int width = *std::find_if(std::cbegin(lineWidths), std::prev(std::cend(lineWidths)),
                                    [&](int each) { return each >= piece.cols; });
    cv::Mat input(lineHeight, width, CV_32FC3, cv::Scalar::all(0));
    piece.convertTo(input.colRange(0, piece.cols), CV_32FC3, 1.0 / 127.5, -1.0);
    const cv::Mat scores = recogniser->run(blobOf(input)); // 1 × steps × classes
    const int steps = scores.size[1];
    const int classes = scores.size[2];
    double sureness = 0;
    int previous = 0;
    for (int step = 0; step < steps; ++step) {
        const float *row = scores.ptr<float>(0, step);
        const int best = int(std::max_element(row, row + classes) - row);
        if (best != 0 && best != previous && best < characters.size()) {
            placed.append({characters[best], offset + int((step + 0.5) * width / steps)});
            sureness += row[best];
        }
        previous = best;
    }
    return sureness;
}

PaperReader::PaperReader(const QString &folder)
{
    const QDir dir(folder);
    const std::optional<QByteArray> keys = contentsOf(dir.filePath(QStringLiteral("keys.txt")));
    if (!keys) {
        qCInfo(logReading) << "paper reader: no models in" << folder << "- pictures are read by Tesseract";
        return;
    }
    // OpenCV's own steps (scaling, cutting lines out) on one core, as Tesseract's OMP_THREAD_LIMIT holds it: the
    // client's limits count the tool's CPU time against its three turns.
    cv::setNumThreads(1);
    auto models = std::make_unique<Models>();
    models->characters.append(QString());
    for (const QString &key : QString::fromUtf8(*keys).split(QLatin1Char('\n')))
        if (!key.isEmpty())
            models->characters.append(key);
    models->characters.append(QStringLiteral(" "));
    models->detector = OnnxSession::load(dir.filePath(QStringLiteral("det.onnx")));
    models->recogniser = OnnxSession::load(dir.filePath(QStringLiteral("rec.onnx")));
    if (models->detector && models->recogniser)
        m_models = std::move(models);
}

PaperReader::~PaperReader() = default;

QString PaperReader::besideExecutable()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2) +
           QStringLiteral("/paper-reader");
}

bool PaperReader::installed() const
{
    return m_models != nullptr;
}

Recognition PaperReader::recognize(const QImage &picture, int orientation)
{
    Recognition recognition;
    if (!m_models) {
        recognition.error = notInstalled;
        return recognition;
    }
    const QImage turned = TextRecognizer::turned(picture, orientation).convertToFormat(QImage::Format_RGB888);
    if (turned.isNull()) {
        recognition.error = QStringLiteral("unreadable picture");
        return recognition;
    }
    // A view of the picture's pixels, which `turned` keeps alive for the whole reading.
    const cv::Mat rgb(turned.height(), turned.width(), CV_8UC3, const_cast<uchar *>(turned.constBits()),
                      size_t(turned.bytesPerLine()));
    try {
        const cv::Size canvas = canvasFor(rgb.size());
        const cv::Size size = scaledInto(rgb.size(), canvas);
        const cv::Mat map = m_models->detector->run(detectorInput(rgb, size, canvas)); // 1 × 1 × height × width
        const cv::Mat probabilities = cv::Mat(map.size[2], map.size[3], CV_32F,
                                              const_cast<float *>(map.ptr<float>()))(cv::Rect(cv::Point(), size));
        const cv::Point2f scale(float(rgb.cols) / float(size.width), float(rgb.rows) / float(size.height));
        QList<RecognizedLine> pieces;
        const std::vector<TextBox> boxes = textBoxes(probabilities, scale, mostLines);
        if (liesSideways(boxes))
            return recognition;
        for (const TextBox &box : boxes) {
            auto [text, sureness] = m_models->read(linePicture(rgb, box, lineHeight, widestLine));
            if (!text.isEmpty() && sureness >= sureLine)
                pieces.append({std::move(text), fractionOf(box, rgb.size()), sureness});
        }
        recognition.lines = textRows(std::move(pieces), slopeOf(boxes, rgb.size()));
    } catch (const std::exception &error) {
        recognition.error = QString::fromUtf8(error.what());
    }
    return recognition;
}

} // namespace pellam::reader
