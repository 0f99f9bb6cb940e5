// A proposal-confidence classifier of our own format: a linear two-class model over named real-valued inputs.
#pragma once

#include "Platform/ModelFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellam {

// The file (Platform/ModelFile.h) has the format "quillory-confidence-classifier", version 1, and its weights
// are an object from input name to one number per label:
//
//   {"format": "quillory-confidence-classifier", "version": 1, "labels": ["no", "yes"], "bias": [0.1, -0.1],
//    "weights": {"rules_agree": [-0.8, 0.8], "text_len": [0.0, 0.3], …}}
//
// A label scores its bias plus, for each input, the input's value times its weight; an input the model has no
// weights for adds nothing. The probabilities are the softmax of the scores. Data only: nothing in the file runs.
//
// Immutable once loaded: any thread may predict with it at any time, so no lock is needed around a prediction.
class ConfidenceModel
{
public:
    static inline const QString format = QStringLiteral("quillory-confidence-classifier");

    // The model in the file; nothing, and one line in logUnderstanding, when it can't be read or isn't one.
    static std::optional<ConfidenceModel> load(const QString &path);

    const QString &path() const { return m_path; }
    const QStringList &labels() const { return m_labels; }

    // The probability of the label "yes", else of the label "1"; nothing when the model has neither label or a
    // value is not finite.
    std::optional<double> yes(const QHash<QString, double> &inputs) const;

private:
    QString m_path;
    QStringList m_labels;
    std::vector<double> m_bias;
    QHash<QString, std::vector<double>> m_weights; // input name → one number per label
};

} // namespace pellam
