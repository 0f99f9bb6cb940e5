// Loading a proposal-confidence classifier and scoring a proposal's signals with it.
#include "Naming/ConfidenceModel.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Gives a model only when both the file's contents and its weight rows were read, so a half-filled
// one never gets out.
std::optional<ConfidenceModel> ConfidenceModel::load(const QString &path)
{
    auto contents = ModelFile::read(path, format);
    if (!contents)
        return std::nullopt;
    auto weights = ModelFile::weightRows(path, *contents);
    if (!weights)
        return std::nullopt;
    ConfidenceModel model;
    model.m_path = path;
    // Labels and bias are moved out only here, because weightRows above is still given the whole
    // contents.
    model.m_labels = std::move(contents->labels);
    model.m_bias = std::move(contents->bias);
    model.m_weights = std::move(*weights);
    return model;
}

std::optional<double> ConfidenceModel::yes(const QHash<QString, double> &inputs) const
{
    qsizetype wanted = m_labels.indexOf("yes"_L1);
    if (wanted < 0)
        wanted = m_labels.indexOf("1"_L1);
    if (wanted < 0)
        return std::nullopt;
    // Sums into a copy of the bias, so the loaded model stays unchanged between predictions. With
    // the header's sample file and only rules_agree = 1, "no" scores 0.1 - 0.8 = -0.7 and "yes"
    // -0.1 + 0.8 = 0.7, about 0.80 for "yes".
    std::vector<double> scores = m_bias;
    for (auto input = inputs.begin(); input != inputs.end(); ++input) {
        const auto row = m_weights.constFind(input.key());
        if (row == m_weights.constEnd())
            continue;
        for (std::size_t label = 0; label < scores.size(); ++label)
            scores[label] += input.value() * (*row)[label];
    }
    const QList<LabelGuess> ranked = ModelFile::ranked(m_labels, scores, m_labels.size());
    // Looked up by label, as a ranked list need not keep the order of m_labels.
    for (const LabelGuess &guess : ranked) {
        if (guess.label == m_labels[wanted])
            return std::isfinite(guess.probability) ? std::optional(guess.probability) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace pellam
