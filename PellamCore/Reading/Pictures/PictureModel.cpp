// Loading a picture model and scoring a picture's pixels with it.
#include "Reading/Pictures/PictureModel.h"

#include <QJsonArray>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Scores pictures with a linear classifier. load() takes the labels, biases, input size and
// weights from a file and checks the size and the weight counts. predict() has inputOf() turn the
// picture into numbers, then adds each label's weighted sum to its bias. The weights are matched
// to the values by position alone, so the order in which inputOf() emits them is part of the file
// format.
constexpr int largestSide = 1024;

} // namespace

std::optional<PictureModel> PictureModel::load(const QString &path)
{
    auto contents = ModelFile::read(path, format);
    if (!contents)
        return std::nullopt;
    PictureModel model;
    model.m_path = path;
    model.m_labels = std::move(contents->labels);
    model.m_bias = std::move(contents->bias);
    const QJsonObject input = contents->object.value("input"_L1).toObject();
    model.m_size = QSize(input.value("width"_L1).toInt(), input.value("height"_L1).toInt());
    model.m_channels = input.value("channels"_L1).toInt();
    // A missing or non-numeric field reads as 0 through toInt() and is refused here too.
    if (model.m_size.width() < 1 || model.m_size.width() > largestSide || model.m_size.height() < 1 ||
        model.m_size.height() > largestSide || (model.m_channels != 1 && model.m_channels != 3)) {
        ModelFile::refuse(path, u"its input must be 1 to 1024 wide and high, with 1 or 3 channels"_s);
        return std::nullopt;
    }
    // A 32 by 32 input needs 1024 weights per row with 1 channel and 3072 with 3.
    const qsizetype rowSize = qsizetype(model.m_size.width()) * model.m_size.height() * model.m_channels;
    const QJsonArray rows = contents->object.value("weights"_L1).toArray();
    if (rows.size() != model.m_labels.size()) {
        ModelFile::refuse(path, u"it must have one row of weights per label"_s);
        return std::nullopt;
    }
    model.m_weights.reserve(size_t(rowSize * rows.size()));
    for (const QJsonValue &row : rows) {
        const auto numbers = ModelFile::numbers(row, rowSize);
        if (!numbers) {
            ModelFile::refuse(path, u"each row of weights must hold %1 numbers"_s.arg(rowSize));
            return std::nullopt;
        }
        // Rows lie end to end without separators, so the length check above is what keeps later
        // labels aligned.
        model.m_weights.insert(model.m_weights.end(), numbers->cbegin(), numbers->cend());
    }
    return model;
}

std::vector<double> PictureModel::inputOf(const QImage &picture) const
{
    // RGB32 holds each pixel as a QRgb, which the cast of the scan lines below relies on.
    QImage canvas(m_size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        const QImage scaled = picture.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&canvas);
        // A 64 by 32 picture for a 32 by 32 input is scaled to 32 by 16 and drawn at (0, 8),
        // leaving 8 black rows above and below.
        painter.drawImage((m_size.width() - scaled.width()) / 2, (m_size.height() - scaled.height()) / 2, scaled);
    }
    std::vector<double> values;
    values.reserve(size_t(m_size.width()) * size_t(m_size.height()) * size_t(m_channels));
    for (int y = 0; y < m_size.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < m_size.width(); ++x) {
            if (m_channels == 1) {
                values.push_back(qGray(line[x]) / 255.0);
            } else {
                values.push_back(qRed(line[x]) / 255.0);
                values.push_back(qGreen(line[x]) / 255.0);
                values.push_back(qBlue(line[x]) / 255.0);
            }
        }
    }
    return values;
}

std::optional<LabelGuess> PictureModel::predict(const QImage &picture) const
{
    if (picture.isNull())
        return std::nullopt;
    const std::vector<double> values = inputOf(picture);
    std::vector<double> scores = m_bias;
    for (size_t label = 0; label < scores.size(); ++label) {
        // With 1024 values, the row of label 2 starts at weight 2048.
        const double *row = m_weights.data() + label * values.size();
        for (size_t value = 0; value < values.size(); ++value)
            scores[label] += row[value] * values[value];
    }
    return ModelFile::ranked(m_labels, scores, 1).first();
}

} // namespace pellam
