// Model folders, reading a model file's common part, and softmax ranking.
#include "Platform/ModelFile.h"

#include "Foundation/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelFile {
namespace {

// Larger than any model we make; a bigger file is refused before it fills the memory.
constexpr qint64 largestFile = 512LL * 1024 * 1024;

// The running program's folder; empty when the system doesn't say.
QString programFolder()
{
    // Follows the kernel's link to the real executable; the result is empty when that path no
    // longer exists.
    const QString program = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).path();
}

bool lies(const QString &path, const QString &folder)
{
    // The added slash keeps "/build2" from counting as inside "/build". Without the check for an
    // empty folder, the prefix would be just "/" and match every absolute path.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + u'/'));
}

} // namespace

QStringList standardFolders()
{
    QStringList folders{QStringLiteral(QUILLORY_INSTALLED_MODELS)};
    // Resolved like the program's own path, so symbolic links on either side don't spoil the
    // comparison. A build tree that doesn't exist gives an empty text, which lies() turns down.
    const QString buildTree = QFileInfo(QStringLiteral(QUILLORY_BUILD_TREE)).canonicalFilePath();
    if (lies(programFolder(), buildTree))
        folders.append(buildTree + u"/models"_s);
    return folders;
}

std::optional<QString> locate(const QString &fileName, const QStringList &folders)
{
    // The first folder holding the name wins, so the installed models come before the build
    // tree's. Existence is the whole test: a damaged file in an earlier folder still hides a good
    // one in a later folder.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}

std::optional<Contents> read(const QString &path, const QString &format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(path, u"it can't be opened: "_s + file.errorString());
        return std::nullopt;
    }
    // Checked before readAll(), which takes the whole file into memory.
    if (file.size() > largestFile) {
        refuse(path, u"it is larger than %1 bytes"_s.arg(largestFile));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Covers both text that doesn't parse, which leaves a null document, and valid JSON with
    // something else at the top, such as an array.
    if (!document.isObject()) {
        refuse(path, u"it is no JSON object: "_s + error.errorString());
        return std::nullopt;
    }
    Contents contents{.object = document.object(), .labels = {}, .bias = {}};
    // A missing "format" reads as empty text and a missing "version" equals no number. The version
    // must be a number: the text "1" is refused.
    if (contents.object.value("format"_L1).toString() != format || contents.object.value("version"_L1) != 1) {
        refuse(path, u"it is no \"%1\" model of version 1"_s.arg(format));
        return std::nullopt;
    }
    QSet<QString> seen;
    // A missing or mistyped "labels" gives an empty array, which skips the loop and is refused
    // below.
    for (const QJsonValue &label : contents.object.value("labels"_L1).toArray()) {
        if (!label.isString() || label.toString().isEmpty() || seen.contains(label.toString())) {
            refuse(path, u"its labels must be distinct, non-empty texts"_s);
            return std::nullopt;
        }
        seen.insert(label.toString());
        // File order is kept because position is the link: the label at index 2 belongs to bias[2]
        // and to the third number of each weight row.
        contents.labels.append(label.toString());
    }
    if (contents.labels.isEmpty()) {
        refuse(path, u"it has no labels"_s);
        return std::nullopt;
    }
    auto bias = numbers(contents.object.value("bias"_L1), contents.labels.size());
    if (!bias) {
        refuse(path, u"its bias must be one number per label"_s);
        return std::nullopt;
    }
    contents.bias = std::move(*bias);
    return contents;
}

std::optional<std::vector<double>> numbers(const QJsonValue &value, qsizetype count)
{
    const QJsonArray array = value.toArray();
    // toArray() turns anything else into an empty array, so without isArray() a missing value
    // would pass for a count of 0.
    if (!value.isArray() || array.size() != count)
        return std::nullopt;
    std::vector<double> made;
    made.reserve(size_t(count));
    for (const QJsonValue &number : array) {
        // Infinity is kept out because in ranked() an infinite highest score minus itself is not a
        // number.
        if (!number.isDouble() || !std::isfinite(number.toDouble()))
            return std::nullopt;
        made.push_back(number.toDouble());
    }
    return made;
}

std::optional<QHash<QString, std::vector<double>>> weightRows(const QString &path, const Contents &contents)
{
    const QJsonValue weights = contents.object.value("weights"_L1);
    if (!weights.isObject()) {
        refuse(path, u"its weights must be an object"_s);
        return std::nullopt;
    }
    const QJsonObject rows = weights.toObject();
    QHash<QString, std::vector<double>> made;
    made.reserve(rows.size());
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        auto weightsOfRow = numbers(row.value(), contents.labels.size());
        // One bad row refuses the whole model. An empty "weights" object is accepted and gives an
        // empty table, which differs from no result.
        if (!weightsOfRow) {
            refuse(path, u"the weights of \"%1\" must be one number per label"_s.arg(row.key()));
            return std::nullopt;
        }
        made.insert(row.key(), std::move(*weightsOfRow));
    }
    return made;
}

QList<LabelGuess> ranked(const QStringList &labels, const std::vector<double> &scores, qsizetype most)
{
    // Needs at least one score, and one for each label. Taking the highest away leaves the ratios
    // unchanged but makes the largest power exp(0) = 1, so big scores don't overflow and the sum
    // is never 0. Scores 2, 1 and 0 give 1, 0.368 and 0.135, sum 1.503, and probabilities of about
    // 0.67, 0.24 and 0.09.
    const double highest = *std::max_element(scores.cbegin(), scores.cend());
    double sum = 0;
    for (const double score : scores)
        sum += std::exp(score - highest);
    QList<LabelGuess> guesses;
    for (qsizetype label = 0; label < labels.size(); ++label)
        guesses.append(LabelGuess{labels[label], std::exp(scores[size_t(label)] - highest) / sum});
    // Stable, so labels of equal probability stay in the model's order.
    std::stable_sort(guesses.begin(), guesses.end(),
                     [](const LabelGuess &a, const LabelGuess &b) { return a.probability > b.probability; });
    // Cut last, so the probabilities are shares of all labels and those returned may add up to
    // less than 1. A `most` beyond the list returns the whole of it.
    return guesses.mid(0, most);
}

// Only logs; the caller still has to return nothing itself.
void refuse(const QString &path, const QString &reason)
{
    qCWarning(logPlatform) << "Classifier model" << path << "not loaded:" << reason;
}

} // namespace pellam::ModelFile
