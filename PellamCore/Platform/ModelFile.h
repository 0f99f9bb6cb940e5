// The classifier model files of our own format: where they are looked up and what they share (labels, biases,
// probabilities).
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellam {

// One label of a classifier with its probability, 0 to 1.
struct LabelGuess
{
    QString label;
    double probability = 0;

    friend bool operator==(const LabelGuess &, const LabelGuess &) = default;
};

// A model file is JSON, data only, named after its model ("PaperKinds.json"). Every model is a linear classifier:
//
//   {"format": "<the model kind's format name>", "version": 1,
//    "labels": ["invoice", "receipt", …], "bias": [0.2, -1.5, …], "weights": …}
//
// with N distinct, non-empty labels and N finite biases; the model kind says how its features are made and how its
// weights are laid out (TextModel.h, PictureModel.h). A label scores its bias plus the weights of the features
// present; the probabilities are the softmax of the scores.
//
// Stateless functions, safe from any thread. A file that can't be read, or isn't a model of the format, gives
// nothing and one line in logPlatform naming the file and the reason.
namespace ModelFile {

// The folders models are looked up in, in order: the installation's data folder ("share/quillory/models" under the
// installation prefix), then, for a program that runs from inside the build tree, the build tree's "models" folder.
// Never the current folder, nor the folders around the program.
QStringList standardFolders();

// The path of `fileName` in the first of `folders` that holds it; nothing when none does.
std::optional<QString> locate(const QString &fileName, const QStringList &folders);

// The contents of the model file at `path`: its labels, its biases and the whole object for the weights; nothing
// when the file is too large, can't be read or parsed, names another format or version, or has bad labels or
// biases.
struct Contents
{
    QJsonObject object;
    QStringList labels;
    std::vector<double> bias;
};
std::optional<Contents> read(const QString &path, const QString &format);

// `count` finite numbers from a JSON array; nothing for anything else.
std::optional<std::vector<double>> numbers(const QJsonValue &value, qsizetype count);

// The "weights" of `contents` as named rows of one number per label ({"name": [w1, w2, …], …}); nothing, and one
// log line naming `path`, when they are anything else.
std::optional<QHash<QString, std::vector<double>>> weightRows(const QString &path, const Contents &contents);

// The `most` labels of highest probability under the softmax of `scores` (one per label), highest first.
QList<LabelGuess> ranked(const QStringList &labels, const std::vector<double> &scores, qsizetype most);

// Logs that the model at `path` was not loaded, and why.
void refuse(const QString &path, const QString &reason);

} // namespace ModelFile

} // namespace pellam
