// Scene labels from a linear model file: loading and checking the file, and scoring a picture.
#include "Reading/Pictures/SceneLabels.h"

#include "Foundation/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Loads a linear model from a JSON file on first use and scores pictures with it. missing() runs
// the load exactly once and gives the reason for a refusal; labels() goes through it first, so the
// model's fields are read only after they are filled and no longer change. Loading checks every
// length, and scoring relies on that when it indexes the flat list of weights without further
// checks.
constexpr qint64 largestFile = 256LL * 1024 * 1024;
// Bounds the scaled picture and each row of weights: 512 × 512 × 3 is 786432 numbers.
constexpr int largestSide = 512;

// Numbers appended from a JSON array of exactly `count` finite numbers; false for anything else.
bool appendNumbers(const QJsonValue &value, qsizetype count, std::vector<double> &into)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        return false;
    for (const QJsonValue &number : array) {
        // Numbers before a bad one stay in `into`; load() then refuses the model, so they are not
        // used.
        if (!number.isDouble() || !std::isfinite(number.toDouble()))
            return false;
        into.push_back(number.toDouble());
    }
    return true;
}

} // namespace

SceneLabels::SceneLabels(QString path) : m_path(std::move(path)) {}

SceneLabels &SceneLabels::shared()
{
    static SceneLabels labels(QStringLiteral(QUILLORY_INSTALLED_MODELS "/SceneLabels.json"));
    return labels;
}

std::optional<QString> SceneLabels::missing()
{
    // Concurrent first callers wait here until the load is done, which is why m_missing can be
    // read without a lock.
    std::call_once(m_once, [this] { load(); });
    return m_missing;
}

void SceneLabels::load()
{
    const auto refuse = [this](const QString &reason) {
        m_missing = reason;
        qCInfo(logReading) << "Scene labels are off:" << reason;
    };
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile())
        return refuse(u"no scene-label model is installed at "_s + m_path);
    // The size is checked before readAll(), so an oversized file is not brought into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return refuse(u"the scene-label model "_s + m_path + u" can't be read"_s);
    // Broken JSON gives an empty object, which fails the format check below.
    const QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject input = model.value("input"_L1).toObject();
    // A missing or non-numeric size becomes 0 and is refused below.
    m_width = input.value("width"_L1).toInt();
    m_height = input.value("height"_L1).toInt();
    for (const QJsonValue &name : model.value("labels"_L1).toArray())
        m_names.append(name.toString());
    // A label that is not a string was read as an empty name and fails here. The bias comes last,
    // so it is read only when the rest holds and the number of names is known.
    const bool shaped = model.value("format"_L1) == "quillory-scene-labels"_L1 && model.value("version"_L1) == 1 &&
                        !m_names.isEmpty() && !m_names.contains(QString()) && m_width > 0 && m_height > 0 &&
                        m_width <= largestSide && m_height <= largestSide &&
                        appendNumbers(model.value("bias"_L1), m_names.size(), m_bias);
    // One weight for each colour value: a 16 × 16 input needs 768 per label.
    const qsizetype inputs = qsizetype(m_width) * m_height * 3;
    const QJsonArray rows = model.value("weights"_L1).toArray();
    bool weighted = shaped && rows.size() == m_names.size();
    for (qsizetype row = 0; weighted && row < rows.size(); ++row)
        weighted = appendNumbers(rows.at(row), inputs, m_weights);
    if (!weighted)
        return refuse(u"the scene-label model "_s + m_path +
                      u" is not a \"quillory-scene-labels\" model of version 1"_s);
}

QList<Eyes::Label> SceneLabels::labels(const QImage &picture)
{
    if (missing() || picture.isNull())
        return {};
    const QImage scaled = picture.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB888);
    std::vector<double> values;
    values.reserve(size_t(m_width) * size_t(m_height) * 3);
    for (int y = 0; y < m_height; ++y) {
        // Fetched for each row because QImage pads rows to 4 bytes: a width of 17 uses 51 bytes of
        // 52.
        const uchar *line = scaled.constScanLine(y);
        for (int x = 0; x < m_width * 3; ++x)
            values.push_back(line[x] / 255.0);
    }
    QList<Eyes::Label> labels;
    for (qsizetype label = 0; label < m_names.size(); ++label) {
        double score = m_bias[size_t(label)];
        // Rows lie end to end: with 768 inputs, label 2 starts at 1536.
        const double *weights = m_weights.data() + size_t(label) * values.size();
        for (size_t value = 0; value < values.size(); ++value)
            score += weights[value] * values[value];
        // A copy, since replace() changes the string in place and m_names is shared between
        // threads.
        QString name = m_names.at(label);
        // A score of 0 gives 0.5. Labels are scored independently, so the confidences need not add
        // up to 1.
        labels.append({name.replace(u'_', u' '), float(1 / (1 + std::exp(-score)))});
    }
    return labels;
}

} // namespace pellam
