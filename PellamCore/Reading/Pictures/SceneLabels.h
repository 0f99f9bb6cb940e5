// What a picture shows, as scene labels from a label model of our own format when one is installed.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <vector>

namespace pellam {

namespace Eyes {

// One scene label of a picture: the name with spaces between its words, and how sure the model is, 0 to 1.
struct Label
{
    QString name;
    float confidence = 0;

    friend bool operator==(const Label &, const Label &) = default;
};

} // namespace Eyes

// The model file "SceneLabels.json" is JSON, data only: a linear model that scores every label of its list on its
// own, over the red, green and blue values (0 to 1, row by row from the top left) of the picture scaled to the
// input size, and gives each the logistic of its score:
//
//   {"format": "quillory-scene-labels", "version": 1, "labels": ["sports_equipment", …], "bias": [-1.2, …],
//    "input": {"width": 16, "height": 16}, "weights": [[0.01, …], …]}
//
// No such model can be had on this system, so the standard one is not installed and every picture has no labels.
//
// The model is loaded at the first call, once (safe under concurrent first use), and is read-only afterwards: any
// thread may call labels() at once. Never throws; a model that can't be loaded leaves one line in logReading.
class SceneLabels
{
public:
    explicit SceneLabels(QString path);
    SceneLabels(const SceneLabels &) = delete;
    SceneLabels &operator=(const SceneLabels &) = delete;

    // The model of the installation's data folder ("share/quillory/models"), for the life of the program.
    static SceneLabels &shared();

    const QString &path() const { return m_path; }
    // Why there are no labels: "no scene-label model is installed" (with the path it was looked for at), or why the
    // file could not be loaded; nothing when the model is loaded.
    std::optional<QString> missing();

    // Every label of the model for `picture`, in the model's order, "_" in names read as spaces; an empty list
    // without a model or for a null picture.
    QList<Eyes::Label> labels(const QImage &picture);

private:
    void load();

    QString m_path;
    std::once_flag m_once;
    std::optional<QString> m_missing;
    QStringList m_names;
    std::vector<double> m_bias;
    int m_width = 0;
    int m_height = 0;
    std::vector<double> m_weights; // one row per label
};

} // namespace pellam
