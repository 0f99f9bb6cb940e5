// Loading a proposal-confidence classifier and scoring a proposal's signals with it.
#include "Naming/ConfidenceModel.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

std::optional<ConfidenceModel> ConfidenceModel::load(const QString &path)
{
    auto contents = ModelFile::read(path, format);
    if (!contents)
        return std::nullopt;
    ConfidenceModel model;
    model.m_path = path;
    model.m_labels = std::move(contents->labels);
    model.m_bias = std::move(contents->bias);
    const QJsonValue weights = contents->object.value("weights"_L1);
    if (!weights.isObject()) {
        ModelFile::refuse(path, u"its weights must be an object"_s);
        return std::nullopt;
    }
    const QJsonObject rows = weights.toObject();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        auto numbers = ModelFile::numbers(row.value(), model.m_labels.size());
        if (!numbers) {
            ModelFile::refuse(path, u"the weights of \"%1\" must be one number per label"_s.arg(row.key()));
            return std::nullopt;
        }
        model.m_weights.insert(row.key(), std::move(*numbers));
    }
    return model;
}

std::optional<double> ConfidenceModel::yes(const QHash<QString, double> &inputs) const
{
    qsizetype wanted = m_labels.indexOf("yes"_L1);
    if (wanted < 0)
        wanted = m_labels.indexOf("1"_L1);
    if (wanted < 0)
        return std::nullopt;
    std::vector<double> scores = m_bias;
    for (auto input = inputs.begin(); input != inputs.end(); ++input) {
        const auto row = m_weights.constFind(input.key());
        if (row == m_weights.constEnd())
            continue;
        for (std::size_t label = 0; label < scores.size(); ++label)
            scores[label] += input.value() * (*row)[label];
    }
    const QList<LabelGuess> ranked = ModelFile::ranked(m_labels, scores, m_labels.size());
    for (const LabelGuess &guess : ranked) {
        if (guess.label == m_labels[wanted])
            return std::isfinite(guess.probability) ? std::optional(guess.probability) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace pellam
